// DiskFree: free bytes of a drive.
#pragma once

#include <cstdint>

// drive: 0 = current, 1 = A, 2 = B, ...; -1 for an unmapped drive or a missing root.
[[nodiscard]] std::int64_t DiskFree(int drive);

// The files the last copies replaced are given back their room on threads of their own, so
// that DiskFree counts it as taken until then: waits until it is back; whether any was not.
bool AwaitRoomOfReplacedFiles();

// Whether the drive is known to give a file a second name, so that a backup there takes no room
// of its own; false for FAT, exFAT and volumes whose kind cannot be told (FUSE, network).
[[nodiscard]] bool DiskHasHardLinks(int drive);

// Free bytes from statvfs's numbers, in 64 bits (a volume of several terabytes must not wrap).
std::int64_t FreeBytesFromBlocks(std::uint64_t availableBlocks, std::uint64_t blockSize);

// Test hook: DiskFree reports bytes for the letter (still -1 when it is unmapped), so that
// tests can make a drive that is too full for a run.
void SetFreeSpaceOverride(char letter, std::int64_t bytes);
void ClearFreeSpaceOverrides();
