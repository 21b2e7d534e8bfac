/*
 * Binds 32-bit functions through the KERNEL thunks and calls them by table index. Declare sets up
 * the thunks on first need, turns the template into masks, loads the library, looks up the entry
 * and stores it; Call later passes the stored address and masks to callProc_. A failed Declare
 * stores nothing and gives a negative id, which CallWin32 turns into a question to the user.
 * Release undoes the stored bindings and also runs from the destructor.
 */
#include "fileops/win32_bridge.h"

#include "fileops/file_context.h"
#include "platform/user/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kMaxTemplateLetters = 32;
constexpr std::uint16_t kGrowth = 10;
constexpr std::size_t kNameBuffer = 128;

// The added 1 keeps an empty template's failure (-1) apart from the valid id 0; "pp" gives -3.
CallId FailureValue(std::string_view argumentTemplate) {
    return -static_cast<CallId>(argumentTemplate.size() + 1);
}

template <typename Proc> Proc Thunk(const char* name) {
    return reinterpret_cast<Proc>(KernelThunk(name));
}

} // namespace

// Both masks shift once per letter, so the last letter ends in bit 0: "wppppi" gives pointer mask
// 30 and window mask 32. The limit of 32 letters is the width of a DWORD. On false the masks may
// be partly filled and are not to be used.
bool ParseArgumentTemplate(std::string_view argumentTemplate, DWORD& pointerMask,
                           DWORD& windowMask) {
    pointerMask = 0;
    windowMask = 0;
    if (argumentTemplate.size() > kMaxTemplateLetters) {
        return false;
    }
    for (char letter : argumentTemplate) {
        pointerMask <<= 1;
        windowMask <<= 1;
        if (letter == 'p') {
            pointerMask |= 1;
        } else if (letter == 'w') {
            windowMask |= 1;
        } else if (letter != 'i') {
            return false;
        }
    }
    return true;
}

Win32Bridge::~Win32Bridge() {
    Release();
}

// Belongs before the first Declare: the table is left as it is, and with freeLibrary_ null Release
// would drop entries without giving their libraries back.
void Win32Bridge::Start() {
    loadLibrary_ = nullptr;
    getProcAddress_ = nullptr;
    freeLibrary_ = nullptr;
    callProc_ = nullptr;
    getLastError_ = 0;
    initialised_ = false;
}

// The thunks are the exports of the 16-bit KERNEL module; a system without them (Windows 3.1)
// leaves the bridge uninitialised, and the next declaration tries again.
bool Win32Bridge::Initialise() {
    callProc_ = Thunk<CallProc32WProc>("CALLPROC32W");
    freeLibrary_ = Thunk<FreeLibrary32WProc>("FREELIBRARY32W");
    loadLibrary_ = Thunk<LoadLibraryEx32WProc>("LOADLIBRARYEX32W");
    getProcAddress_ = Thunk<GetProcAddress32WProc>("GETPROCADDRESS32W");
    if (loadLibrary_ != nullptr && getProcAddress_ != nullptr && freeLibrary_ != nullptr) {
        DWORD kernel32 = loadLibrary_("kernel32", 0, 0);
        if (kernel32 != 0) {
            // The address is only compared with 0 below, so kernel32 can be let go right after the
            // lookup.
            getLastError_ = getProcAddress_(kernel32, "GetLastError");
            freeLibrary_(kernel32);
        }
    }
    initialised_ = callProc_ != nullptr && freeLibrary_ != nullptr && loadLibrary_ != nullptr &&
                   getProcAddress_ != nullptr && getLastError_ != 0;
    return initialised_;
}

