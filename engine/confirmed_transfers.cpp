// The confirmed phases of a pair run: one dialog per file until the user says OK To All.
#include "engine/describe_file.h"
#include "engine/mass_deletion.h"
#include "engine/pair_run.h"
#include "engine/pair_run_steps.h"
#include "engine/run_view.h"
#include "engine/synq_context.h"
#include "fileops/backup.h"
#include "fileops/run_outcome.h"
#include "fileops/transfer.h"

#include <vector>

namespace {

// ReverseTransfer also copies from Dir 1 to Dir 2, but it visits the Dir 2 table and has its own
// dialog.
enum class LoopKind { Transfer, ReverseTransfer, Delete };
// EndPair drops the remaining loops of this pair. A cancel does not use it: it returns Go and
// stops the loops through AbortPair.
enum class Flow { Go, EndPair };

// One of the four loops: the entries it visits, its dialog and the direction of its copies.
struct ConfirmLoop {
    PairSide side; // the table visited
    ActionCode code;
    LoopKind kind;
    PairSide source; // the side copied from (transfers)
};

// Copies and deletions each have their own OK To All code, and ConfirmAndAct skips the dialog only
// for the code of the current kind.
int OkToAllOf(LoopKind kind) {
    return kind == LoopKind::Delete ? ConfirmOkToAllDeletes : ConfirmOkToAll;
}

// The descriptions, as the unattended phase makes them.
void Describe(SynqContext& program, const ConfirmLoop& loop) {
    PairState& pair = program.pair;
    if (loop.kind == LoopKind::Delete) {
        // Only the Dir 2 file is involved in a deletion, so InfoA is left as it was.
        DescribeFile(pair, program.intl, pair.Dir2File, InfoSlot::B);
    } else if (loop.kind == LoopKind::ReverseTransfer) {
        DescribeFile(pair, program.intl, pair.Dir1File, InfoSlot::A);
        DescribeFile(pair, program.intl, pair.Dir2File, InfoSlot::B);
    } else {
        DescribeForTransfer(pair, program.intl, loop.code, loop.source);
    }
}

int Ask(SynqContext& program, const ConfirmLoop& loop) {
    const PairState& pair = program.pair;
    RunView& view = program.View();
    switch (loop.kind) {
    case LoopKind::Delete:
        return view.ConfirmDelete(pair.Dir2File, pair.InfoB);
    case LoopKind::ReverseTransfer:
        return view.ConfirmReverseTransfer(pair.Dir1File, pair.InfoA, pair.Dir2File, pair.InfoB);
    case LoopKind::Transfer:
        break;
    }
    // The dialog takes the source file first and the target second, so the two files and their
    // descriptions change places with the direction.
    if (loop.source == PairSide::Dir1)
        return view.ConfirmTransfer(pair.Dir1File, pair.InfoA, pair.Dir2File, pair.InfoB);
    return view.ConfirmTransfer(pair.Dir2File, pair.InfoB, pair.Dir1File, pair.InfoA);
}

// Shows the paths and descriptions already in the pair, so Describe must have run for this entry.
void ShowStatus(SynqContext& program, const ConfirmLoop& loop) {
    if (loop.kind == LoopKind::Delete) {
        program.View().SetStatusText(StatusSource, program.pair.Dir2File);
        program.View().SetStatusText(StatusSourceInfo, program.pair.InfoB);
    } else {
        ShowTransferStatus(program.View(), program.pair, loop.source);
    }
}

void CarryOut(SynqContext& program, const ConfirmLoop& loop) {
    PairState& pair = program.pair;
    if (loop.kind == LoopKind::Delete) {
        DescribeFile(pair, program.intl, pair.Dir2File, InfoSlot::B);
        DeleteCleanUpFile(program, pair.Dir2File);
        // Looks for the file again after the deletion and shows an error if it can still be
        // opened.
        ReportFileNotErased(pair.Dir2File);
    } else if (loop.source == PairSide::Dir1) {
        TransferFile(program, pair.Dir1File, pair.Dir2File);
    } else {
        TransferFile(program, pair.Dir2File, pair.Dir1File);
    }
}

// The file the loop's action would overwrite or erase.
const std::string& TargetOf(const PairState& pair, const ConfirmLoop& loop) {
    // ReverseTransfer falls through to Dir 2 with the deletions, because its copies also land
    // there.
    if (loop.kind == LoopKind::Transfer && loop.source == PairSide::Dir2)
        return pair.Dir1File;
    return pair.Dir2File;
}

// What the loop's action would touch, for the run's record.
std::string Subject(const PairState& pair, const ConfirmLoop& loop) {
    if (loop.kind == LoopKind::Delete)
        return pair.Dir2File;
    if (loop.source == PairSide::Dir2 && loop.kind == LoopKind::Transfer)
        return PathPair(pair.Dir2File, pair.Dir1File);
    return PathPair(pair.Dir1File, pair.Dir2File);
}

// The confirmation step for the entry whose paths are built.
Flow ConfirmAndAct(SynqContext& program, const ConfirmLoop& loop) {
    PairState& pair = program.pair;
    const int okToAll = OkToAllOf(loop.kind);
    // ConfirmResult outlives the entry. Once it holds this kind's OK To All, later entries skip
    // the dialog; any other answer is replaced by a new question for the next file.
    if (pair.ConfirmResult != okToAll)
        pair.ConfirmResult = static_cast<std::int16_t>(Ask(program, loop));

    const int result = pair.ConfirmResult;
    if (result == ConfirmNextDirectory) {
        NoteLeftAsItWas(program, Subject(pair, loop), "Next Directory");
        // Leaves before anything is copied or erased; RunConfirmedTransfers then breaks out of its
        // loops and closes the status window.
        return Flow::EndPair;
    }
    if (result == ConfirmOk) {
        if (loop.kind != LoopKind::Delete)
            program.View().PumpMessages();
        // A single OK acts on this file without opening the status window.
        CarryOut(program, loop);
    } else if (result == ConfirmDeletePair && loop.kind == LoopKind::Transfer) {
        program.View().PumpMessages();
        // Delete Pair counts only in a Transfer loop. In the other kinds the same answer leaves
        // the file alone and is recorded as such below.
        DeletePairFiles(program, pair.Dir1File, pair.Dir2File);
    } else if (result == ConfirmCancel) {
        // AbortPair ends the entry loop in RunLoop and then the loop over the loops. Control still
        // reaches the end of this function, but nothing is carried out for this file.
        program.run.AbortPair = 1;
        program.run.CancelRun = 1;
    } else if (result == okToAll && pair.StatusPending == 1) {
        program.View().PumpMessages();
        // Clearing the flag opens the window once, at the first file after OK To All, and not
        // again for each following file.
        pair.StatusPending = 0;
        if (loop.kind == LoopKind::Delete) {
            program.View().OpenDeleteStatus();
        } else {
            program.View().OpenTransferStatus();
        }
    }
    // A separate test, not another else branch, because the first OK To All file has just gone
    // through the branch that opens the window and must still be processed here.
    if (result == okToAll) {
        ShowStatus(program, loop);
        CarryOut(program, loop);
    } else if (result != ConfirmOk && result != ConfirmCancel &&
               !(result == ConfirmDeletePair && loop.kind == LoopKind::Transfer)) {
        // Reached by the answers that neither acted nor cancelled, so a skipped file still appears
        // in the run's record.
        NoteLeftAsItWas(program, Subject(pair, loop), "Next File");
    }
    DrainAfterFile();
    return Flow::Go;
}

Flow RunLoop(SynqContext& program, const ConfirmLoop& loop) {
    PairState& pair = program.pair;
    const FileTable& table = loop.side == PairSide::Dir1 ? pair.Files1 : pair.Files2;
    bool firstDeletion = true;
    for (int i = 0; i < table.Count && program.run.AbortPair == 0; ++i) {
        if (table.Actions[i] != loop.code)
            continue;
        BuildPairPaths(pair, table.Names[i]);
        // An OK To All given for copies does not reach the deletions.
        if (loop.kind == LoopKind::Delete && firstDeletion &&
            pair.ConfirmResult == ConfirmOkToAll) {
            // The copy window is closed and StatusPending set again so that a later OK To All for
            // deletions opens the delete window. Example: after OK To All on the copies, the first
            // deletion asks again.
            program.View().CloseStatus();
            pair.StatusPending = 1;
            pair.ConfirmResult = 1;
        }
        // Nothing is asked about a file the pair leaves as it is.
        if (!MayOverwrite(pair, TargetOf(pair, loop)))
            continue;
        // A CleanUp that would empty Dir 2 (an empty or missing Dir 1) is asked about first.
        if (loop.kind == LoopKind::Delete && firstDeletion && !ConfirmCleanUpDeletions(program))
            return Flow::Go;
        // Cleared only when an entry gets this far. Files skipped by MayOverwrite leave it set, so
        // the CleanUp question waits for the first file that would really be deleted and is put
        // once per loop.
        firstDeletion = false;
        // Must precede ConfirmAndAct, whose dialog and status window show these descriptions.
        Describe(program, loop);
        if (ConfirmAndAct(program, loop) == Flow::EndPair)
            return Flow::EndPair;
    }
    return Flow::Go;
}

} // namespace

