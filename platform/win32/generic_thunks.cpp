/*
 * Answers the four generic thunks from a table of libraries kept in this process. Loading a
 * library counts a use and yields a handle computed from its place in the table; looking up a name
 * yields that handle plus the export's place, and a call turns the entry address back into the
 * same export. The table is shared state, built on first use with the three system libraries.
 * Handles and entry addresses resolve only while the library's use count is above 0, so a caller
 * loads, looks up, calls and then frees.
 */
#include "platform/win32/generic_thunks.h"

#include "platform/dos/host_files.h"
#include "platform/win32/system_exports.h"

#include <string>

namespace {

struct Module {
    std::string name;
    std::vector<Win32Export> exports;
    int uses = 0;
};

// Entry addresses and library handles are small numbers well away from 0, so that a stray
// integer is not taken for either; the library keeps its place, so handles stay valid.
constexpr DWORD kLibraryBase = 0x00400000;
// The low 16 bits of an entry address hold the export's place, counted from 1, and the rest is the
// library's handle.
constexpr DWORD kEntryStride = 0x10000;

struct ThunkState {
    std::vector<Module> modules;
    ThunkSupport support = ThunkSupport::Present;
    long calls = 0;
};

ThunkState& State() {
    static ThunkState state = [] {
        ThunkState fresh;
        fresh.modules.push_back({"kernel32", Kernel32Exports()});
        fresh.modules.push_back({"user32", User32Exports()});
        fresh.modules.push_back({"shell32", Shell32Exports()});
        return fresh;
    }();
    return state;
}

// "KERNEL32.DLL" and "kernel32" name the same library.
std::string LibraryName(std::string_view name) {
    std::string lower = AsciiLower(name);
    if (lower.size() > 4 && lower.ends_with(".dll"))
        lower.resize(lower.size() - 4);
    return lower;
}

Module* Find(std::string_view name) {
    for (Module& module : State().modules) {
        if (module.name == LibraryName(name))
            return &module;
    }
    return nullptr;
}

Module* Loaded(DWORD library) {
    auto& modules = State().modules;
    // Handles are exact multiples of the stride above the base: 0x00410000 gives index 1, user32,
    // while an entry address such as 0x00410001 is refused as a handle.
    if (library < kLibraryBase || (library - kLibraryBase) % kEntryStride != 0)
        return nullptr;
    const std::size_t index = (library - kLibraryBase) / kEntryStride;
    if (index >= modules.size() || modules[index].uses == 0)
        return nullptr;
    return &modules[index];
}

// The reference must be to an element of the shared table, since its distance from the table's
// start is the index.
DWORD HandleOf(const Module& module) {
    return kLibraryBase + static_cast<DWORD>(&module - State().modules.data()) * kEntryStride;
}

// An entry address names its library and its place in the export list.
const Win32Export* ExportAt(DWORD entry) {
    const DWORD library = entry - entry % kEntryStride;
    Module* module = Loaded(library);
    const DWORD index = entry % kEntryStride;
    // Place 0 is the handle itself, not an export. With kernel32 loaded, 0x00400002 is place 2 and
    // so exports[1], FindNextFileA.
    if (module == nullptr || index == 0 || index > module->exports.size())
        return nullptr;
    return &module->exports[index - 1];
}

} // namespace

DWORD LoadLibraryEx32W(const char* library, DWORD, DWORD) {
    if (library == nullptr)
        return 0;
    Module* module = Find(library);
    if (module == nullptr)
        return 0;
    ++module->uses;
    return HandleOf(*module);
}

DWORD GetProcAddress32W(DWORD library, const char* name) {
    Module* module = Loaded(library);
    if (module == nullptr || name == nullptr)
        return 0;
    // Exported names are case-sensitive, as in the system's libraries.
    for (std::size_t i = 0; i < module->exports.size(); ++i) {
        if (std::string_view(module->exports[i].name) == name) {
            return library + static_cast<DWORD>(i + 1);
        }
    }
    return 0;
}

BOOL FreeLibrary32W(DWORD library) {
    Module* module = Loaded(library);
    if (module == nullptr)
        return FALSE;
    --module->uses;
    return TRUE;
}

DWORD CallProc32W(std::span<const Win32Arg> args, DWORD entry, DWORD, DWORD count) {
    const Win32Export* target = ExportAt(entry);
    if (target == nullptr || count != args.size() ||
        count != static_cast<DWORD>(target->argCount)) {
        return 0;
    }
    // Counted only past the checks, so a refused call does not show in Win32CallCount.
    ++State().calls;
    return target->proc(args.data());
}

ThunkProc KernelThunk(std::string_view exportName) {
    // Asked at lookup only; a pointer handed out earlier keeps working after support is set to
    // Absent.
    if (State().support == ThunkSupport::Absent)
        return nullptr;
    const std::string name = AsciiLower(exportName);
    if (name == "loadlibraryex32w")
        return reinterpret_cast<ThunkProc>(&LoadLibraryEx32W);
    if (name == "getprocaddress32w")
        return reinterpret_cast<ThunkProc>(&GetProcAddress32W);
    if (name == "freelibrary32w")
        return reinterpret_cast<ThunkProc>(&FreeLibrary32W);
    if (name == "callproc32w")
        return reinterpret_cast<ThunkProc>(&CallProc32W);
    return nullptr;
}

void SetThunkSupport(ThunkSupport support) {
    State().support = support;
}

void RegisterWin32Module(std::string_view name, std::vector<Win32Export> exports) {
    if (Module* module = Find(name)) {
        // Replaced in place, so the handle and use count stand, while entry addresses obtained
        // earlier now index the new list.
        module->exports = std::move(exports);
        return;
    }
    State().modules.push_back({LibraryName(name), std::move(exports)});
}

int Win32ModuleUses(std::string_view name) {
    Module* module = Find(name);
    return module != nullptr ? module->uses : 0;
}

long Win32CallCount() {
    return State().calls;
}
void ResetWin32CallCount() {
    State().calls = 0;
}
