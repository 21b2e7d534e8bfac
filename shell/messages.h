// The program's shared helpers around the system's services: the message operations (the
// debug alert is the settings' own), the message pump of long work and the end of the program.
#pragma once

#include "platform/types.h"
#include "settings/debug_alert.h"

#include <string>
#include <string_view>

struct Program;

// MessageBox itself; returns the id of the button pressed.
int PlainMessage(HWND owner, std::string_view text, std::string_view caption, UINT style);
// BWCCMessageBox in the styled look, MessageBox otherwise; same arguments, same results.
int LookMessage(const Program& program, HWND owner, std::string_view text, std::string_view caption,
                UINT style);

// Ends the program at once with exitCode through program.endProgram (std::exit when unset).
void EndProgram(Program& program, int exitCode);

// Hands every waiting window message on. A quit message ends the program at once with exit
// code 0 through program.endProgram (std::exit when unset); nothing after it is dispatched.
void PumpMessages(Program& program);
