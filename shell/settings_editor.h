// Editing the settings file in the system's text editor, and the wait for a started program.
#pragma once

#include "platform/types.h"

#include <string_view>

struct Program;

// RunAndWait's result when the program ran and has ended; smaller values are the start's
// error code.
inline constexpr UINT kProgramEnded = 32;

// Starts commandLine with WinExec and hands window messages on until the program has ended.
// A quit message met meanwhile ends this program at once with its exit code.
UINT RunAndWait(Program& program, std::string_view commandLine, int showState);

// Button 113 of the batch layout: DIRSYNQR.INI in NOTEPAD.EXE, then a restart that reads it.
void EditSettingsFile(Program& program);
