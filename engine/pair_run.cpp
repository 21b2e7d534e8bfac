/*
 * Runs one pair of directories from reservation to recorded outcome. RunPair resets the pair's
 * state, takes the folder locks, loads options and tables, then hands over to PlanAndCarryOut,
 * which matches, checks space, backs up and transfers. The steps share their results through
 * program.pair, and AbortPair is how one step keeps later ones from running. The backups must be
 * finished before a transfer can replace a file.
 */
#include "engine/pair_run.h"

#include "common/dos_names.h"
#include "engine/file_tables.h"
#include "engine/left_out.h"
#include "engine/pair_matching.h"
#include "engine/pair_run_steps.h"
#include "engine/run_text.h"
#include "engine/synq_context.h"
#include "fileops/backup.h"
#include "fileops/run_outcome.h"
#include "platform/dos/folder_lock.h"
#include "platform/dos/volume.h"
#include "platform/user/message_box.h"
#include "settings/debug_alert.h"
#include "settings/option_files.h"

namespace {

// Each code takes at least two columns, so the codes 1 and 12 would read " 1, 12".
std::string ActionCodesText(const FileTable& table) {
    std::string text;
    for (int i = 0; i < table.Count; ++i) {
        if (i > 0)
            text += ", ";
        text += RightAligned(table.Actions[i], 2);
    }
    return text;
}

void ShowMatchingDebug(SynqContext& program) {
    DebugAlert(program, "GenerateFileIndices Completed", "Debug Info");
    if (program.pair.Files1.Count > 0) {
        DebugAlert(program, ActionCodesText(program.pair.Files1), "CreateBackup1");
    }
    if (program.pair.Files2.Count > 0) {
        DebugAlert(program, ActionCodesText(program.pair.Files2), "CreateBackup2");
    }
}

// A walk calls RunPair once for each directory, and the matching adds to these totals, so without
// the reset the bytes of the last pair would be counted again.
void ZeroTotals(PairState& pair) {
    pair.NetGrowth1 = pair.NetGrowth2 = 0;
    pair.Replaced1 = pair.Replaced2 = 0;
    pair.NewBytes1 = pair.NewBytes2 = 0;
    pair.CopyBytesPlanned = pair.CopyBytesDone = 0;
}

std::int64_t BytesOf(const FileTable& table, ActionCode code) {
    std::int64_t bytes = 0;
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == code)
            bytes += table.Sizes[i];
    }
    return bytes;
}

// What the pair's copies are to carry: the newer sides and the new files of the mode.
void PlanCopyBytes(PairState& pair, const OptionSet& options) {
    pair.CopyBytesPlanned = BytesOf(pair.Files1, CopySource) + BytesOf(pair.Files2, CopySource);
    // With 500 bytes of newer files, NewBytes1 of 50 and NewBytes2 of 70, Add1To2 plans 550 and
    // AddBothWays 620, since AddBothWays passes both tests.
    if (options.Add1To2 || options.AddBothWays || options.CleanUp)
        pair.CopyBytesPlanned += pair.NewBytes1;
    if (options.AddBothWays)
        pair.CopyBytesPlanned += pair.NewBytes2;
}

// Step 7: every target is backed up before anything is copied; it keeps its own name.
void MakeBackups(SynqContext& program) {
    PairState& pair = program.pair;
    program.View().OpenBackupStatus();
    for (int i = 0; i < pair.Files1.Count; ++i) {
        // Entries still Unmatched are passed over: they have no partner that a copy would replace.
        if (pair.Files1.Actions[i] != CopyTarget)
            continue;
        pair.Dir1File = DirPlusName(pair.Dir1Path, pair.Files1.Names[i]);
        BackUpFile(program, pair.Dir1File);
    }
    for (int i = 0; i < pair.Files2.Count; ++i) {
        if (pair.Files2.Actions[i] != CopyTarget)
            continue;
        pair.Dir2File = DirPlusName(pair.Dir2Path, pair.Files2.Names[i]);
        BackUpFile(program, pair.Dir2File);
    }
    program.View().CloseStatus();
}

