// WinHelp: opens, points and closes the help viewer through the backend.
#pragma once

#include "platform/types.h"

#include <string_view>

enum : UINT { HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_INDEX = 0x0003 };

BOOL WinHelp(HWND window, std::string_view helpFile, UINT command, DWORD data);
