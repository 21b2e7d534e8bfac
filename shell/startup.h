// Start-up and the restart loop of DirSynqR.
#pragma once

#include <string>
#include <vector>

struct Program;

// Registers the program's dialog resources (both looks of every dialog).
void RegisterProgramTemplates();

// The whole program after the UI backend is chosen: switches, BWCC, version, the single-copy
// check, then one pass per main window until a pass ends without a restart request.
// Returns the exit code (0).
int RunDirSynqR(Program& program, const std::vector<std::string>& arguments);

// One pass of the restart loop: the settings are loaded, the main window built (and under
// AutoStart its Synq run), and messages handled until the window is gone.
void RunPass(Program& program);
