// The phases of a pair run after its tables are loaded, and the pieces they share.
#pragma once

#include "fileops/pair_state.h"

#include <string>

class FileView;
struct DescriptionFormat;
struct OpenedFile;
struct SynqContext;

// Sets Dir1File and Dir2File to name inside the two directories.
void BuildPairPaths(PairState& pair, const std::string& name);

// InfoA and InfoB for a copy from source of an entry with code: from what the transfer's opens
// found of the source and the target, where they are given, else by looking at the files.
void DescribeForTransfer(PairState& pair, const DescriptionFormat& format, ActionCode code,
                         PairSide source, const OpenedFile* sourceOpened = nullptr,
                         const OpenedFile* targetOpened = nullptr);

// The four status texts, source first.
void ShowTransferStatus(FileView& view, const PairState& pair, PairSide source);

// Step 6: false (and AbortPair) when a drive lacks room for this pair, staging counted.
bool CheckFreeSpace(SynqContext& program);

// Step 8: the plan carried out behind one status dialog, the copies that replace files placed
// in groups.
void RunUnattendedTransfers(SynqContext& program);

// The confirmed phases: the four loops behind the confirmation dialogs.
void RunConfirmedTransfers(SynqContext& program);

// Hands waiting window messages on after each file.
void DrainAfterFile();

// After an erase that should have removed path: when the file is still there, says so, and
// the run goes on.
void ReportFileNotErased(const std::string& path);
