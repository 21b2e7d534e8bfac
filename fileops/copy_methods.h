// The copy methods of a file transfer and the state one transfer keeps.
#pragma once

#include "platform/dos/copies_ahead.h"
#include "platform/dos/opened_file.h"
#include "platform/host/staged_replace.h"
#include "platform/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FileContext;

// Cleared at the start of every transfer.
struct TransferState {
    bool TargetExisted = false;
    // The target's open reported no such file, which a write probe would only report again.
    bool TargetMissing = false;
    // The target's open was for writing too, which a write probe would only do again.
    bool TargetOpensForWriting = false;
    bool SourceHasLongName = false;
    bool LongNamesDiffer = false;
    bool LongNameRefused = false;
    bool ReadFailed = false;
    bool WriteFailed = false;
    bool CopyFailed = false;
    WORD SourceAttr = 0;        // 0 when it could not be read
    WORD TargetAttr = 0;        // only when TargetExisted
    std::string SourceLongName; // when SourceHasLongName
    // A copy complete beside its target that is yet to be put in its place.
    std::optional<StagedFile> Staged;
    std::int64_t StagedBytes = 0;
    // The staged copy already holds archive alone, as the target is to (a new target, or one
    // that held archive alone), so it needs no attribute step.
    bool StagedArchiveOnly = false;

    // The final attribute step runs only after a copy that went through.
    bool Copied() const {
        return !ReadFailed && !WriteFailed && !CopyFailed && !LongNamesDiffer && !LongNameRefused;
    }
};

// A source open for reading before its copy began; the copy takes the handle over, and the
// copy made ahead of its turn where that is still the source's.
struct OpenSource {
    DosHandle Handle = kNoHandle;
    OpenedFile Found;
    AheadCopy Ahead;
};

// Copies the bytes unchanged: the synchroniser never expands a compressed file. The new file,
// with the source's stamp, is left staged beside the target in state.Staged; the caller puts
// it in place and settles its attributes. The source is opened here unless it comes open.
void ExpandingCopy(FileContext& program, std::string_view source, std::string_view target,
                   TransferState& state, OpenSource* opened = nullptr);

// The copy of an underscore name: the source's attributes are cleared while it is read (so
// that a hidden or read-only source opens) and put back afterwards, where the medium takes the
// change; 2048-byte blocks.
void BlockCopy(FileContext& program, std::string_view source, std::string_view target,
               TransferState& state);
