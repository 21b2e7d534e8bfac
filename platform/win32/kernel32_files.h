// FindFirstFile / FindNextFile / FindClose / GetCurrentDirectory / SetCurrentDirectory /
// CreateDirectory / RemoveDirectory / SetFileAttributes / GetFileAttributes / DeleteFile /
// CopyFile / GetLastError: the kernel32 file functions the long-name logic calls, over the
// volumes of the drive map. Programs reach them by name through the thunks; the library's
// own tests may call them directly.
#pragma once

#include "platform/types.h"
#include "platform/win32/win32_types.h"

namespace kernel32 {

// Paths are DOS paths whose components may be long names or short aliases. The last
// component of a search is an exact name or a wildcard; it matches a long name or an alias,
// ignoring case, and a wildcard search of a folder below the root also reports "." and "..".
[[nodiscard]] DWORD FindFirstFileA(const char* path, WIN32_FIND_DATA* data);
[[nodiscard]] BOOL FindNextFileA(DWORD search, WIN32_FIND_DATA* data);
BOOL FindClose(DWORD search);

// The current directory of the current drive in its long form; the length written, or the
// size needed (terminator included) when the buffer is too small.
[[nodiscard]] DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
// Makes a directory (long or short path) current; afterwards the 16-bit current directory is
// its short form.
[[nodiscard]] BOOL SetCurrentDirectoryA(const char* path);

[[nodiscard]] BOOL CreateDirectoryA(const char* path, void* security);
[[nodiscard]] BOOL RemoveDirectoryA(const char* path);
[[nodiscard]] BOOL SetFileAttributesA(const char* path, DWORD attributes);
[[nodiscard]] DWORD GetFileAttributesA(const char* path);
[[nodiscard]] BOOL DeleteFileA(const char* path);
// Copies contents, modification time and attributes through a temporary file beside the new
// one, so that an existing file is replaced whole or not at all.
[[nodiscard]] BOOL CopyFileA(const char* existing, const char* newName, BOOL failIfExists);

DWORD GetLastError();

// Searches still open; for tests that every search is closed.
int OpenSearchCount();

} // namespace kernel32
