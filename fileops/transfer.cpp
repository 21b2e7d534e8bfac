#include "fileops/transfer.h"

#include "fileops/copy_methods.h"
#include "fileops/file_context.h"
#include "fileops/long_names.h"
#include "fileops/readable_file.h"
#include "fileops/run_outcome.h"
#include "fileops/transfer_group.h"
#include "fileops/transfer_messages.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/dos/opened_file.h"
#include "platform/dos/resolution_hold.h"
#include "platform/dos/staged_write.h"

namespace {

enum class CopyMethod { Expanding, Block, LongName, None };

// Files compressed with the system's tool end in "_"; they are copied byte for byte.
bool IsUnderscoreName(std::string_view path) {
    return !path.empty() && path.back() == '_';
}

CopyMethod ChooseCopyMethod(std::string_view source, const TransferState& state) {
    bool underscore = IsUnderscoreName(source);
    if (!underscore &&
        (!state.SourceHasLongName || (state.TargetExisted && !state.LongNamesDiffer))) {
        return CopyMethod::Expanding;
    }
    if (underscore && !state.SourceHasLongName) {
        return CopyMethod::Block;
    }
    if (state.SourceHasLongName && !state.LongNamesDiffer) {
        return CopyMethod::LongName;
    }
    return CopyMethod::None;
}

// What the transfer would do, found without writing: a read-only target is refused as the
// copy would refuse it, with the same message and the answer it gets.
void PreviewTransfer(FileContext& program, std::string_view source, std::string_view target) {
    WORD attr = 0;
    const bool exists = CanOpenForReading(target);
    if (exists && !program.options.OverwriteReadOnly && GetFAttr(target, attr) == DOS_OK &&
        (attr & faReadOnly) != 0) {
        NoteLeftAsItWas(program, PathPair(source, target), "The Target Is Read-Only");
        ReportCannotOpenForWriting(program.run, target);
    } else {
        NoteCopied(program, source, target, exists ? "Newer" : "New");
    }
    SetDosError(DOS_OK);
}

// Gathers what the copy needs to know of both files, and clears a read-only target's
// attribute where the override allows.
void PrepareTransfer(FileContext& program, PendingTransfer& transfer) {
    TransferState& state = transfer.State;
    const std::string& source = transfer.Source;
    const std::string& target = transfer.Target;
    // The source's attributes are read by its open, where the copy takes them.
    OpenedFile found;
    // One open for reading and writing answers whether an existing target can be read and
    // replaced. Where it is refused (a read-only file, one the user may only read), the target
    // is opened for reading alone, and whether it may be written is asked before the copy.
    int opened = DosProbeOpen(target, OpenAccess::ReadWrite, found);
    state.TargetOpensForWriting = opened == DOS_OK;
    if (opened != DOS_OK && opened != DOS_FILE_NOT_FOUND)
        opened = DosProbeOpen(target, OpenAccess::Read, found);
    state.TargetMissing = opened == DOS_FILE_NOT_FOUND;
    const bool readable = opened == DOS_OK;
    SetDosError(DOS_OK);
    if (readable) {
        state.TargetExisted = true;
        // The target's attributes are the ones its open found just now.
        state.TargetAttr = found.Attr;
        if (LongNamesActive(program)) {
            CheckLongNames(program, source, target, state);
        }
        if (program.options.OverwriteReadOnly && !state.LongNamesDiffer) {
            if (SetFAttr(target, 0) == DOS_OK) {
                transfer.ClearedReadOnly = true;
            } else {
                ReportReadOnlyWarning(program.run, target);
            }
        }
    } else if (LongNamesActive(program)) {
        LongNameLookup sourceName = LookUpLongName(program, source);
        if (sourceName.HasLongName()) {
            state.SourceHasLongName = true;
            state.SourceLongName = sourceName.longName;
        }
    }
    SetDosError(DOS_OK);
}

void CopyWithMethod(FileContext& program, PendingTransfer& transfer) {
    TransferState& state = transfer.State;
    switch (ChooseCopyMethod(transfer.Source, state)) {
    case CopyMethod::Expanding:
        ExpandingCopy(program, transfer.Source, transfer.Target, state);
        break;
    case CopyMethod::Block:
        BlockCopy(program, transfer.Source, transfer.Target, state);
        break;
    case CopyMethod::LongName:
        // The copy of a long name opens its source elsewhere.
        if (GetFAttr(transfer.Source, state.SourceAttr) != DOS_OK)
            state.SourceAttr = 0;
        SetDosError(DOS_OK);
        LongNameCopy(program, transfer.Source, transfer.Target, state);
        break;
    case CopyMethod::None:
        break;
    }
}

void Transfer(FileContext& program, std::string_view source, std::string_view target,
              TransferGroup* group) {
    program.View().PumpMessages();
    if (program.flags.ListOnly) {
        PreviewTransfer(program, source, target);
        return;
    }
    PendingTransfer transfer;
    transfer.Source = std::string(source);
    transfer.Target = std::string(target);
    const TransferScope scope(program);
    // The source and target are resolved once for the whole transfer.
    const ResolutionHold hold;
    PrepareTransfer(program, transfer);
    CopyWithMethod(program, transfer);
    if (transfer.State.Staged) {
        // Only a file that replaces another waits for the group's flush; a new name waits
        // for nothing.
        if (group && transfer.State.Staged->Target == StagedTargetKind::ReplacesFile) {
            group->Add(std::move(transfer));
            return;
        }
        NotePlaced(program.run, transfer, DosPlaceStaged(*transfer.State.Staged));
    }
    // The run's record keeps the order of the plan.
    if (group)
        group->Place(program);
    FinishTransfer(program, transfer);
}

} // namespace

void TransferFile(FileContext& program, std::string_view source, std::string_view target) {
    Transfer(program, source, target, nullptr);
}

void TransferFile(FileContext& program, std::string_view source, std::string_view target,
                  TransferGroup& group) {
    Transfer(program, source, target, &group);
}
