// The host-path core of LZ expansion: what CopyLZFile does, on host files and descriptors.
#pragma once

#include <string>

// An SZDD file begins with these eight bytes and carries a 14-byte header.
inline constexpr unsigned char kSzddSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
inline constexpr int kSzddHeaderSize = 14;

// Opens an existing regular file for reading: the descriptor, or -1 with errno set (EISDIR
// for a folder, EINVAL for a device, FIFO or socket, which a copy must never wait on).
[[nodiscard]] int OpenSourceFile(const std::string& path);

// Expands an SZDD source (at least 14 bytes, beginning with the signature) into target, or
// copies any other source unchanged. Reads the source from its start whatever its offset.
// The bytes written, or LZERROR_READ / LZERROR_WRITE / LZERROR_GLOBALLOC. An expansion whose
// length differs from the header's is LZERROR_READ: a truncated or damaged file.
[[nodiscard]] long ExpandOrCopyFd(int sourceFd, int targetFd);

// A target being written: a temporary file in the target's folder, renamed over the target
// only once the copy is complete.
struct StagedTarget {
    std::string target;
    std::string temp;
    int fd = -1;
};

// Prepares target: 0, or the errno that refuses it (EACCES for a read-only file, EISDIR for a
// folder, or why no file could be made in its folder).
[[nodiscard]] int StageTarget(const std::string& target, StagedTarget& staged);
// Gives the temporary file the source's modification time and the old target's permissions
// (or the usual ones for a new file; a program, by its contents, may also be run), then renames it
// over the target. 0 or errno; on failure the temporary file is removed and the old target stays.
[[nodiscard]] int CommitStagedTarget(StagedTarget& staged, int sourceFd);
// Removes the temporary file of a target that is not to be written.
void DiscardStagedTarget(StagedTarget& staged);

// The whole of one copy between host paths, as LZOpenFile and CopyLZFile do it.
[[nodiscard]] long LzCopyHostFile(const std::string& source, const std::string& target);
