// LoadLibraryEx32W / GetProcAddress32W / FreeLibrary32W / CallProc32W: the generic thunks
// through which the 16-bit KERNEL of Windows 95 reaches 32-bit libraries.
#pragma once

#include "platform/types.h"
#include "platform/win32/win32_types.h"

#include <span>
#include <string_view>
#include <vector>

// A 32-bit library handle, 0 on failure ("kernel32", "user32", "shell32", or a test's own).
[[nodiscard]] DWORD LoadLibraryEx32W(const char* library, DWORD file, DWORD flags);
// The entry address of an exported name, 0 when the library does not export it.
[[nodiscard]] DWORD GetProcAddress32W(DWORD library, const char* name);
// Gives one reference back; FALSE for a handle that is not loaded.
BOOL FreeLibrary32W(DWORD library);
// Calls the entry with count arguments in declaration order. Pointer arguments (bit 0 of
// pointerMask is the last argument) need no conversion here, as 16- and 32-bit code share
// one address space; a count that does not match the entry is refused with 0.
DWORD CallProc32W(std::span<const Win32Arg> args, DWORD entry, DWORD pointerMask, DWORD count);

// The KERNEL module's exports as GetProcAddress on it finds them: "CALLPROC32W",
// "FREELIBRARY32W", "LOADLIBRARYEX32W", "GETPROCADDRESS32W" (compared ignoring case). Null
// for any other name, and for all of them on a system without thunks. The caller turns the
// entry into the type below that belongs to its name.
using ThunkProc = void (*)();
ThunkProc KernelThunk(std::string_view exportName);
using LoadLibraryEx32WProc = DWORD (*)(const char* library, DWORD file, DWORD flags);
using GetProcAddress32WProc = DWORD (*)(DWORD library, const char* name);
using FreeLibrary32WProc = BOOL (*)(DWORD library);
using CallProc32WProc = DWORD (*)(std::span<const Win32Arg> args, DWORD entry, DWORD pointerMask,
                                  DWORD count);

// Whether the system has the thunks: Windows 95 and NT do, Windows 3.1 does not.
enum class ThunkSupport { Present, Absent };
void SetThunkSupport(ThunkSupport support); // test hook; Present by default

// What a library exports: each entry takes exactly argCount arguments.
using Win32Proc = DWORD (*)(const Win32Arg* args);
struct Win32Export {
    const char* name;
    Win32Proc proc;
    int argCount;
};
// Adds a library, or replaces the exports of one of that name (compared ignoring case).
void RegisterWin32Module(std::string_view name, std::vector<Win32Export> exports);
// References held on a library (0 when it is not loaded or unknown).
int Win32ModuleUses(std::string_view name);
// Calls made through CallProc32W since start (or the last reset); for tests that must show
// that no 32-bit function was called.
long Win32CallCount();
void ResetWin32CallCount();
