// LoadFileArrays: reads both directories of a pair into their file tables.
#pragma once

#include "fileops/pair_state.h"

struct SynqContext;

// "Directory Path 1 (or 2) is invalid - please respecify".
void ReportInvalidPath(PairSide side);

// Verifies both directories, then fills program.pair.Files1 and, when Dir1 loaded, Files2 with
// the entries the filters accept. Shows its own messages; a failure sets AbortPair.
void LoadFileArrays(SynqContext& program);

// Frees exactly the tables that were allocated.
void ReleaseFileTables(PairState& pair);
