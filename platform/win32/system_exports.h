// The export tables of the system libraries the thunks load (platform/win32 only).
#pragma once

#include "platform/win32/generic_thunks.h"

#include <vector>

std::vector<Win32Export> Kernel32Exports();
std::vector<Win32Export> User32Exports();
std::vector<Win32Export> Shell32Exports();
