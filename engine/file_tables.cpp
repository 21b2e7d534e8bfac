#include "engine/file_tables.h"

#include "common/dos_names.h"
#include "engine/directory_check.h"
#include "engine/file_filters.h"
#include "engine/mass_deletion.h"
#include "engine/preview.h"
#include "engine/run_text.h"
#include "engine/synq_context.h"
#include "fileops/run_outcome.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/user/message_box.h"
#include "settings/debug_alert.h"

#include <algorithm>
#include <new>

namespace {

// Every file, hidden and system ones included; no folders and no volume label.
constexpr WORD kFileMask = faReadOnly | faHidden | faSysFile | faArchive;

const char* CountCaptionOf(PairSide side) {
    return side == PairSide::Dir1 ? "Number Of Files In Dir 1" : "Number Of Files In Dir 2";
}

void ReportNoMemory(SynqContext& program) {
    program.View().LookMessage(nullptr, "Insufficient Memory Available For This Synq", "Error",
                               MB_OK | MB_ICONSTOP);
    program.run.AbortPair = 1;
}

void ReportCapacityExceeded(SynqContext& program) {
    MessageBox(program.mainWindow, "SynqR Cannot Handle More Than 300 Files in Any Directory",
               "Capacity Exceeded", MB_OK | MB_ICONSTOP);
    program.run.AbortPair = 1;
}

void AllocateOrAbort(SynqContext& program, FileTable& table, int capacity) {
    if (!table.Allocate(capacity)) {
        ReportNoMemory(program);
    }
}

// One more entry's room in each of the four arrays.
bool Grow(FileTable& table) {
    try {
        table.Names.emplace_back();
        table.Dates.push_back(0);
        table.Sizes.push_back(0);
        table.Actions.push_back(Unmatched);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Counts the directory's entries, stopping one past the limit, and allocates the table.
void CountAndAllocate(SynqContext& program, PairSide side, const std::string& pattern,
                      FileTable& table) {
    // The loading pass looks at each file; counting needs only their names and kinds.
    const int n = CountFound(pattern, kFileMask, kMaxTableEntries + 1);
    if (DosError() == DOS_OK) {
        if (n > kMaxTableEntries) {
            ReportCapacityExceeded(program);
            NoteFailed(program, pattern, "More Than 300 Files");
            return;
        }
        DebugAlert(program, RightAligned(n, 4), CountCaptionOf(side));
        AllocateOrAbort(program, table, n);
        return;
    }
    if (DosError() == DOS_PATH_NOT_FOUND) {
        ReportInvalidPath(side);
        NoteFailed(program, pattern, "The Directory Cannot Be Read");
        program.run.AbortPair = 1;
        return;
    }
    if (side == PairSide::Dir2)
        DebugAlert(program, RightAligned(0, 4), CountCaptionOf(side));
    AllocateOrAbort(program, table, 1);
}

// Whether name would give a path longer than a path may be in either directory of the pair.
bool PathTooLongInPair(const PairState& pair, const std::string& name) {
    const std::size_t longest =
        std::max(DirPlusName(pair.Dir1Path, name).size(), DirPlusName(pair.Dir2Path, name).size());
    return longest > static_cast<std::size_t>(kMaxPath);
}

void LoadEntries(SynqContext& program, const std::string& dir, const std::string& pattern,
                 FileTable& table) {
    SearchRec rec;
    FindFirst(pattern, kFileMask, rec);
    int k = 0;
    int entries = 0;
    while (DosError() == DOS_OK && program.run.AbortPair == 0) {
        // Files created since the counting pass count toward the limit too, and one that finds
        // no room makes some: it takes its place in directory order, and the file it would push
        // out of the table would pass for missing, to be overwritten by its older counterpart.
        if (++entries > kMaxTableEntries) {
            ReportCapacityExceeded(program);
            NoteFailed(program, pattern, "More Than 300 Files");
            break;
        }
        const int deletedBefore = program.outcome.Pair.Deleted;
        if (PathTooLongInPair(program.pair, rec.Name)) {
            // Refused before anything is done with it: a path cut to fit names another file.
            program.pair.TooLongPaths.push_back(DirPlusName(dir, rec.Name));
        } else if (!IncludeFile(program, dir, rec.Name, rec)) {
            // A name deleted as aged is counted among the deletions, not the names left out.
            if (program.outcome.Pair.Deleted == deletedBefore)
                NoteNamesLeftOut(program.outcome, 1);
        } else {
            if (k == static_cast<int>(table.Names.size()) && !Grow(table)) {
                ReportNoMemory(program);
                break;
            }
            table.Names[k] = rec.Name;
            table.Dates[k] = rec.Time;
            table.Sizes[k] = rec.Size;
            ++k;
        }
        FindNext(rec);
    }
    table.Count = static_cast<std::int16_t>(k);
    DebugAlert(program, "FileDates and FileSizes Loaded", "Debug Info");
}

void LoadSide(SynqContext& program, PairSide side) {
    PairState& pair = program.pair;
    const std::string& dir = side == PairSide::Dir1 ? pair.Dir1Path : pair.Dir2Path;
    FileTable& table = side == PairSide::Dir1 ? pair.Files1 : pair.Files2;
    const std::string pattern = DirPlusName(dir, "*.*");

    program.filters.OnAgedDrive = IsOnAgedDrive(program.options, pattern);
    // A directory the preview would have created holds nothing yet.
    if (IsPlannedDirectory(program.outcome, dir)) {
        AllocateOrAbort(program, table, 1);
        return;
    }

    CountAndAllocate(program, side, pattern, table);
    if (program.run.AbortPair == 0) {
        GuardAgedDeletions(program.options, program.filters, dir, pattern);
        LoadEntries(program, dir, pattern, table);
    }
}

// A path the DOS view cannot hold is refused, never cut.
bool PathsFit(const PairState& pair) {
    bool fit = true;
    if (pair.Dir1Path.size() > static_cast<std::size_t>(kMaxPath)) {
        ReportInvalidPath(PairSide::Dir1);
        fit = false;
    }
    if (pair.Dir2Path.size() > static_cast<std::size_t>(kMaxPath)) {
        ReportInvalidPath(PairSide::Dir2);
        fit = false;
    }
    return fit;
}

} // namespace

void ReportInvalidPath(PairSide side) {
    MessageBox(nullptr,
               side == PairSide::Dir1 ? "Directory Path 1 is invalid - please respecify"
                                      : "Directory Path 2 is invalid - please respecify",
               "Error", MB_OK | MB_ICONEXCLAMATION);
}

bool FileTable::Allocate(int capacity) {
    Release();
    try {
        Names.assign(capacity, std::string());
        Dates.assign(capacity, 0);
        Sizes.assign(capacity, 0);
        Actions.assign(capacity, Unmatched);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    Allocated = true;
    return true;
}

void FileTable::Release() {
    std::vector<std::string>().swap(Names);
    std::vector<DWORD>().swap(Dates);
    std::vector<std::int64_t>().swap(Sizes);
    std::vector<std::int16_t>().swap(Actions);
    Count = 0;
    Allocated = false;
}

void LoadFileArrays(SynqContext& program) {
    PairState& pair = program.pair;
    program.run.Busy = 1;

    if (!PathsFit(pair)) {
        program.run.AbortPair = 1;
        program.run.Busy = 0;
        return;
    }

    program.filters.AgedDeletionsRefused = 0;
    program.run.DirsOk = 1;
    VerifyDirectory(program, pair.Dir1Path);
    VerifyDirectory(program, pair.Dir2Path);
    if (program.run.DirsOk == 0) {
        program.run.AbortPair = 1;
        program.run.Busy = 0;
        return;
    }

    LoadSide(program, PairSide::Dir1);
    if (program.run.AbortPair == 0)
        LoadSide(program, PairSide::Dir2);
    program.run.Busy = 0;
}

void ReleaseFileTables(PairState& pair) {
    if (pair.Files1.Allocated)
        pair.Files1.Release();
    if (pair.Files2.Allocated)
        pair.Files2.Release();
}
