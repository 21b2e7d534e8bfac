// The state of one directory-pair run and of the walk around it: the two file tables, the
// plan's totals, the confirmation state and the working paths.
#pragma once

#include "platform/dos/entry_kind.h"
#include "platform/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the matching step decided for one table entry.
enum ActionCode : std::int16_t {
    Unmatched = 0,  // no file of the same name on the other side
    CopySource = 1, // the newer member of a pair
    CopyTarget = 2, // the older member of a pair, to be overwritten
    InStep = 3,     // equal stamps, or the user chose to bypass the pair
};

// Which directory of the pair something belongs to.
enum class PairSide { Dir1, Dir2 };

// The most directory entries one directory may hold, counted before filtering.
inline constexpr int kMaxTableEntries = 300;

// The table of one directory: four parallel arrays of one capacity and the count of entries
// filled (NumberOfFiles1 or NumberOfFiles2). Sizes are 64-bit so that large files neither wrap
// nor turn negative in the totals.
struct FileTable {
    std::vector<std::string> Names;
    std::vector<DWORD> Dates;
    std::vector<std::int64_t> Sizes;
    std::vector<std::int16_t> Actions;
    std::int16_t Count = 0;
    bool Allocated = false; // only what was allocated is released

    // False when the memory could not be obtained; the table then stays empty.
    bool Allocate(int capacity);
    void Release();
};

struct PairState {
    std::string Dir1Path; // lower case, no trailing "\" except at a root
    std::string Dir2Path;
    // Dir2Path as the Dir1 side spells it, when Dir2 is Dir1's counterpart on another drive
    // (UseDir1, the walks); a folder created for Dir2 takes this spelling. Empty otherwise.
    std::string Dir2Spelling;

    FileTable Files1;
    FileTable Files2;

    std::int16_t NothingToDo = 0;
    std::int16_t ConfirmResult = 1;
    std::int16_t StatusPending = 1;
    std::int64_t Need1 = 0;
    std::int64_t Need2 = 0;

    // Byte totals of the plan, for the free-space check.
    std::int64_t NetGrowth1 = 0;
    std::int64_t NetGrowth2 = 0;
    std::int64_t Replaced1 = 0;
    std::int64_t Replaced2 = 0;
    std::int64_t NewBytes1 = 0;
    std::int64_t NewBytes2 = 0;
    // The bytes the pair's copies are to carry, and those carried so far, for the progress
    // line of a long copy.
    std::int64_t CopyBytesPlanned = 0;
    std::int64_t CopyBytesDone = 0;

    // The backups made in this pair's backup phase. Names that differ only in their last
    // character share one backup name, and a backup made moments before is not an older one;
    // nor is it overwritten by the other side's backup of the same name.
    std::vector<std::string> BackupPaths;
    // The file each of BackupPaths keeps, at the same index.
    std::vector<std::string> BackedUpFiles;
    // The files whose backup could not be made; they are not overwritten in this pair.
    std::vector<std::string> NotBackedUp;
    // Entries of either directory whose path on one side of the pair would be longer than a
    // path may be: they take no part in the pair, and the pair says so.
    std::vector<std::string> TooLongPaths;

    std::string Dir1File; // the file being handled on each side, full path
    std::string Dir2File;
    std::string InfoA; // descriptions shown in the run dialogs, at most 50 characters
    std::string InfoB;

    // The directories of one walk; entry 0 is Dir1. Lives only while the walk runs.
    std::vector<std::string> SubdirList;
    std::int16_t SubdirCount = 0;
    // The same directories spelled as on disk, for the folders created on Dir2's side.
    std::vector<std::string> SubdirSpelling;
    // Each listed folder's identity, looked up once, so that a folder reached again through a
    // link is told without resolving every folder listed before it.
    std::vector<std::optional<FolderId>> SubdirIds;
};
