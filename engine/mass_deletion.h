// The guard against mass deletion: before a CleanUp, or the aged-file deletions of a
// directory, would remove all of its files, or more than half of more than ten, one question
// comes first. Unattended, its answer is No.
#pragma once

#include <string_view>

struct FilterState;
struct OptionSet;
struct SynqContext;

// True when deleting deletions of the files of a directory holding files is a mass deletion:
// every file of a directory that holds some, or more than half when it holds more than 10.
bool IsMassDeletion(int deletions, int files);

// Before the first deletion dialog of a CleanUp pair: true to go on with the deletions (each
// still confirmed), false when the user declined them (the planned deletions are then
// recorded as left as they were).
bool ConfirmCleanUpDeletions(SynqContext& program);

// Before the entries of directory dir (search pattern pattern) are read on the aged-file
// drive: counts the aged files the reading would offer for deletion and asks when they are a
// mass deletion; No sets filters.AgedDeletionsRefused.
void GuardAgedDeletions(const OptionSet& options, FilterState& filters, std::string_view dir,
                        std::string_view pattern);
