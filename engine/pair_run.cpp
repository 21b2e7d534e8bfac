#include "engine/pair_run.h"

#include "common/dos_names.h"
#include "engine/describe_file.h"
#include "engine/file_filters.h"
#include "engine/file_tables.h"
#include "engine/left_out.h"
#include "engine/pair_matching.h"
#include "engine/pair_run_steps.h"
#include "engine/run_text.h"
#include "engine/run_view.h"
#include "engine/synq_context.h"
#include "fileops/backup.h"
#include "fileops/run_outcome.h"
#include "fileops/transfer.h"
#include "fileops/transfer_group.h"
#include "platform/dos/disk.h"
#include "platform/dos/folder_lock.h"
#include "platform/dos/volume.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "settings/debug_alert.h"
#include "settings/option_files.h"

#include <algorithm>
#include <vector>

namespace {

bool HasCode(const FileTable& table, ActionCode code) {
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == code)
            return true;
    }
    return false;
}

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
void PlanCopyBytes(SynqContext& program) {
    PairState& pair = program.pair;
    const OptionSet& options = program.options;
    pair.CopyBytesPlanned = BytesOf(pair.Files1, CopySource) + BytesOf(pair.Files2, CopySource);
    if (options.Add1To2 || options.AddBothWays || options.CleanUp)
        pair.CopyBytesPlanned += pair.NewBytes1;
    if (options.AddBothWays)
        pair.CopyBytesPlanned += pair.NewBytes2;
}

int DriveNumber(const std::string& path) {
    return path.empty() ? 0 : AsciiLower(path.substr(0, 1))[0] - 96;
}

// Each drive needs about 2 % more free space than the bytes planned for it.
bool Fits(std::int64_t freeBytes, std::int64_t need) {
    return static_cast<long double>(freeBytes) / 1000.0L >= static_cast<long double>(need) / 980.0L;
}

bool BackupsKept(const SynqContext& program) {
    return program.options.CreateBackup && !program.options.CleanUp;
}

// A file replaced in place is staged beside its old version, so for a moment a drive holds
// both: what one group of staged copies holds at its peak comes on top of the plan's growth.
// Under CleanUp Dir2's newer files are replaced too, one at a time.
std::int64_t StagingPeak(const SynqContext& program, const FileTable& table) {
    const bool dir2 = &table == &program.pair.Files2;
    std::vector<std::int64_t> replaced;
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == CopyTarget ||
            (dir2 && program.options.CleanUp && table.Actions[i] == CopySource))
            replaced.push_back(table.Sizes[i]);
    }
    if (program.options.CleanUp || program.options.ConfirmEveryFile)
        return replaced.empty() ? 0 : *std::max_element(replaced.begin(), replaced.end());
    return GroupStagingPeak(replaced);
}

// Step 6: false (and AbortPair) when a drive lacks room for this pair, staging counted.
bool CheckFreeSpace(SynqContext& program) {
    PairState& pair = program.pair;
    const OptionSet& options = program.options;
    pair.Need1 = pair.NetGrowth1;
    pair.Need2 = pair.NetGrowth2;
    if (options.CreateBackup) {
        pair.Need1 += pair.Replaced1;
        pair.Need2 += pair.Replaced2;
    }
    if (options.Add1To2)
        pair.Need2 += pair.NewBytes1;
    if (options.AddBothWays) {
        pair.Need1 += pair.NewBytes2;
        pair.Need2 += pair.NewBytes1;
    }
    // Without backups the old file is given back only once its successor is whole.
    if (!BackupsKept(program)) {
        pair.Need1 += StagingPeak(program, pair.Files1);
        pair.Need2 += StagingPeak(program, pair.Files2);
    }
    const bool fits1 = Fits(DiskFree(DriveNumber(pair.Dir1Path)), pair.Need1);
    const bool fits2 = Fits(DiskFree(DriveNumber(pair.Dir2Path)), pair.Need2);
    if (fits1 && fits2)
        return true;

    program.run.AbortPair = 1;
    NoteFailed(program, PathPair(pair.Dir1Path, pair.Dir2Path), "Insufficient Disk Space");
    const std::string& letterPath = fits1 ? pair.Dir2Path : pair.Dir1Path;
    const std::string& namedPath = fits1 ? pair.Dir1Path : pair.Dir2Path;
    const std::string text =
        "The " + AsciiUpper(letterPath.substr(0, 1)) +
        " Drive Has Insufficient Space For The File Operations Related To The " +
        AsciiUpper(namedPath) +
        " Directory.  This Directory Will Not Be Synqed.  Press OK To Continue With Other"
        " Directories Or Cancel To End This Synq.";
    if (MessageBox(nullptr, text, "Insufficient Disk Space", MB_OKCANCEL | MB_ICONEXCLAMATION) ==
        IDCANCEL) {
        program.run.StopBatch = 1;
    }
    return false;
}

