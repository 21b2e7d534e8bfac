// The long-name checks a transfer and a backup make when long names are active, and the
// turning of typed long directory paths into short ones.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct FileContext;
struct SettingsContext;
struct TransferState;

// IsWin95 is set and UseLongFileNames is 1. Only then is a bound 32-bit function called.
bool LongNamesActive(const SettingsContext& settings);

struct LongNameLookup {
    bool found = false;
    std::string longName;
    std::string shortAlias; // empty when the long name is itself a valid short name
    bool HasLongName() const { return found && !shortAlias.empty(); }
};
// One FindFirstFile on the path, closed at once.
LongNameLookup LookUpLongName(FileContext& program, std::string_view path);

// For a target that exists: sets SourceHasLongName and LongNamesDiffer, and shows the
// long-names-differ message when the long names differ.
void CheckLongNames(FileContext& program, std::string_view source, std::string_view target,
                    TransferState& state);

// For a target that does not exist under its short name: copies the source under its long
// name so that the copy gets the source's alias. Refuses (LongNameRefused, with its message)
// when the short name or the long name is taken in the target directory, or when the copy got
// another alias, which is then deleted again; a copy that could not be made is reported as
// the other copy methods report it (CopyFailed).
void LongNameCopy(FileContext& program, std::string_view source, std::string_view target,
                  TransferState& state);

// The long-name backup: a copy under a long backup name that keeps the file's alias number.
// path is the short path, longName what LookUpLongName reported for it.
void BackUpUnderLongName(FileContext& program, std::string_view path, std::string_view longName);

// The short form of a typed long directory path (through the 32-bit SetCurrentDirectory and
// the 16-bit current directory); empty when it cannot be made current or its short form is
// longer than a path may be. Leaves that directory current.
std::optional<std::string> ShortPathOf(FileContext& program, std::string_view longPath);

// A DOS path split as the DOS path splitter does it: the directory up to and including the
// last backslash (or the drive colon), the name up to its first period, and the extension
// from that period on.
struct SplitDosPath {
    std::string directory;
    std::string name;
    std::string extension;
};
SplitDosPath SplitPathParts(std::string_view path);