// Steps 3 to 9; every return leads to the release of the tables.
void PlanAndCarryOut(SynqContext& program) {
    PairState& pair = program.pair;
    const OptionSet& options = program.options;
    ZeroTotals(pair);
    pair.NothingToDo = 1;
    if (program.run.AbortPair)
        return;

    if (pair.Files1.Count > 0 || pair.Files2.Count > 0) {
        GenerateFileIndices(program);
        program.View().PumpMessages();
        ShowMatchingDebug(program);
    }
    // Still 1 when both tables are empty, or when each file has a partner and each pair is in step
    // or bypassed. AbortPair then keeps the backups and transfers from running, though the space
    // check still comes first.
    if (pair.NothingToDo) {
        DebugAlert(program,
                   "Under current option set, no files need updating between " + pair.Dir1Path +
                       " and " + pair.Dir2Path,
                   "Synq Status");
        program.run.AbortPair = 1;
    }
    if (!CheckFreeSpace(program))
        return;
    PlanCopyBytes(pair, options);
    // The nothing-to-do case above does not return, so AbortPair has to be tested here as well. A
    // CleanUp makes no backups.
    if (options.CreateBackup && program.run.AbortPair == 0 && !options.CleanUp) {
        MakeBackups(program);
    }
    if (program.run.AbortPair)
        return;
    // A CleanUp goes through the confirmed phases even when ConfirmEveryFile is off.
    if (!options.ConfirmEveryFile && !options.CleanUp) {
        RunUnattendedTransfers(program);
    } else {
        RunConfirmedTransfers(program);
    }
}

// Another copy of the program at work in either directory (a nightly job, the user's own window)
// would see its fresh backups and copies taken for old ones; the pair is left to it.
bool HoldPairDirectories(SynqContext& program, FolderLocks& locks) {
    std::string which;
    const auto outcome = locks.Take({program.pair.Dir1Path, program.pair.Dir2Path}, which);
    if (outcome == FolderLocks::Outcome::Taken)
        return true;
    const std::string text =
        outcome == FolderLocks::Outcome::Held
            ? "Directory " + which +
                  " Is Being Synqed By Another Copy Of SynqR - This Directory Pair Was Left As "
                  "It Is"
            : "Directory " + which +
                  " Cannot Be Reserved For This Synq - This Directory Pair Was Left As It Is";
    MessageBox(nullptr, text, "Directory In Use", MB_OK | MB_ICONEXCLAMATION);
    NoteFailed(program, which, "in use by another run");
    program.run.AbortPair = 1;
    return false;
}

} // namespace

void RunPair(SynqContext& program) {
    PairState& pair = program.pair;
    pair.Need1 = pair.Need2 = 0;
    pair.BackupPaths.clear();
    pair.BackedUpFiles.clear();
    pair.NotBackedUp.clear();
    pair.TooLongPaths.clear();
    // Cleared for each pair so that an abort of the last one does not stop this one. CancelRun and
    // StopBatch are left alone because the walk reads them after RunPair returns.
    program.run.AbortPair = 0;
    BeginPairOutcome(program);
    // Declared here and not in HoldPairDirectories, so that the object lasts through the transfers
    // until RunPair returns.
    FolderLocks locks;
    const FolderHolds holds;
    if (!HoldPairDirectories(program, locks)) {
        // No table is loaded yet, so only the outcome begun above has to be ended.
        EndPairOutcome(program);
        return;
    }
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    DebugAlert(program, RightAligned(program.options.NumExtensions, 3), "NumExtensions");
    pair.InfoA.clear();
    pair.InfoB.clear();

    DebugAlert(program, "LoadFileArrays Starting", "Debug Info");
    ReleaseFileTables(pair);
    LoadFileArrays(program);
    DebugAlert(program, "LoadFileArrays Completed", "Debug Info");
    if (program.run.AbortPair == 0)
        ReportLeftOut(pair, program.flags);

    // After an aborted load this only resets the totals and NothingToDo and returns, so the
    // release and EndPairOutcome below are still reached.
    PlanAndCarryOut(program);
    ReleaseFileTables(pair);
    EndPairOutcome(program);
}
