// The 28 bound 32-bit functions and the procedures through which the program calls them.
#pragma once

#include "fileops/win32_bridge.h"

#include <array>
#include <string>

// The functions in the order they are bound at start-up.
enum class Win32Fn {
    FindFirstFile,
    FindNextFile,
    FindClose,
    FileTimeToSystemTime,
    FileTimeToLocalFileTime,
    SystemTimeToFileTime,
    LocalFileTimeToFileTime,
    GetCurrentDirectory,
    SetCurrentDirectory,
    CreateFile,
    MoveFile,
    GetLastError,
    CreateDirectory,
    RemoveDirectory,
    SetFileAttributes,
    GetFileAttributes,
    DeleteFile,
    SetFilePointer,
    SetFileTime,
    GetFileTime,
    CloseHandle,
    ReadFile,
    WriteFile,
    FlushFileBuffers,
    ShellExecute,
    WaitForSingleObject,
    CreateProcess,
    CopyFile,
};
inline constexpr std::size_t kWin32BindingCount = 28;

// The CallId of each binding; a function not bound yet calls like a failed binding.
struct Win32Bindings {
    std::array<CallId, kWin32BindingCount> ids;
    Win32Bindings() { ids.fill(-1); }
    CallId operator[](Win32Fn fn) const { return ids[static_cast<std::size_t>(fn)]; }
};

// Binds the 28 functions, in order, unconditionally; a failed binding is not reported here.
void BindWin32Functions(FileContext& program);

// One procedure per function the program calls; each leads to CallWin32 with its binding.
// Paths are DOS paths, long or short.
DWORD FindFirstFile(FileContext& program, const std::string& path, WIN32_FIND_DATA& data);
BOOL FindNextFile(FileContext& program, DWORD search, WIN32_FIND_DATA& data);
BOOL FindClose(FileContext& program, DWORD search);
DWORD GetCurrentDirectory(FileContext& program, DWORD size, char* buffer);
BOOL SetCurrentDirectory(FileContext& program, const std::string& path);
BOOL CreateDirectory(FileContext& program, const std::string& path);
BOOL RemoveDirectory(FileContext& program, const std::string& path);
BOOL SetFileAttributes(FileContext& program, const std::string& path, DWORD attributes);
BOOL DeleteFile(FileContext& program, const std::string& path);
enum class CopyOverwrite { Allowed = 0, Refused = 1 };
BOOL CopyFile(FileContext& program, const std::string& existing, const std::string& newName,
              CopyOverwrite overwrite);
