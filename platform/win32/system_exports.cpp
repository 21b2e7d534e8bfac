// The names kernel32, user32 and shell32 export, as the system spells them: functions that
// take texts only in their ANSI form ("FindFirstFileA"), the others undecorated. Only the
// functions the long-name logic calls do anything; the rest are there to be bound and refuse
// every call.
#include "platform/win32/system_exports.h"

#include "platform/win32/kernel32_files.h"

namespace {

// Pointers travel in arguments as wide as a host pointer, so the cast back gives the caller's own
// address, null included.
const char* Text(const Win32Arg* args, int i) {
    return reinterpret_cast<const char*>(args[i]);
}
// Keeps the low 32 bits; handles, sizes and flags were widened from 32 bits, so nothing is lost.
DWORD Dword(const Win32Arg* args, int i) {
    return static_cast<DWORD>(args[i]);
}
WIN32_FIND_DATA* FindData(const Win32Arg* args, int i) {
    return reinterpret_cast<WIN32_FIND_DATA*>(args[i]);
}

// Leaves the last error alone, so GetLastError after it still tells the outcome of an earlier
// call. For functions that return a BOOL the 0 reads as FALSE.
DWORD NotImplemented(const Win32Arg*) {
    return 0;
}

// The adapters from here on unpack their arguments by position, the first at 0. None checks how
// many there are: CallProc32W has already matched the count with the table's argCount.
DWORD FindFirstFileEntry(const Win32Arg* a) {
    return kernel32::FindFirstFileA(Text(a, 0), FindData(a, 1));
}
DWORD FindNextFileEntry(const Win32Arg* a) {
    return static_cast<DWORD>(kernel32::FindNextFileA(Dword(a, 0), FindData(a, 1)));
}
DWORD FindCloseEntry(const Win32Arg* a) {
    return static_cast<DWORD>(kernel32::FindClose(Dword(a, 0)));
}
DWORD GetCurrentDirectoryEntry(const Win32Arg* a) {
    // The buffer keeps its full pointer width; passing it through Dword would cut the address on a
    // 64-bit host.
    return kernel32::GetCurrentDirectoryA(Dword(a, 0), reinterpret_cast<char*>(a[1]));
}
DWORD SetCurrentDirectoryEntry(const Win32Arg* a) {
    return static_cast<DWORD>(kernel32::SetCurrentDirectoryA(Text(a, 0)));
}
DWORD CreateDirectoryEntry(const Win32Arg* a) {
    return static_cast<DWORD>(
        kernel32::CreateDirectoryA(Text(a, 0), reinterpret_cast<void*>(a[1])));
}
DWORD RemoveDirectoryEntry(const Win32Arg* a) {
    return static_cast<DWORD>(kernel32::RemoveDirectoryA(Text(a, 0)));
}
DWORD SetFileAttributesEntry(const Win32Arg* a) {
    return static_cast<DWORD>(kernel32::SetFileAttributesA(Text(a, 0), Dword(a, 1)));
}
DWORD GetFileAttributesEntry(const Win32Arg* a) {
    return kernel32::GetFileAttributesA(Text(a, 0));
}
DWORD DeleteFileEntry(const Win32Arg* a) {
    return static_cast<DWORD>(kernel32::DeleteFileA(Text(a, 0)));
}
DWORD CopyFileEntry(const Win32Arg* a) {
    return static_cast<DWORD>(
        kernel32::CopyFileA(Text(a, 0), Text(a, 1), static_cast<BOOL>(Dword(a, 2))));
}
// Takes no arguments, so args may point at nothing and must not be read.
DWORD GetLastErrorEntry(const Win32Arg*) {
    return kernel32::GetLastError();
}

// No window of this system holds the mouse capture on the 32-bit side.
DWORD GetCaptureEntry(const Win32Arg*) {
    return 0;
}

} // namespace

// The order fixes the entry addresses: FindFirstFileA is place 1, so 0x00400001 once loaded. An
// argCount must cover the highest position its adapter reads, as CopyFileEntry reads up to
// position 2 and is listed with 3.
std::vector<Win32Export> Kernel32Exports() {
    return {
        {"FindFirstFileA", FindFirstFileEntry, 2},
        {"FindNextFileA", FindNextFileEntry, 2},
        {"FindClose", FindCloseEntry, 1},
        {"FileTimeToSystemTime", NotImplemented, 2},
        {"FileTimeToLocalFileTime", NotImplemented, 2},
        {"SystemTimeToFileTime", NotImplemented, 2},
        {"LocalFileTimeToFileTime", NotImplemented, 2},
        {"GetCurrentDirectoryA", GetCurrentDirectoryEntry, 2},
        {"SetCurrentDirectoryA", SetCurrentDirectoryEntry, 1},
        {"CreateFileA", NotImplemented, 7},
        {"MoveFileA", NotImplemented, 2},
        {"GetLastError", GetLastErrorEntry, 0},
        {"CreateDirectoryA", CreateDirectoryEntry, 2},
        {"RemoveDirectoryA", RemoveDirectoryEntry, 1},
        {"SetFileAttributesA", SetFileAttributesEntry, 2},
        {"GetFileAttributesA", GetFileAttributesEntry, 1},
        {"DeleteFileA", DeleteFileEntry, 1},
        {"SetFilePointer", NotImplemented, 4},
        {"SetFileTime", NotImplemented, 4},
        {"GetFileTime", NotImplemented, 4},
        {"CloseHandle", NotImplemented, 1},
        {"ReadFile", NotImplemented, 5},
        {"WriteFile", NotImplemented, 5},
        {"FlushFileBuffers", NotImplemented, 1},
        {"WaitForSingleObject", NotImplemented, 2},
        {"CreateProcessA", NotImplemented, 10},
        {"CopyFileA", CopyFileEntry, 3},
    };
}

std::vector<Win32Export> User32Exports() {
    return {{"GetCapture", GetCaptureEntry, 0}};
}

// ShellExecute signals success with a value above 32, so the 0 returned here reads as failure.
std::vector<Win32Export> Shell32Exports() {
    return {{"ShellExecuteA", NotImplemented, 6}};
}
