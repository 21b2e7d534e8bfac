// The Include/Exclude Files dialog: extensions, specific files, attributes and the age limit
// with the drive its old files are deleted from.
#pragma once

#include "platform/types.h"

struct Program;

// Runs the dialog owned by parent (the Options dialog). OK takes its values into the working
// values, and into SessionOptions while no option file is in force; Cancel changes nothing.
void IncludeCommand(Program& program, HWND parent);
