#include "fileops/copy_methods.h"

#include "common/dos_names.h"
#include "fileops/copy_progress.h"
#include "fileops/file_context.h"
#include "fileops/file_step_hook.h"
#include "fileops/transfer_messages.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "platform/dos/opened_file.h"
#include "platform/dos/staged_write.h"
#include "platform/dos/write_behind.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kBlockCopySize = 2048;
constexpr std::size_t kPlainCopySize = 64 * 1024;
// A copy of at least kWriteBehindFrom bytes is written to its disk in pieces as it is made.
constexpr std::int64_t kWriteBehindFrom = std::int64_t(32) << 20;
// Every entry but folders and volume labels: read-only, hidden, system, archive.
constexpr WORD kAnyFile = 0x27;

// A target that exists but may not be written (read-only, say) is refused before a byte is
// written anywhere; a missing one is fine.
bool TargetWritable(std::string_view target) {
    DosHandle probe = kNoHandle;
    int rc = DosOpen(target, OpenAccess::Write, probe);
    if (rc == DOS_OK) {
        // The probe only opened the file.
        (void)DosClose(probe);
        return true;
    }
    SetDosError(DOS_OK);
    return rc == DOS_FILE_NOT_FOUND;
}

// A source written to while it was read (shrunk, rewritten in place) gives a copy that is
// neither its old nor its new contents, so such a copy must not replace the target. The open
// file's exact times and size tell, to the nanosecond: a rewrite within one two-second stamp
// keeps the stamp, but not the change time, which no program can set. A source renamed over
// meanwhile was still read whole, but the name now holds another file: the named file's stamp
// and size tell that. A source removed meanwhile was still read whole; its change time moved
// with the count of its names only.
bool SourceUnchanged(DosHandle sourceHandle, std::string_view source, const FileState& before,
                     DWORD stamp, std::int64_t copied, FileState& after) {
    if (GetFileState(sourceHandle, after) != DOS_OK || after.Size != copied) {
        return false;
    }
    const bool sameContents = after.ModifiedSeconds == before.ModifiedSeconds &&
                              after.ModifiedNanoseconds == before.ModifiedNanoseconds &&
                              after.Size == before.Size;
    const bool sameChange = after.ChangedSeconds == before.ChangedSeconds &&
                            after.ChangedNanoseconds == before.ChangedNanoseconds;
    if (!sameContents || (!sameChange && after.Links == before.Links)) {
        return false;
    }
    SearchRec rec;
    bool unchanged =
        !FindFileEntry(source, kAnyFile, rec) || (rec.Size == copied && rec.Time == stamp);
    SetDosError(DOS_OK);
    return unchanged;
}

