// The long-name checks a transfer and a backup make when long names are active.
#pragma once

#include <string>
#include <string_view>

struct Program;
struct TransferState;

// IsWin95 is set and UseLongFileNames is 1. Never true on Linux, where the system reports 3.10.
bool LongNamesActive(const Program& program);

struct LongNameLookup {
    bool found = false;
    std::string longName;
    std::string shortAlias; // empty when the long name is itself a valid short name
    bool HasLongName() const { return found && !shortAlias.empty(); }
};
LongNameLookup LookUpLongName(Program& program, std::string_view path);

// For a target that exists: sets SourceHasLongName and LongNamesDiffer.
void CheckLongNames(Program& program, std::string_view source, std::string_view target,
                    TransferState& state);

// For a target that does not exist under its short name; may set LongNameRefused.
void LongNameCopy(Program& program, std::string_view source, std::string_view target,
                  TransferState& state);

// The long-name backup: a copy under a long backup name that keeps the file's alias number.
// path is the short path, longName what LookUpLongName reported for it.
void BackUpUnderLongName(Program& program, std::string_view path, std::string_view longName);
