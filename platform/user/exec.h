// WinExec / GetModuleUsage: starting another program and watching it end.
#pragma once

#include "platform/types.h"

#include <string_view>

using HINSTANCE = UINT;

// Starts the program of commandLine: its first word is the program, the rest one argument,
// never passed to a shell. NOTEPAD.EXE is the system's text editor and WRITE.EXE the document
// viewer. Returns an instance handle (32 or more), or 2 when the program cannot be found,
// 8 when it cannot be started.
[[nodiscard]] HINSTANCE WinExec(std::string_view commandLine, UINT show);
// 1 while the started program runs, 0 once it has ended (never blocks).
int GetModuleUsage(HINSTANCE instance);
// Whether the started program has ended with a failure: an exit status other than 0, or a
// signal. Not part of the Windows services; the settings editor uses it.
bool ProgramEndedInFailure(HINSTANCE instance);