// Step 7: every target is backed up before anything is copied; it keeps its own name.
void MakeBackups(SynqContext& program) {
    PairState& pair = program.pair;
    program.View().OpenBackupStatus();
    for (int i = 0; i < pair.Files1.Count; ++i) {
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

bool SomethingToTransfer(const SynqContext& program) {
    const PairState& pair = program.pair;
    const OptionSet& options = program.options;
    if (HasCode(pair.Files1, CopySource) || HasCode(pair.Files2, CopySource))
        return true;
    if ((options.Add1To2 || options.AddBothWays) && HasCode(pair.Files1, Unmatched))
        return true;
    return options.AddBothWays && HasCode(pair.Files2, Unmatched);
}

// One unattended loop over the entries of table with code, copying from source's side.
void TransferAll(SynqContext& program, const FileTable& table, ActionCode code, PairSide source,
                 TransferGroup& group) {
    PairState& pair = program.pair;
    for (int i = 0; i < table.Count && program.run.AbortPair == 0; ++i) {
        if (table.Actions[i] != code)
            continue;
        BuildPairPaths(pair, table.Names[i]);
        const std::string& sourceFile = source == PairSide::Dir1 ? pair.Dir1File : pair.Dir2File;
        const std::string& targetFile = source == PairSide::Dir1 ? pair.Dir2File : pair.Dir1File;
        if (!MayOverwrite(program, targetFile))
            continue;
        DescribeForTransfer(program, code, source);
        ShowTransferStatus(program, source);
        TransferFile(program, sourceFile, targetFile, group);
        if (group.Full())
            group.Place(program);
        DrainAfterFile();
    }
}

// Step 8: the plan carried out behind one status dialog.
void RunUnattendedTransfers(SynqContext& program) {
    PairState& pair = program.pair;
    const OptionSet& options = program.options;
    if (!SomethingToTransfer(program)) {
        program.run.AbortPair = 1;
        return;
    }
    program.View().OpenTransferStatus();
    // A Cancel keeps the copies complete by then: the group is placed on every way out.
    TransferGroup group;
    TransferAll(program, pair.Files1, CopySource, PairSide::Dir1, group);
    TransferAll(program, pair.Files2, CopySource, PairSide::Dir2, group);
    if (options.Add1To2 || options.AddBothWays) {
        TransferAll(program, pair.Files1, Unmatched, PairSide::Dir1, group);
    }
    if (options.AddBothWays)
        TransferAll(program, pair.Files2, Unmatched, PairSide::Dir2, group);
    group.Place(program);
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
    if (pair.NothingToDo) {
        DebugAlert(program,
                   "Under current option set, no files need updating between " + pair.Dir1Path +
                       " and " + pair.Dir2Path,
                   "Synq Status");
        program.run.AbortPair = 1;
    }
    if (!CheckFreeSpace(program))
        return;
    PlanCopyBytes(program);
    if (options.CreateBackup && program.run.AbortPair == 0 && !options.CleanUp) {
        MakeBackups(program);
    }
    if (program.run.AbortPair)
        return;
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

void BuildPairPaths(PairState& pair, const std::string& name) {
    pair.Dir1File = DirPlusName(pair.Dir1Path, name);
    pair.Dir2File = DirPlusName(pair.Dir2Path, name);
}

void DescribeForTransfer(SynqContext& program, ActionCode code, PairSide source) {
    PairState& pair = program.pair;
    if (code == Unmatched) {
        const std::string& file = source == PairSide::Dir1 ? pair.Dir1File : pair.Dir2File;
        DescribeFile(pair, program.intl, file, InfoSlot::A);
        DescribeFile(pair, program.intl, file, InfoSlot::B);
    } else {
        // A backup leaves the target under its own name, so it is described as it is.
        DescribeFile(pair, program.intl, pair.Dir1File, InfoSlot::A);
        DescribeFile(pair, program.intl, pair.Dir2File, InfoSlot::B);
    }
}

void ShowTransferStatus(SynqContext& program, PairSide source) {
    const PairState& pair = program.pair;
    const bool fromDir1 = source == PairSide::Dir1;
    program.View().SetStatusText(StatusSource, fromDir1 ? pair.Dir1File : pair.Dir2File);
    program.View().SetStatusText(StatusSourceInfo, fromDir1 ? pair.InfoA : pair.InfoB);
    program.View().SetStatusText(StatusTarget, fromDir1 ? pair.Dir2File : pair.Dir1File);
    program.View().SetStatusText(StatusTargetInfo, fromDir1 ? pair.InfoB : pair.InfoA);
}

void RunPair(SynqContext& program) {
    PairState& pair = program.pair;
    pair.Need1 = pair.Need2 = 0;
    pair.BackupPaths.clear();
    pair.BackedUpFiles.clear();
    pair.NotBackedUp.clear();
    pair.TooLongPaths.clear();
    program.run.AbortPair = 0;
    BeginPairOutcome(program);
    FolderLocks locks;
    const FolderHolds holds;
    if (!HoldPairDirectories(program, locks)) {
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

    PlanAndCarryOut(program);
    ReleaseFileTables(pair);
    EndPairOutcome(program);
}

void DrainAfterFile() {
    MSG msg;
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The request to quit is kept for the next pump, which acts on it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}