// Copies an open source into a new file beside the target and gives it the source's stamp; it
// takes the target's place only later, when complete, so that a failed, short or interrupted
// copy leaves the old target exactly as it was.
void CopyThroughTemp(FileContext& program, DosHandle sourceHandle, const OpenedFile& opened,
                     std::string_view source, std::string_view target, std::size_t blockSize,
                     TransferState& state, AheadCopy* ahead) {
    std::string tempPath;
    DosHandle tempHandle = kNoHandle;
    // A copy to a missing name needs no name of its own until it is placed.
    const bool writable = state.TargetOpensForWriting || TargetWritable(target);
    const bool madeAhead =
        ahead != nullptr && (state.TargetMissing || writable) &&
        TakeCopyAhead(*ahead, sourceHandle, target, !state.TargetMissing, tempPath, tempHandle);
    const int created = madeAhead             ? DOS_OK
                        : state.TargetMissing ? CreateStagingBeside(target, tempPath, tempHandle)
                        : writable            ? CreateTempBeside(target, tempPath, tempHandle)
                                              : DOS_ACCESS_DENIED;
    if (created != DOS_OK) {
        SetDosError(DOS_OK);
        state.WriteFailed = true;
        ReportCannotOpenForWriting(program.run, target);
        return;
    }
    // The state the open found is the one a change while the file is read is told from, and
    // gives the copy its access rights (an existing target keeps its own) and its stamp.
    const FileState& before = opened.State;
    std::int64_t copied = 0;
    bool ok = GiveAccessRights(opened.AccessRights, tempHandle) == DOS_OK;
    const DWORD stamp = PackedFromHostTime(static_cast<std::time_t>(before.ModifiedSeconds));
    // The kernel copies the blocks itself where it can; the buffer is only for where it cannot.
    bool inKernel = true;
    std::vector<char> buffer;
    CopyProgress progress(program, before.Size);
    bool cancelled = false;
    std::optional<DosWriteBehind> behind;
    if (before.Size >= kWriteBehindFrom && !madeAhead)
        behind.emplace(tempHandle);
    if (madeAhead) {
        // The file open as the source is the one copied, unchanged: the check below still
        // looks at it once the copy is counted.
        copied = before.Size;
        RunFileStepHook();
        if (ok && !progress.Piece(copied)) {
            cancelled = true;
            ok = false;
        }
    }
    while (ok && !madeAhead) {
        std::size_t got = 0;
        std::size_t put = 0;
        if (inKernel) {
            // Asked for no more than the source held, so that the last block needs no look
            // past its end; a source that grew or shrank meanwhile fails the check below.
            const auto left =
                static_cast<std::size_t>(std::max<std::int64_t>(before.Size - copied, 0));
            const int rc = DosCopyRange(sourceHandle, tempHandle, std::min(blockSize, left), got);
            if (rc == DOS_INVALID_FUNCTION && copied == 0) {
                inKernel = false;
                continue;
            }
            ok = rc == DOS_OK;
            if (!ok || got == 0)
                break;
            put = got;
        } else {
            buffer.resize(blockSize);
            if (DosRead(sourceHandle, buffer.data(), buffer.size(), got) != DOS_OK) {
                ok = false;
                break;
            }
            if (got == 0) {
                break;
            }
            // A short write (a full disk) is a failed copy, not a complete one.
            if (DosWrite(tempHandle, buffer.data(), got, put) != DOS_OK || put != got) {
                ok = false;
            }
        }
        copied += static_cast<std::int64_t>(put);
        if (behind)
            behind->Written(copied);
        RunFileStepHook();
        if (ok && !progress.Piece(copied)) {
            // Cancelled: the staged file goes and the old target stays whole, unreported.
            cancelled = true;
            ok = false;
        }
        // A regular file reads short only at its end; the check below sees any growth.
        if (got < blockSize || (inKernel && copied >= before.Size))
            break;
    }
    FileState after;
    ok = ok && SourceUnchanged(sourceHandle, source, before, stamp, copied, after);
    ok = ok && CopyFTimeFromState(after, tempHandle) == DOS_OK;
    if (ok) {
        // The attribute step has nothing to do where the copy holds what the target will.
        const bool wantsArchiveOnly = !state.TargetExisted || state.TargetAttr == faArchive;
        state.StagedArchiveOnly = wantsArchiveOnly && HoldsArchiveOnly(tempHandle);
        state.Staged = StageDosReplace(tempHandle, tempPath, target, state.TargetExisted);
        state.StagedBytes = copied;
        return;
    }
    // The staged copy is dropped; the failure is reported below.
    (void)DosClose(tempHandle);
    if (!tempPath.empty())
        (void)DosErase(tempPath);
    SetDosError(DOS_OK);
    state.CopyFailed = true;
    if (!cancelled)
        ReportCannotExecuteCopy(program.run, source, target);
}

void ReportUnreadable(RunState& run, std::string_view source, TransferState& state) {
    SetDosError(DOS_OK);
    state.ReadFailed = true;
    ReportCannotOpenForReading(run, source);
}

// Opens the source, unless it comes open, and copies it; an unreadable source is reported and
// nothing is written. The source's attributes are the ones its open found, unless the caller
// read them before.
void CopyFromSource(FileContext& program, std::string_view source, std::string_view target,
                    std::size_t blockSize, TransferState& state, bool attributesRead = false,
                    OpenSource* open = nullptr) {
    AheadCopy* ahead = open != nullptr ? &open->Ahead : nullptr;
    DosHandle sourceHandle = kNoHandle;
    OpenedFile opened;
    if (open != nullptr && open->Handle != kNoHandle) {
        sourceHandle = std::exchange(open->Handle, kNoHandle);
        opened = open->Found;
    } else if (DosOpenLooking(source, OpenAccess::Read, sourceHandle, opened) != DOS_OK) {
        ReportUnreadable(program.run, source, state);
        return;
    }
    if (!attributesRead)
        state.SourceAttr = opened.Attr;
    CopyThroughTemp(program, sourceHandle, opened, source, target, blockSize, state, ahead);
    // The source was only read.
    (void)DosClose(sourceHandle);
    SetDosError(DOS_OK);
}

} // namespace

void ExpandingCopy(FileContext& program, std::string_view source, std::string_view target,
                   TransferState& state, OpenSource* opened) {
    CopyFromSource(program, source, target, kPlainCopySize, state, false, opened);
}

void BlockCopy(FileContext& program, std::string_view source, std::string_view target,
               TransferState& state) {
    // The layer opens a hidden, system or read-only file for reading as it is, so a source
    // whose attributes cannot be cleared (on a medium that takes no change) is still read;
    // only a source that cannot be opened is reported.
    if (GetFAttr(source, state.SourceAttr) != DOS_OK)
        state.SourceAttr = 0;
    const bool cleared = SetFAttr(source, 0) == DOS_OK;
    SetDosError(DOS_OK);
    CopyFromSource(program, source, target, kBlockCopySize, state, true);
    if (cleared) {
        // The source was only read; it keeps what attributes it can.
        (void)SetFAttr(source, state.SourceAttr);
    }
    SetDosError(DOS_OK);
}
