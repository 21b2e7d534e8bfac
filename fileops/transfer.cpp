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

#include <optional>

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

// What the target's probe found: 0 or the DOS error of its open, and the file where it opened.
struct TargetProbe {
    int Result = DOS_FILE_NOT_FOUND;
    bool ForWriting = false;
    OpenedFile Found;
};

// One open for reading and writing answers whether an existing target can be read and
// replaced. Where it is refused (a read-only file, one the user may only read), the target is
// opened for reading alone, and whether it may be written is asked before the copy.
TargetProbe ProbeTarget(std::string_view target) {
    TargetProbe probe;
    probe.Result = DosProbeOpen(target, OpenAccess::ReadWrite, probe.Found);
    probe.ForWriting = probe.Result == DOS_OK;
    if (probe.Result != DOS_OK && probe.Result != DOS_FILE_NOT_FOUND)
        probe.Result = DosProbeOpen(target, OpenAccess::Read, probe.Found);
    SetDosError(DOS_OK);
    return probe;
}

// The opens a transfer starts with, made before it is shown so that it is shown as they found
// the files. The source is opened ahead only where the copy opens it plainly; a handle not taken
// over by the copy is closed.
struct FirstOpens {
    std::optional<TargetProbe> Target;
    OpenSource Source;

    FirstOpens() = default;
    FirstOpens(const FirstOpens&) = delete;
    FirstOpens& operator=(const FirstOpens&) = delete;
    ~FirstOpens() {
        if (Source.Handle != kNoHandle) {
            (void)DosClose(Source.Handle);
            SetDosError(DOS_OK);
        }
    }
};

// Gathers what the copy needs to know of both files, and clears a read-only target's
// attribute where the override allows.
void PrepareTransfer(FileContext& program, PendingTransfer& transfer, const TargetProbe& probe) {
    TransferState& state = transfer.State;
    const std::string& source = transfer.Source;
    const std::string& target = transfer.Target;
    // The source's attributes are read by its open, where the copy takes them.
    const OpenedFile& found = probe.Found;
    state.TargetOpensForWriting = probe.ForWriting;
    state.TargetMissing = probe.Result == DOS_FILE_NOT_FOUND;
    const bool readable = probe.Result == DOS_OK;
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

void CopyWithMethod(FileContext& program, PendingTransfer& transfer, OpenSource& opened) {
    TransferState& state = transfer.State;
    switch (ChooseCopyMethod(transfer.Source, state)) {
    case CopyMethod::Expanding:
        ExpandingCopy(program, transfer.Source, transfer.Target, state, &opened);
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

// Opens the files ahead of the transfer and tells opened what they found. Nothing is opened
// for a preview, nor where the copy may open its source in a way of its own (a long name, an
// underscore name), nor where the opens fail: those files are looked at apart.
void OpenFirst(FileContext& program, std::string_view source, std::string_view target,
               FirstOpens& first, const TransferOpened& opened) {
    if (CopiedPlainly(program, source)) {
        first.Target = ProbeTarget(target);
        if (DosOpenLooking(source, OpenAccess::Read, first.Source.Handle, first.Source.Found) !=
            DOS_OK)
            first.Source.Handle = kNoHandle;
        SetDosError(DOS_OK);
    }
    const bool targetOpened = first.Target && first.Target->Result == DOS_OK;
    opened(first.Source.Handle != kNoHandle ? &first.Source.Found : nullptr,
           targetOpened ? &first.Target->Found : nullptr);
}

void Transfer(FileContext& program, std::string_view source, std::string_view target,
              TransferGroup* group, const TransferOpened* opened, AheadCopy ahead = {}) {
    // The source and target are resolved once for the whole transfer.
    const ResolutionHold hold;
    FirstOpens first;
    first.Source.Ahead = std::move(ahead);
    if (opened)
        OpenFirst(program, source, target, first, *opened);
    program.View().PumpMessages();
    if (program.flags.ListOnly) {
        PreviewTransfer(program, source, target);
        return;
    }
    PendingTransfer transfer;
    transfer.Source = std::string(source);
    transfer.Target = std::string(target);
    const TransferScope scope(program);
    PrepareTransfer(program, transfer, first.Target ? *first.Target : ProbeTarget(target));
    CopyWithMethod(program, transfer, first.Source);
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
    Transfer(program, source, target, nullptr, nullptr);
}

void TransferFile(FileContext& program, std::string_view source, std::string_view target,
                  TransferGroup& group, const TransferOpened& opened, AheadCopy ahead) {
    Transfer(program, source, target, &group, &opened, std::move(ahead));
}

bool CopiedPlainly(const FileContext& program, std::string_view source) {
    // Without long names, the method follows from the source's name alone.
    return !program.flags.ListOnly && !LongNamesActive(program) &&
           ChooseCopyMethod(source, TransferState{}) == CopyMethod::Expanding;
}
