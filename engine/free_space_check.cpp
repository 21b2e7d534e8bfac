// Whether both drives of a pair have room for what its plan writes, the staging of the
// files it replaces counted.
#include "engine/pair_run_steps.h"
#include "engine/synq_context.h"
#include "fileops/run_outcome.h"
#include "fileops/transfer_group.h"
#include "platform/ascii_case.h"
#include "platform/dos/disk.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <vector>

namespace {

int DriveNumber(const std::string& path) {
    return path.empty() ? 0 : AsciiLower(path.substr(0, 1))[0] - 96;
}

// Each drive needs about 2 % more free space than the bytes planned for it.
bool Fits(std::int64_t freeBytes, std::int64_t need) {
    return static_cast<long double>(freeBytes) / 1000.0L >= static_cast<long double>(need) / 980.0L;
}

bool BackupsKept(const OptionSet& options) {
    return options.CreateBackup && !options.CleanUp;
}

// A file replaced in place is staged beside its old version, so for a moment a drive holds
// both: what the groups of staged copies hold at their peak comes on top of the plan's growth.
// Under CleanUp Dir2's newer files are replaced too, one at a time.
std::int64_t StagingPeak(const OptionSet& options, const FileTable& table, PairSide side) {
    const bool dir2 = side == PairSide::Dir2;
    std::vector<std::int64_t> replaced;
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == CopyTarget ||
            (dir2 && options.CleanUp && table.Actions[i] == CopySource))
            replaced.push_back(table.Sizes[i]);
    }
    if (options.CleanUp || options.ConfirmEveryFile)
        return replaced.empty() ? 0 : *std::max_element(replaced.begin(), replaced.end());
    return GroupStagingPeak(replaced);
}

} // namespace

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
    // Without backups the old file is given back only once its successor is whole. Where the
    // volume has no second names the backups are copies, made before any copy, and each old
    // file stays beside its backup until its group is placed.
    const int drive1 = DriveNumber(pair.Dir1Path);
    const int drive2 = DriveNumber(pair.Dir2Path);
    if (!BackupsKept(options) || !DiskHasHardLinks(drive1))
        pair.Need1 += StagingPeak(options, pair.Files1, PairSide::Dir1);
    if (!BackupsKept(options) || !DiskHasHardLinks(drive2))
        pair.Need2 += StagingPeak(options, pair.Files2, PairSide::Dir2);
    bool fits1 = Fits(DiskFree(drive1), pair.Need1);
    bool fits2 = Fits(DiskFree(drive2), pair.Need2);
    // Room the last pair's copies are still giving back is counted once it is back.
    if (!(fits1 && fits2) && AwaitRoomOfReplacedFiles()) {
        fits1 = Fits(DiskFree(drive1), pair.Need1);
        fits2 = Fits(DiskFree(drive2), pair.Need2);
    }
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
