// RunPair: brings one pair of directories into step, and the Delete Pair action.
#pragma once

#include <string_view>

struct SynqContext;

// Runs the pair program.pair.Dir1Path / Dir2Path: option files, tables, matching, free space,
// backups, then the transfers and deletions of the plan. Leaves AbortPair, CancelRun and
// StopBatch for the caller; the tables are released on every way out.
void RunPair(SynqContext& program);

// Offers to erase the Dir1 file and then the Dir2 file of a pair.
void DeletePairFiles(SynqContext& program, std::string_view dir1File, std::string_view dir2File);
