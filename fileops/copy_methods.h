// The copy methods of a file transfer and the state one transfer keeps.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

struct FileContext;

// Cleared at the start of every transfer.
struct TransferState {
    bool TargetExisted = false;
    bool SourceHasLongName = false;
    bool LongNamesDiffer = false;
    bool LongNameRefused = false;
    bool ReadFailed = false;
    bool WriteFailed = false;
    bool CopyFailed = false;
    WORD SourceAttr = 0;        // 0 when it could not be read
    WORD TargetAttr = 0;        // only when TargetExisted
    std::string SourceLongName; // when SourceHasLongName

    // The final attribute step runs only after a copy that went through.
    bool Copied() const {
        return !ReadFailed && !WriteFailed && !CopyFailed && !LongNamesDiffer && !LongNameRefused;
    }
};

// Copies the bytes unchanged: the synchroniser never expands a compressed file. The target
// gets the source's stamp; its attributes are settled by the caller.
void ExpandingCopy(FileContext& program, std::string_view source, std::string_view target,
                   TransferState& state);

// The copy of an underscore name: the source's attributes are cleared while it is read (so
// that a hidden or read-only source opens) and put back afterwards, where the medium takes the
// change; 2048-byte blocks.
void BlockCopy(FileContext& program, std::string_view source, std::string_view target,
               TransferState& state);
