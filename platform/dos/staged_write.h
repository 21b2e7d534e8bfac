// The services a staged replace rests on: a second name for a file, the commit of a file's
// data to its medium (INT 21h 68h), the flush of every drive written, and the exact state of
// an open file.
#pragma once

#include "platform/dos/file_io.h"

#include <cstdint>
#include <string_view>

// Makes linkPath a second name of the file at path (a hard link), replacing a file there in
// one step, so that the file keeps its own name while its old contents get another. 1 where
// the volume keeps one name per file; 5 for a read-only file or a folder at linkPath. Sets
// DosError.
int DosLinkOver(std::string_view path, std::string_view linkPath);

// Writes the data of an open file to its medium before it is put in another file's place, so
// that a power loss never leaves the new name on a file without its contents. Sets DosError.
int DosCommit(DosHandle handle);

// Notes that the drive of a DOS path was written to.
void NoteDriveWritten(std::string_view dosPath);
// Flushes every drive written to since the last call (syncfs); 0 or the first DOS error.
int FlushWrittenDrives();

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
int GetFileState(DosHandle handle, FileState& state);
