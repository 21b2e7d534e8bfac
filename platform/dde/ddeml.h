// DdeInitialize / DdeCreateStringHandle / DdeConnect / DdeClientTransaction / DdeFreeStringHandle
// / DdeUninitialize: the DDEML client calls, with Program Manager's service in process.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>
#include <vector>

struct DdeStringObject;
struct DdeConversationObject;
struct DdeDataObject;
using HSZ = DdeStringObject*;
using HCONV = DdeConversationObject*;
using HDDEDATA = DdeDataObject*;

// The DDEML callback, as MakeProcInstance hands it on.
using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conversation, HSZ string1,
                                 HSZ string2, HDDEDATA data, DWORD data1, DWORD data2);

enum : DWORD { APPCMD_CLIENTONLY = 0x00000010 };
enum : int { CP_WINANSI = 1004 };
enum : UINT { CF_TEXT = 1 };

// Transaction types, with the class and flag bits Windows gives them.
enum : UINT {
    XTYP_DISCONNECT = 0x00C2,
    XTYP_EXECUTE = 0x4050,
};

enum : UINT {
    DMLERR_NO_ERROR = 0,
    DMLERR_DLL_USAGE = 0x4004,
    DMLERR_INVALIDPARAMETER = 0x4006,
    DMLERR_NO_CONV_ESTABLISHED = 0x400A,
};

struct CONVCONTEXT;

// instance receives the new instance id. DMLERR_NO_ERROR on success.
[[nodiscard]] UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD commands,
                                 DWORD reserved);
// A handle for text (compared ignoring case, as DDE strings are); 0 on failure.
[[nodiscard]] HSZ DdeCreateStringHandle(DWORD instance, std::string_view text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ string);
// A conversation with service and topic; 0 when no server answers. The one server here is
// "Progman" on topic "Progman".
[[nodiscard]] HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT* context);
// XTYP_EXECUTE sends the text of data (up to its terminating zero within length bytes) to the
// server. Returns nonzero when the server carried it out; result, when given, gets DDE_FACK.
[[nodiscard]] HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conversation,
                                            HSZ item, UINT format, UINT type, DWORD timeout,
                                            DWORD* result);
// Ends the instance's conversations and frees its string handles.
BOOL DdeUninitialize(DWORD instance);

// What a test can ask of the DDE layer.
namespace dde_test {

// One execute transaction as the server received it.
struct Executed {
    std::string text; // up to the terminating zero
    DWORD length = 0; // the bytes that were sent
};
const std::vector<Executed>& ExecutedCommands();

// Makes the next calls of one kind fail, as a missing DDEML or Program Manager would.
enum class Failure { None, Initialize, StringHandles, Connect };
void SetFailure(Failure failure);

// Program Manager closes: every open conversation hears XTYP_DISCONNECT in its callback.
void DisconnectServer();

// Back to no instances, no conversations and no failure.
void Reset();

} // namespace dde_test
