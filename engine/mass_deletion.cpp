/*
 * Asks once more before a run deletes all or most of a directory. ConfirmCleanUpDeletions counts
 * from the finished plan for Dir2, while GuardAgedDeletions searches the directory itself before
 * its entries are loaded. Both measure with IsMassDeletion and word the question with Share.
 */
#include "engine/mass_deletion.h"

#include "common/dos_names.h"
#include "engine/file_filters.h"
#include "engine/synq_context.h"
#include "fileops/pair_state.h"
#include "fileops/run_outcome.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/user/message_box.h"

#include <string>

namespace {

constexpr WORD kFileMask = faReadOnly | faHidden | faSysFile | faArchive;
constexpr const char* kCaption = "Mass Deletion Warning";
constexpr const char* kChoice = "Press Yes To Go On (Each Deletion Is Still Confirmed) Or No To "
                                "Delete Nothing In This Directory Pair.";

// "All 12 Files" or "9 Of The 14 Files", and how much of the directory that is.
std::string Share(int deletions, int files, std::string_view dir) {
    const std::string where = " Files In " + std::string(dir);
    if (files == 1)
        return "The Only File In " + std::string(dir);
    if (deletions == files)
        return "All " + std::to_string(files) + where;
    // The percentage is rounded down: 9 of 14 files gives 64. Callers have passed IsMassDeletion
    // first, so files is above 0 here.
    const int percent = static_cast<int>(100LL * deletions / files);
    return std::to_string(deletions) + " Of The " + std::to_string(files) + where + " (" +
           std::to_string(percent) + "%)";
}

bool Ask(const std::string& text) {
    return MessageBox(nullptr, text, kCaption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

} // namespace

bool IsMassDeletion(int deletions, int files) {
    if (files <= 0 || deletions <= 0)
        return false;
    // Up to 10 files, only deleting all of them counts; above that, more than half does. So 9 of
    // 10 is no mass deletion, 6 of 11 is, and 6 of 12 is not.
    return deletions >= files || (files > 10 && 2 * deletions > files);
}

bool ConfirmCleanUpDeletions(SynqContext& program) {
    const PairState& pair = program.pair;
    const FileTable& table = pair.Files2;
    int deletions = 0;
    // Bounded by Count, not the array length: slots the filters left unused are Unmatched too. The
    // entries must already be matched, since every slot starts that way.
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == Unmatched)
            ++deletions;
    }
    if (!IsMassDeletion(deletions, table.Count))
        return true;
    const std::string text = "The CleanUp Would Delete " +
                             Share(deletions, table.Count, pair.Dir2Path) +
                             ".  Dir 1 May Be Empty, Mistyped Or On A Disk That Is Not "
                             "Mounted.  " +
                             kChoice;
    if (Ask(text))
        return true;
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == Unmatched) {
            NoteLeftAsItWas(program, DirPlusName(pair.Dir2Path, table.Names[i]),
                            "CleanUp, Kept: Mass Deletion Declined");
        }
    }
    return false;
}

void GuardAgedDeletions(const OptionSet& options, FilterState& filters, std::string_view dir,
                        std::string_view pattern) {
    // A refusal given for Dir1 also covers Dir2, so the question is not repeated within a pair.
    if (filters.OnAgedDrive != 1 || filters.AgedDeletionsRefused)
        return;
    int files = 0;
    int aged = 0;
    SearchRec rec;
    FindFirst(pattern, kFileMask, rec);
    while (DosError() == DOS_OK) {
        // Counts every file found, including those the filters reject, so the share refers to the
        // whole directory.
        ++files;
        if (JudgeFile(options, filters, rec.Name, rec).OfferAged)
            ++aged;
        FindNext(rec);
    }
    // The loop ends only on a DOS error, normally that no more files exist, so it is cleared here.
    SetDosError(DOS_OK);
    if (!IsMassDeletion(aged, files))
        return;
    const std::string text = "Deleting The Files Older Than " + options.ExclDaysString +
                             " Days Would Remove " + Share(aged, files, dir) + ".  " + kChoice;
    if (!Ask(text))
        filters.AgedDeletionsRefused = 1;
}
