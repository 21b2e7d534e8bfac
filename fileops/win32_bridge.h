// The Win32 call bridge: 32-bit system functions bound once by name and called by CallId.
#pragma once

#include "platform/types.h"
#include "platform/win32/generic_thunks.h"
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct FileContext;

// The index of a bound function's table entry, or for a failed binding -(L + 1), L being the
// number of letters of its template, so that a call through it still knows its arguments.
using CallId = std::int32_t;

// One bound function.
struct Win32Function {
    DWORD LibraryHandle = 0; // each entry holds its own reference to its library
    DWORD EntryAddress = 0;
    DWORD PointerMask = 0; // bit k: the k-th argument counted from the last is a pointer
    DWORD WindowMask = 0;  // bit k: the k-th argument counted from the last is a window
    DWORD ArgumentCount = 0;
};

// The letters "p" (pointer), "i" (32-bit value) and "w" (window handle), at most 32 of them.
// False for a longer template or another letter.
bool ParseArgumentTemplate(std::string_view argumentTemplate, DWORD& pointerMask,
                           DWORD& windowMask);

class Win32Bridge {
public:
    Win32Bridge() = default;
    ~Win32Bridge(); // the release step, when the program has not run it yet
    Win32Bridge(const Win32Bridge&) = delete;
    Win32Bridge& operator=(const Win32Bridge&) = delete;

    // Clears the thunk entries, as the program does first at start-up.
    void Start();
    // Binds a function; failures are silent and give the failure value.
    CallId Declare(std::string_view name, std::string_view library,
                   std::string_view argumentTemplate);
    // Gives every library reference back, last entry first, and empties the table.
    void Release();

    bool Initialised() const { return initialised_; }
    std::uint16_t Count() const { return count_; }
    std::uint16_t Capacity() const { return capacity_; }
    // The entry of a valid id; null for a failed binding or an id never given.
    const Win32Function* Entry(CallId id) const;
    // Hands the arguments of a valid id to CallProc32W.
    DWORD Call(CallId id, std::span<const Win32Arg> args) const;

private:
    bool Initialise();
    DWORD LookUp(DWORD library, std::string_view name, DWORD argumentCount) const;

    LoadLibraryEx32WProc loadLibrary_ = nullptr;
    GetProcAddress32WProc getProcAddress_ = nullptr;
    FreeLibrary32WProc freeLibrary_ = nullptr;
    CallProc32WProc callProc_ = nullptr;
    DWORD getLastError_ = 0; // its presence is a condition for the bridge to work
    bool initialised_ = false;
    std::vector<Win32Function> table_;
    std::uint16_t count_ = 0;
    std::uint16_t capacity_ = 0; // grows in steps of 10 entries
};

CallId DeclareWin32(Win32Bridge& bridge, std::string_view name, std::string_view library,
                    std::string_view argumentTemplate);

// Calls a bound function with its arguments in declaration order. Through a failed binding
// it asks "Error calling 32 bit function, continue?": Yes returns 0 without calling anything,
// No releases the bridge and ends the program with exit code 1.
DWORD CallWin32(FileContext& program, std::span<const Win32Arg> args, CallId id);
