// Whole-file reads and atomic replacement of small text files on host paths, for the profiles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What reading an existing file found.
enum class FileRead { Missing, Unreadable, Read };

struct FileBytes {
    FileRead result = FileRead::Missing;
    std::string bytes;
};

// The whole contents of a regular file. A folder, a device, a FIFO or a file that cannot be
// opened is Unreadable; a name that does not exist is Missing.
[[nodiscard]] FileBytes ReadWholeFile(const std::string& hostPath);

// True when the file exists and the owner may not write it (the layer's read-only).
bool IsReadOnlyFile(const std::string& hostPath);

// Replaces the file with contents: a temporary file beside it is written, flushed to disk and
// renamed over the old one, so a reader or a crash sees the old file or the new one, never a
// mix. A symbolic link keeps pointing where it did; the file it names is replaced. The mode
// and owner of an existing file stay. False when anything failed; the old file is then as it
// was and no temporary file is left.
[[nodiscard]] bool ReplaceFileAtomically(const std::string& hostPath, std::string_view contents);
