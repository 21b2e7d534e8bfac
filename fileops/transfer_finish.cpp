/*
 * Carries a transfer from its copy to its end: the wait state around it, the outcome of putting a
 * staged copy in place, the target's attributes and the run's record. NotePlaced has to run before
 * FinishTransfer, which chooses between settling and restoring attributes by the state it finds.
 * Both work on the one PendingTransfer that the copy filled in.
 */
#include "fileops/transfer_finish.h"

#include "fileops/backup.h"
#include "fileops/file_context.h"
#include "fileops/run_outcome.h"
#include "fileops/transfer_messages.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/user/version.h"

namespace {

constexpr WORD kArchiveOnly = 0x20;

// A refused attribute only warns; the copy still counts as made. The error is cleared first so
// that it is not pending while the message is up.
void SetAttributesOrWarn(RunState& run, std::string_view target, WORD attr) {
    if (SetFAttr(target, attr) != DOS_OK) {
        SetDosError(DOS_OK);
        ReportReadOnlyWarning(run, target);
    }
}

// With the override on, a source of 0x21 gives a target of 0x21. With it off, an existing target
// that was 0x22 gets 0x22 back, and a new one gets 0x20.
void SettleAttributes(FileContext& program, std::string_view target, const TransferState& state) {
    if (program.options.OverwriteReadOnly) {
        SetAttributesOrWarn(program.run, target, state.SourceAttr);
    } else if (state.StagedArchiveOnly) {
        // The copy already holds archive alone, what the target is to hold.
    } else if (state.TargetExisted) {
        // The copy is whole; its attributes follow where the volume lets them.
        (void)SetFAttr(target, state.TargetAttr);
    } else {
        (void)SetFAttr(target, kArchiveOnly);
    }
    // Clears what the ignored SetFAttr results above may have left pending.
    SetDosError(DOS_OK);
}

// The run's record of one transfer: a copy, a refusal that leaves the target as it was, or a
// failure with its reason.
void NoteTransfer(FileContext& program, std::string_view source, std::string_view target,
                  const TransferState& state) {
    const std::string files = PathPair(source, target);
    if (state.Copied()) {
        NoteCopied(program, source, target, state.TargetExisted ? "Newer" : "New");
    } else if (state.LongNamesDiffer || state.LongNameRefused) {
        NoteLeftAsItWas(program, files, "The Long Names Differ");
    } else if (state.WriteFailed && state.TargetExisted && (state.TargetAttr & faReadOnly) != 0) {
        // Tested before the plain write failure, so a read-only target ends the run with 1 (left
        // as it was) and not 2 (failed).
        NoteLeftAsItWas(program, files, "The Target Is Read-Only");
    } else if (state.ReadFailed) {
        NoteFailed(program, files, "Cannot Open The Source For Reading");
    } else if (state.WriteFailed) {
        NoteFailed(program, files, "Cannot Open The Target For Writing");
    } else if (state.CopyFailed) {
        NoteFailed(program, files, "The Copy Could Not Be Completed");
    } else {
        // Reached when the file was not copied and none of the flags above is set.
        NoteLeftAsItWas(program, files, "No Way To Copy It");
    }
}

} // namespace

TransferScope::TransferScope(FileContext& program) : program_(program) {
    // Critical disk errors then come back as failed calls instead of stopping the run in a system
    // box.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    if (program.options.ConfirmEveryFile == 1) {
        previous_ = SetCursor(wait);
        // Tells the destructor that previous_ holds a cursor to put back.
        shown_ = true;
        program.run.Busy = 1;
    }
}

TransferScope::~TransferScope() {
    if (shown_) {
        SetCursor(previous_);
    }
    program_.run.Busy = 0;
    SetErrorMode(0);
}

void NotePlaced(RunState& run, PendingTransfer& transfer, int err) {
    // The staged copy is finished with either way; err was taken by the caller before this reset.
    transfer.State.Staged.reset();
    SetDosError(DOS_OK);
    if (err != DOS_OK) {
        // Carries the failure into FinishTransfer's record.
        transfer.State.CopyFailed = true;
        ReportCannotExecuteCopy(run, transfer.Source, transfer.Target);
    }
}

void FinishTransfer(FileContext& program, PendingTransfer& transfer) {
    const TransferState& state = transfer.State;
    if (state.Copied()) {
        SettleAttributes(program, transfer.Target, state);
        // PrepareTransfer set the old target's attributes to 0, so the ones it had are known only
        // from TargetAttr.
        if (transfer.ClearedReadOnly)
            KeepBackupAttributes(program.pair, transfer.Target, state.TargetAttr);
    } else if (transfer.ClearedReadOnly) {
        // A copy that did not go through leaves the old target exactly as it was.
        (void)SetFAttr(transfer.Target, state.TargetAttr);
        SetDosError(DOS_OK);
    }
    NoteTransfer(program, transfer.Source, transfer.Target, state);
}
