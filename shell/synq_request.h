// What the main window hands the Synq command.
#pragma once

#include "engine/synq_run.h"

struct Program;

// The Synq command's texts as program.mainWindow holds them: its Dir 1 and Dir 2 fields, or
// in the batch mode the entries of its DirPair list.
SynqRequest SynqRequestOf(const Program& program);
