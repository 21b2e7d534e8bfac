#include "fileops/transfer.h"

#include "fileops/backup.h"
#include "fileops/copy_methods.h"
#include "fileops/file_context.h"
#include "fileops/long_names.h"
#include "fileops/readable_file.h"
#include "fileops/run_outcome.h"
#include "fileops/transfer_messages.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/user/cursor.h"
#include "platform/user/version.h"

namespace {

constexpr WORD kArchiveOnly = 0x20;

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

void SetAttributesOrWarn(FileContext& program, std::string_view target, WORD attr) {
    if (SetFAttr(target, attr) != DOS_OK) {
        SetDosError(DOS_OK);
        ReportReadOnlyWarning(program, target);
    }
}

void SettleAttributes(FileContext& program, std::string_view target, const TransferState& state) {
    if (program.options.OverwriteReadOnly) {
        SetAttributesOrWarn(program, target, state.SourceAttr);
    } else if (state.TargetExisted) {
        // The copy is whole; its attributes follow where the volume lets them.
        (void)SetFAttr(target, state.TargetAttr);
    } else {
        (void)SetFAttr(target, kArchiveOnly);
    }
    SetDosError(DOS_OK);
}

// The error mode, the wait pointer and Busy of one transfer, put back on every way out.
class TransferScope {
public:
    explicit TransferScope(FileContext& program) : program_(program) {
        SetErrorMode(SEM_FAILCRITICALERRORS);
        HCURSOR wait = LoadCursor(0, IDC_WAIT);
        if (program.options.ConfirmEveryFile == 1) {
            previous_ = SetCursor(wait);
            shown_ = true;
            program.run.Busy = 1;
        }
    }
    ~TransferScope() {
        if (shown_) {
            SetCursor(previous_);
        }
        program_.run.Busy = 0;
        SetErrorMode(0);
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    FileContext& program_;
    HCURSOR previous_ = nullptr;
    bool shown_ = false;
};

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
        NoteLeftAsItWas(program, files, "The Target Is Read-Only");
    } else if (state.ReadFailed) {
        NoteFailed(program, files, "Cannot Open The Source For Reading");
    } else if (state.WriteFailed) {
        NoteFailed(program, files, "Cannot Open The Target For Writing");
    } else if (state.CopyFailed) {
        NoteFailed(program, files, "The Copy Could Not Be Completed");
    } else {
        NoteLeftAsItWas(program, files, "No Way To Copy It");
    }
}

// What the transfer would do, found without writing: a read-only target is refused as the
// copy would refuse it, with the same message and the answer it gets.
void PreviewTransfer(FileContext& program, std::string_view source, std::string_view target) {
    WORD attr = 0;
    const bool exists = CanOpenForReading(target);
    if (exists && !program.options.OverwriteReadOnly && GetFAttr(target, attr) == DOS_OK &&
        (attr & faReadOnly) != 0) {
        NoteLeftAsItWas(program, PathPair(source, target), "The Target Is Read-Only");
        ReportCannotOpenForWriting(program, target);
    } else {
        NoteCopied(program, source, target, exists ? "Newer" : "New");
    }
    SetDosError(DOS_OK);
}

} // namespace

void TransferFile(FileContext& program, std::string_view source, std::string_view target) {
    program.View().PumpMessages();
    if (program.flags.ListOnly) {
        PreviewTransfer(program, source, target);
        return;
    }
    TransferState state;
    TransferScope scope(program);

    if (GetFAttr(source, state.SourceAttr) != DOS_OK) {
        state.SourceAttr = 0;
    }
    bool clearedReadOnly = false;
    if (CanOpenForReading(target)) {
        state.TargetExisted = true;
        // The target opened for reading just now; its attributes are read with it.
        (void)GetFAttr(target, state.TargetAttr);
        if (LongNamesActive(program)) {
            CheckLongNames(program, source, target, state);
        }
        if (program.options.OverwriteReadOnly && !state.LongNamesDiffer) {
            if (SetFAttr(target, 0) == DOS_OK) {
                clearedReadOnly = true;
            } else {
                ReportReadOnlyWarning(program, target);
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

    switch (ChooseCopyMethod(source, state)) {
    case CopyMethod::Expanding:
        ExpandingCopy(program, source, target, state);
        break;
    case CopyMethod::Block:
        BlockCopy(program, source, target, state);
        break;
    case CopyMethod::LongName:
        LongNameCopy(program, source, target, state);
        break;
    case CopyMethod::None:
        break;
    }

    if (state.Copied()) {
        SettleAttributes(program, target, state);
        if (clearedReadOnly)
            KeepBackupAttributes(program, target, state.TargetAttr);
    } else if (clearedReadOnly) {
        // A copy that did not go through leaves the old target exactly as it was.
        (void)SetFAttr(target, state.TargetAttr);
        SetDosError(DOS_OK);
    }
    NoteTransfer(program, source, target, state);
}
