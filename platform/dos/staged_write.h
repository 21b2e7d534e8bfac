// The services a staged replace rests on: a second name for a file, the placing of a file
// staged beside its target (its data committed to the medium first, as INT 21h 68h does), the
// flush of every drive written, and the exact state of an open file.
#pragma once

#include "platform/dos/file_io.h"
#include "platform/host/staged_replace.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// Makes linkPath a second name of the file at path (a hard link), replacing a file there in
// one step, so that the file keeps its own name while its old contents get another. 1 where
// the volume keeps one name per file; 5 for a read-only file or a folder at linkPath. Sets
// DosError.
[[nodiscard]] int DosLinkOver(std::string_view path, std::string_view linkPath);

// The staged replace of the host's rule for a file CreateTempBeside or CreateStagingBeside
// made (an empty tempPath for an unnamed file): handle is taken over (closed when placed or
// discarded). A target that exists is replaced only once the new file is
// on the medium; a new name waits for the flush of its drive at the end of the run. targetSeen:
// the caller has just seen an entry of target's name.
[[nodiscard]] StagedFile StageDosReplace(DosHandle handle, std::string_view tempPath,
                                         std::string_view target, bool targetSeen = false);
// Places one staged file. 0 or the DOS error; on failure the temporary file is erased and the
// target is as it was. Sets DosError.
[[nodiscard]] int DosPlaceStaged(StagedFile& file);
// Places a group at once (one flush for all, then the renames in order), placed(i, DOS error)
// told after each.
void DosPlaceStagedGroup(std::span<StagedFile> group,
                         const std::function<void(std::size_t, int)>& placed,
                         StagedFlusher* helpers = nullptr);

// Notes that the drive of a DOS path was written to.
void NoteDriveWritten(std::string_view dosPath);
// Flushes every drive written to since the last call (syncfs); 0 or the first DOS error.
[[nodiscard]] int FlushWrittenDrives();

// What tells whether an open file was changed while it was read: its exact modification and
// change times and its size. A change time cannot be set by anyone; it also moves when a name
// of the file is added or removed, which the count of its names tells.
struct FileState {
    std::int64_t ModifiedSeconds = 0;
    long ModifiedNanoseconds = 0;
    std::int64_t ChangedSeconds = 0;
    long ChangedNanoseconds = 0;
    std::int64_t Size = 0;
    std::uint64_t Links = 0;

    bool operator==(const FileState&) const = default;
};
[[nodiscard]] int GetFileState(DosHandle handle, FileState& state);
// As CopyFTime, from the state of the source as GetFileState gave it.
[[nodiscard]] int CopyFTimeFromState(const FileState& source, DosHandle target);
