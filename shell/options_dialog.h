// The Options command of the main window: the Options dialog with its take-back rules, the
// saves as defaults or as Dir1's option file, and the restart when the window must change.
#pragma once

struct Program;

void OptionsCommand(Program& program);
