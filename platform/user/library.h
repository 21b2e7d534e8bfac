// LoadLibrary / GetProcAddress / FreeLibrary / GetModuleHandle: modules loaded at run time.
#pragma once

#include "platform/types.h"

#include <string_view>

// A module handle as the 16-bit KERNEL gives it: 32 or more is a loaded module, a smaller
// value is the reason it could not be loaded.
using HINSTANCE = UINT;

enum : UINT {
    HINSTANCE_ERROR = 32,
    LOAD_FILE_NOT_FOUND = 2,
    LOAD_PATH_NOT_FOUND = 3,
    LOAD_INVALID_FORMAT = 11, // the file is there but is no module this system can load
};

using FARPROC = void (*)();

// Loads the module a DOS path names (through the drive map). A module already loaded is
// counted again and keeps its handle, as in Windows.
[[nodiscard]] HINSTANCE LoadLibrary(std::string_view dosPath);
// The exported entry point of that name, or null (a missing name or a handle below 32).
[[nodiscard]] FARPROC GetProcAddress(HINSTANCE module, const char* name);
// Counts one use off; the module is unloaded when none is left.
void FreeLibrary(HINSTANCE module);
// The handle of a loaded module by its file name ("BWCC.DLL", compared ignoring case, with
// or without the extension), or 0.
HINSTANCE GetModuleHandle(std::string_view moduleName);

// GetProcAddress's result as the function type the caller knows the entry point to have.
template <typename Function> Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(proc);
}
