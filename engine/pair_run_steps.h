// The pieces of a pair run that its phases share.
#pragma once

#include "fileops/pair_state.h"

#include <string>

struct SynqContext;

// Sets Dir1File and Dir2File to name inside the two directories.
void BuildPairPaths(PairState& pair, const std::string& name);

// InfoA and InfoB for a copy from source of an entry with code.
void DescribeForTransfer(SynqContext& program, ActionCode code, PairSide source);

// The four status texts, source first.
void ShowTransferStatus(SynqContext& program, PairSide source);

// The confirmed phases: the four loops behind the confirmation dialogs.
void RunConfirmedTransfers(SynqContext& program);

// Hands waiting window messages on after each file.
void DrainAfterFile();

// After an erase that should have removed path: when the file is still there, says so, and
// the run goes on.
void ReportFileNotErased(const std::string& path);