// The name itself, its decorated form (_Name@bytes) and its ANSI form (NameA), in that order.
DWORD Win32Bridge::LookUp(DWORD library, std::string_view name, DWORD argumentCount) const {
    std::string plain(name);
    if (DWORD entry = getProcAddress_(library, plain.c_str())) {
        return entry;
    }
    char buffer[kNameBuffer];
    // The 6 covers "_", "@", up to three digits (32 arguments make 128) and the NUL. CreateFile
    // with 7 arguments is tried as "_CreateFile@28", then as "CreateFileA".
    if (name.size() < kNameBuffer - 6) {
        std::snprintf(buffer, sizeof buffer, "_%s@%u", plain.c_str(),
                      static_cast<unsigned>(argumentCount * 4));
        if (DWORD entry = getProcAddress_(library, buffer)) {
            return entry;
        }
    }
    if (name.size() < kNameBuffer - 2) {
        std::snprintf(buffer, sizeof buffer, "%sA", plain.c_str());
        if (DWORD entry = getProcAddress_(library, buffer)) {
            return entry;
        }
    }
    return 0;
}

CallId Win32Bridge::Declare(std::string_view name, std::string_view library,
                            std::string_view argumentTemplate) {
    const CallId failure = FailureValue(argumentTemplate);
    if (!initialised_ && !Initialise()) {
        return failure;
    }
    // Growing may move the entries, so a pointer from Entry holds only until the next Declare or
    // Release. With 28 successful bindings the capacity goes 10, 20, 30.
    if (count_ == capacity_) {
        table_.resize(capacity_ + kGrowth);
        capacity_ = static_cast<std::uint16_t>(capacity_ + kGrowth);
    }
    Win32Function function;
    if (!ParseArgumentTemplate(argumentTemplate, function.PointerMask, function.WindowMask)) {
        return failure;
    }
    function.ArgumentCount = static_cast<DWORD>(argumentTemplate.size());
    std::string libraryName(library);
    function.LibraryHandle = loadLibrary_(libraryName.c_str(), 0, 0);
    if (function.LibraryHandle == 0) {
        return failure;
    }
    function.EntryAddress = LookUp(function.LibraryHandle, name, function.ArgumentCount);
    if (function.EntryAddress == 0) {
        // No entry will record this reference, so Release could not give it back later.
        freeLibrary_(function.LibraryHandle);
        return failure;
    }
    // The count rises only on success, so valid ids run from 0 without gaps and a failed binding
    // uses up no slot.
    table_[count_] = function;
    return count_++;
}

// A second run finds count_ at 0 and frees nothing, so the destructor may follow an explicit
// release. Ids given earlier are invalid from here on.
void Win32Bridge::Release() {
    while (count_ > 0) {
        --count_;
        if (freeLibrary_ != nullptr) {
            freeLibrary_(table_[count_].LibraryHandle);
        }
    }
    table_.clear();
    capacity_ = 0;
}

const Win32Function* Win32Bridge::Entry(CallId id) const {
    // Checked against count_, not the table's size, because the table also holds spare slots not
    // yet bound.
    return id >= 0 && id < count_ ? &table_[static_cast<std::size_t>(id)] : nullptr;
}

// Window handles need no translation: 16- and 32-bit code share one kind of window handle
// here, so the window mask is kept but every argument goes through unchanged.
DWORD Win32Bridge::Call(CallId id, std::span<const Win32Arg> args) const {
    const Win32Function* function = Entry(id);
    if (function == nullptr || callProc_ == nullptr) {
        return 0;
    }
    // The argument count comes from the template, so args must hold one value per letter, in the
    // same order.
    return callProc_(args, function->EntryAddress, function->PointerMask, function->ArgumentCount);
}

CallId DeclareWin32(Win32Bridge& bridge, std::string_view name, std::string_view library,
                    std::string_view argumentTemplate) {
    return bridge.Declare(name, library, argumentTemplate);
}

DWORD CallWin32(FileContext& program, std::span<const Win32Arg> args, CallId id) {
    if (id >= 0) {
        return program.bridge.Call(id, args);
    }
    // Reached only with a negative id. A non-negative id without an entry gives 0 from Call with
    // no question asked.
    if (MessageBox(nullptr, "Error calling 32 bit function, continue?", "Call32",
                   MB_YESNO | MB_ICONQUESTION) == IDNO) {
        program.bridge.Release();
        program.View().EndProgram(1);
    }
    return 0;
}
