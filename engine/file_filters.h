// IncludeFile and aged-file deletion: which directory entries take part in a Synq.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct OptionSet;
struct SynqContext;
struct SearchRec;

// Set for each directory before its entries are examined.
struct FilterState {
    std::int16_t OnAgedDrive = 0; // the directory lies on the drive chosen for aged deletion
    // The user declined the mass deletion of aged files: none is offered in this pair.
    std::int16_t AgedDeletionsRefused = 0;
};

// What the filters make of one directory entry.
struct FileVerdict {
    bool Include = false;   // the entry goes into the file table
    bool OfferAged = false; // the entry is an aged file to be offered for deletion
};

// The filters' verdict alone, with nothing asked or deleted.
FileVerdict JudgeFile(const OptionSet& options, const FilterState& filters, std::string_view name,
                      const SearchRec& record);

// Days since 1 January 1900 (day 0).
std::int32_t DayNumber(int month, int day, int year);

// The drive letter (lower case) of ExclDaysDriveString when it is a drive entry of the drive
// list ("[-a-]"); 0 for "none", an empty text or anything else.
char AgedDriveLetter(const OptionSet& options);
// Whether a directory whose search pattern (or path) is pattern lies on the aged-file drive.
std::int16_t IsOnAgedDrive(const OptionSet& options, std::string_view pattern);

// True when the entry name of directory dir goes into the file table. May offer an aged file
// for deletion (and delete it) before it returns.
bool IncludeFile(SynqContext& program, std::string_view dir, std::string_view name,
                 const SearchRec& record);

// Deletes one file whatever its attributes; says so when it cannot be found. why tells the
// run's record what the deletion was for.
void DeleteCleanUpFile(SynqContext& program, std::string_view path,
                       std::string_view why = "CleanUp");
