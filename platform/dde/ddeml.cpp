/*
 * Plays both ends of a DDE conversation inside one process: execute strings reach the server as
 * plain calls to ProgmanExecute. A client initialises first, makes string handles, connects with
 * two of them and then sends transactions; each step looks up ids that earlier ones put in the
 * shared state. Uninitialising drops what the instance still owns. The dde_test functions work on
 * that same state to read executed strings, force failures or close the server.
 */
#include "platform/dde/ddeml.h"

#include "platform/dde/progman_service.h"

#include <cstdint>
#include <map>

namespace {

constexpr std::size_t kMaxStringHandleText = 255;

struct Instance {
    PFNCALLBACK callback = nullptr;
    DWORD commands = 0;
};

struct StringHandle {
    DWORD instance = 0;
    std::string text;
};

struct Conversation {
    DWORD instance = 0;
};

// The DDEML's tables for this process: instances, string handles, conversations. Handles are
// numbers dressed as the opaque pointer types, never pointers to anything.
struct DdeState {
    std::map<DWORD, Instance> instances;
    std::map<std::uintptr_t, StringHandle> strings;
    std::map<std::uintptr_t, Conversation> conversations;
    // Strings and conversations draw from this one counter, so a string and a conversation never
    // share a number, and starting above zero keeps null free to mean failure.
    std::uintptr_t nextHandle = 0x100;
    DWORD nextInstance = 1;
    dde_test::Failure failure = dde_test::Failure::None;
    std::vector<dde_test::Executed> executed;
};

DdeState& State() {
    static DdeState state;
    return state;
}

template <typename Handle> std::uintptr_t Key(Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

template <typename Handle> Handle NewHandle() {
    return reinterpret_cast<Handle>(State().nextHandle++);
}

// The pointer goes into the map's own node and holds until that string is erased. A handle made
// under another instance counts as unknown.
const StringHandle* FindString(DWORD instance, HSZ string) {
    auto it = State().strings.find(Key(string));
    return it == State().strings.end() || it->second.instance != instance ? nullptr : &it->second;
}

} // namespace

UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD commands, DWORD reserved) {
    if (instance == nullptr || callback == nullptr || reserved != 0) {
        return DMLERR_INVALIDPARAMETER;
    }
    if (State().failure == dde_test::Failure::Initialize) {
        return DMLERR_DLL_USAGE;
    }
    // A known id registers again in place and keeps its strings and conversations; 0 or an unknown
    // id is overwritten with a new one.
    if (*instance != 0 && State().instances.count(*instance) != 0) {
        State().instances[*instance] = Instance{callback, commands};
        return DMLERR_NO_ERROR;
    }
    *instance = State().nextInstance++;
    State().instances[*instance] = Instance{callback, commands};
    return DMLERR_NO_ERROR;
}

// Each call makes a separate handle, even for equal text, so each needs its own free. Text of 255
// bytes passes, 256 gives null.
HSZ DdeCreateStringHandle(DWORD instance, std::string_view text, int codePage) {
    if (State().instances.count(instance) == 0 || codePage != CP_WINANSI ||
        text.size() > kMaxStringHandleText || State().failure == dde_test::Failure::StringHandles) {
        return nullptr;
    }
    HSZ handle = NewHandle<HSZ>();
    State().strings[Key(handle)] = StringHandle{instance, std::string(text)};
    return handle;
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ string) {
    if (FindString(instance, string) == nullptr) {
        return FALSE;
    }
    State().strings.erase(Key(string));
    return TRUE;
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT* context) {
    (void)context;
    const StringHandle* serviceName = FindString(instance, service);
    const StringHandle* topicName = FindString(instance, topic);
    if (serviceName == nullptr || topicName == nullptr ||
        State().failure == dde_test::Failure::Connect ||
        !ProgmanAnswers(serviceName->text, topicName->text)) {
        return nullptr;
    }
    HCONV conversation = NewHandle<HCONV>();
    State().conversations[Key(conversation)] = Conversation{instance};
    return conversation;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conversation, HSZ item,
                              UINT format, UINT type, DWORD timeout, DWORD* result) {
    (void)item;
    (void)timeout;
    if (State().conversations.count(Key(conversation)) == 0 || type != XTYP_EXECUTE ||
        format != CF_TEXT || data == nullptr) {
        return nullptr;
    }
    std::string text;
    // Stops at the zero or at length, whichever comes first: "[A()]" sent with its zero has length
    // 6 and gives 5 characters.
    for (DWORD i = 0; i < length && data[i] != 0; ++i) {
        text += static_cast<char>(data[i]);
    }
    // Recorded before it runs, so a string the server refuses is listed too.
    State().executed.push_back({text, length});
    bool done = ProgmanExecute(text);
    if (result != nullptr) {
        *result = done ? 0x8000 : 0; // DDE_FACK
    }
    // The 1 only marks success; no data object stands behind it, so it must not be dereferenced.
    return done ? reinterpret_cast<HDDEDATA>(std::uintptr_t{1}) : nullptr;
}

BOOL DdeUninitialize(DWORD instance) {
    DdeState& state = State();
    if (state.instances.erase(instance) == 0) {
        return FALSE;
    }
    std::erase_if(state.strings,
                  [&](const auto& entry) { return entry.second.instance == instance; });
    // These conversations end silently: the callback gets no XTYP_DISCONNECT.
    std::erase_if(state.conversations,
                  [&](const auto& entry) { return entry.second.instance == instance; });
    return TRUE;
}

namespace dde_test {

// Refers to the live list: later transactions add to it and Reset empties it.
const std::vector<Executed>& ExecutedCommands() {
    return State().executed;
}

void SetFailure(Failure failure) {
    State().failure = failure;
}

void DisconnectServer() {
    // The callbacks may uninitialise their instance, so the list is taken first.
    std::vector<std::pair<std::uintptr_t, Conversation>> open(State().conversations.begin(),
                                                              State().conversations.end());
    State().conversations.clear();
    for (const auto& [key, conversation] : open) {
        // Looked up afresh for each conversation, since an earlier callback may have removed the
        // instance.
        auto it = State().instances.find(conversation.instance);
        if (it != State().instances.end()) {
            it->second.callback(XTYP_DISCONNECT, 0, reinterpret_cast<HCONV>(key), nullptr, nullptr,
                                nullptr, 0, 0);
        }
    }
    ProgmanReset();
}

// Runs no callbacks. Numbering restarts too, so handles kept from before may equal new ones.
void Reset() {
    State() = DdeState{};
    ProgmanReset();
}

} // namespace dde_test
