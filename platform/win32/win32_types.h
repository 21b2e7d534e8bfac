// The 32-bit values the bridge passes and the records the kernel32 stand-ins fill.
#pragma once

#include "platform/types.h"

#include <cstdint>

// One argument of a 32-bit call. Pointers of this host do not fit 32 bits, so an argument is
// as wide as a pointer; integers and handles are widened unchanged.
using Win32Arg = std::uintptr_t;

// The search handle FindFirstFile returns when nothing matches.
inline constexpr DWORD INVALID_HANDLE_VALUE32 = 0xFFFFFFFF;
// GetFileAttributes of a file that cannot be found.
inline constexpr DWORD INVALID_FILE_ATTRIBUTES32 = 0xFFFFFFFF;

// The error codes GetLastError reports; the low ones are DOS's own.
enum : DWORD {
    ERROR_SUCCESS32 = 0,
    ERROR_FILE_NOT_FOUND32 = 2,
    ERROR_PATH_NOT_FOUND32 = 3,
    ERROR_ACCESS_DENIED32 = 5,
    ERROR_INVALID_HANDLE32 = 6,
    ERROR_NO_MORE_FILES32 = 18,
    ERROR_FILE_EXISTS32 = 80,
    ERROR_INVALID_PARAMETER32 = 87,
    ERROR_CALL_NOT_IMPLEMENTED32 = 120,
    ERROR_ALREADY_EXISTS32 = 183,
};

inline constexpr int kMaxPath32 = 260;     // characters of cFileName, terminator included
inline constexpr int kMaxAlternate32 = 14; // characters of cAlternateFileName

// The find record of FindFirstFile and FindNextFile, with the fields the program reads.
struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    char cFileName[kMaxPath32] = {};
    char cAlternateFileName[kMaxAlternate32] = {}; // empty when cFileName is a short name
};
