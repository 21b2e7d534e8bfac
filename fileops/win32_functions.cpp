/*
 * Holds the table of system functions the program binds and the typed procedures that call them.
 * BindWin32Functions stores one CallId per table row in program.win32; each procedure then packs
 * its arguments as Win32Arg values and goes through Call, which picks the id by Win32Fn. Binding
 * has to come first, since until then the ids are -1 and a call leads to the question in
 * CallWin32.
 */
#include "fileops/win32_functions.h"

#include "fileops/file_context.h"

#include <initializer_list>

namespace {

// A row's position in kBindings is its Win32Fn value, so the table and the enum must change
// together.
struct Binding {
    const char* name;
    const char* library;
    // One letter per argument, in declaration order; the procedure below must pass its values in
    // that order. "piipiii" stands for 7 arguments, the first and fourth being pointers.
    const char* argumentTemplate;
};

// Names are the system's undecorated names; the bridge finds the ANSI export behind them.
constexpr std::array<Binding, kWin32BindingCount> kBindings = {{
    {"FindFirstFile", "kernel32", "pp"},
    {"FindNextFile", "kernel32", "ip"},
    {"FindClose", "kernel32", "i"},
    {"FileTimeToSystemTime", "kernel32", "pp"},
    {"FileTimeToLocalFileTime", "kernel32", "pp"},
    {"SystemTimeToFileTime", "kernel32", "pp"},
    {"LocalFileTimeToFileTime", "kernel32", "pp"},
    {"GetCurrentDirectory", "kernel32", "ip"},
    {"SetCurrentDirectory", "kernel32", "p"},
    {"CreateFile", "kernel32", "piipiii"},
    {"MoveFile", "kernel32", "pp"},
    {"GetLastError", "kernel32", ""},
    {"CreateDirectory", "kernel32", "pp"},
    {"RemoveDirectory", "kernel32", "p"},
    {"SetFileAttributes", "kernel32", "pi"},
    {"GetFileAttributes", "kernel32", "p"},
    {"DeleteFile", "kernel32", "p"},
    {"SetFilePointer", "kernel32", "iipi"},
    {"SetFileTime", "kernel32", "ippp"},
    {"GetFileTime", "kernel32", "ippp"},
    {"CloseHandle", "kernel32", "i"},
    {"ReadFile", "kernel32", "ipipp"},
    {"WriteFile", "kernel32", "ipipp"},
    {"FlushFileBuffers", "kernel32", "i"},
    {"ShellExecute", "shell32", "wppppi"},
    {"WaitForSingleObject", "kernel32", "ii"},
    {"CreateProcess", "kernel32", "ppppiipppp"},
    {"CopyFile", "kernel32", "ppi"},
}};

// Drops the const, so it serves input paths and output buffers alike. The memory stays the
// caller's and must last through the call.
Win32Arg Pointer(const void* pointer) {
    return reinterpret_cast<Win32Arg>(pointer);
}

// The span only borrows the list's array, which lives until the call returns.
DWORD Call(FileContext& program, Win32Fn fn, std::initializer_list<Win32Arg> args) {
    return CallWin32(program, std::span<const Win32Arg>(args.begin(), args.size()),
                     program.win32[fn]);
}

} // namespace

// CallIds need not equal Win32Fn values: if FindNextFile failed to bind, it would hold -3 and
// FindClose would get id 1. A second run would add new entries with further library references.
void BindWin32Functions(FileContext& program) {
    for (std::size_t i = 0; i < kBindings.size(); ++i) {
        program.win32.ids[i] = DeclareWin32(program.bridge, kBindings[i].name, kBindings[i].library,
                                            kBindings[i].argumentTemplate);
    }
}

// The result is the search handle for FindNextFile and FindClose. A search the system refuses
// gives INVALID_HANDLE_VALUE, but a failed binding gives 0, so neither value may be used as a
// handle.
DWORD FindFirstFile(FileContext& program, const std::string& path, WIN32_FIND_DATA& data) {
    return Call(program, Win32Fn::FindFirstFile, {Pointer(path.c_str()), Pointer(&data)});
}

BOOL FindNextFile(FileContext& program, DWORD search, WIN32_FIND_DATA& data) {
    return static_cast<BOOL>(Call(program, Win32Fn::FindNextFile, {search, Pointer(&data)}));
}

BOOL FindClose(FileContext& program, DWORD search) {
    return static_cast<BOOL>(Call(program, Win32Fn::FindClose, {search}));
}

// The system writes straight into buffer, so size must not exceed its real room.
DWORD GetCurrentDirectory(FileContext& program, DWORD size, char* buffer) {
    return Call(program, Win32Fn::GetCurrentDirectory, {size, Pointer(buffer)});
}

BOOL SetCurrentDirectory(FileContext& program, const std::string& path) {
    return static_cast<BOOL>(Call(program, Win32Fn::SetCurrentDirectory, {Pointer(path.c_str())}));
}

// The null second argument asks for default security; it must be passed because the template has
// two letters.
BOOL CreateDirectory(FileContext& program, const std::string& path) {
    return static_cast<BOOL>(
        Call(program, Win32Fn::CreateDirectory, {Pointer(path.c_str()), Pointer(nullptr)}));
}

BOOL RemoveDirectory(FileContext& program, const std::string& path) {
    return static_cast<BOOL>(Call(program, Win32Fn::RemoveDirectory, {Pointer(path.c_str())}));
}

BOOL SetFileAttributes(FileContext& program, const std::string& path, DWORD attributes) {
    return static_cast<BOOL>(
        Call(program, Win32Fn::SetFileAttributes, {Pointer(path.c_str()), attributes}));
}

BOOL DeleteFile(FileContext& program, const std::string& path) {
    return static_cast<BOOL>(Call(program, Win32Fn::DeleteFile, {Pointer(path.c_str())}));
}

// The overwrite value goes through as the system's fail-if-exists flag: Refused (1) makes the copy
// fail when newName exists, Allowed (0) replaces it.
BOOL CopyFile(FileContext& program, const std::string& existing, const std::string& newName,
              CopyOverwrite overwrite) {
    return static_cast<BOOL>(Call(
        program, Win32Fn::CopyFile,
        {Pointer(existing.c_str()), Pointer(newName.c_str()), static_cast<Win32Arg>(overwrite)}));
}
