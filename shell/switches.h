// The command-line switches /D, /Q, /A and /O.
#pragma once

#include <string>
#include <vector>

struct Program;

// Reads the arguments in order, each cut to its first 3 characters and compared exactly with
// the accepted forms; effects apply at once, so a /Q or /A suppresses the /O caution only when
// it stands before the /O. Arguments that match nothing are ignored.
void ReadSwitches(Program& program, const std::vector<std::string>& arguments);