void RunConfirmedTransfers(SynqContext& program) {
    const OptionSet& options = program.options;
    // Each pair starts without an earlier pair's answer and with its status window still to be
    // opened.
    program.pair.ConfirmResult = 1;
    program.pair.StatusPending = 1;

    std::vector<ConfirmLoop> loops;
    loops.push_back({PairSide::Dir1, CopySource, LoopKind::Transfer, PairSide::Dir1});
    if (options.CleanUp) {
        // Under CleanUp, Dir 1 is the master: an entry marked in the Dir 2 table is overwritten
        // from Dir 1 instead of being copied back.
        loops.push_back({PairSide::Dir2, CopySource, LoopKind::ReverseTransfer, PairSide::Dir1});
    } else {
        loops.push_back({PairSide::Dir2, CopySource, LoopKind::Transfer, PairSide::Dir2});
    }
    if (options.Add1To2 || options.AddBothWays || options.CleanUp) {
        loops.push_back({PairSide::Dir1, Unmatched, LoopKind::Transfer, PairSide::Dir1});
    }
    if (options.AddBothWays) {
        loops.push_back({PairSide::Dir2, Unmatched, LoopKind::Transfer, PairSide::Dir2});
    } else if (options.CleanUp) {
        // Deletions come last, after the copies. If AddBothWays is set together with CleanUp, the
        // branch above wins and unmatched Dir 2 files are copied rather than deleted.
        loops.push_back({PairSide::Dir2, Unmatched, LoopKind::Delete, PairSide::Dir2});
    }

    for (const ConfirmLoop& loop : loops) {
        if (program.run.AbortPair)
            break;
        if (RunLoop(program, loop) == Flow::EndPair)
            break;
    }
    // Reached from each way out of the loops, including Cancel and Next Directory, so no status
    // window outlasts the pair.
    program.View().CloseStatus();
}
