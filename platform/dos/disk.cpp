/*
 * Answers questions about a drive's room and abilities by turning its number into a letter and
 * asking the volume mapped there. Free space set by a test for a letter takes the place of the
 * volume's own figure.
 */
#include "platform/dos/disk.h"

#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/volume.h"
#include "platform/host/staged_flusher.h"

#include <cctype>
#include <limits>
#include <map>

namespace {

std::map<char, std::int64_t>& Overrides() {
    static std::map<char, std::int64_t> overrides;
    return overrides;
}

// The letter of a drive number (0 = current, 1 = A, ...); 0 when there is none.
char LetterOf(int drive) {
    if (drive < 0 || drive > 26)
        return 0;
    return drive == 0 ? CurrentDrive() : static_cast<char>('a' + drive - 1);
}

} // namespace

std::int64_t FreeBytesFromBlocks(std::uint64_t availableBlocks, std::uint64_t blockSize) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Dividing first keeps the product from wrapping: with blocks of 4096 bytes, 2^51 of them
    // would make 2^63, one more than fits, and give the maximum instead. A block size of 0 skips
    // the division and yields 0.
    if (blockSize != 0 && availableBlocks > kMax / blockSize)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(availableBlocks * blockSize);
}

std::int64_t DiskFree(int drive) {
    const char letter = LetterOf(drive);
    auto volume = letter ? VolumeOf(letter) : nullptr;
    if (!volume)
        return -1;
    // Looked up only after the volume was found, so an override cannot make an unmapped drive
    // appear.
    if (auto it = Overrides().find(letter); it != Overrides().end())
        return it->second;
    return volume->FreeBytes();
}

bool AwaitRoomOfReplacedFiles() {
    return AwaitFinishedGroups();
}

bool DiskHasHardLinks(int drive) {
    const char letter = LetterOf(drive);
    auto volume = letter ? VolumeOf(letter) : nullptr;
    return volume && volume->HasHardLinks();
}

void SetFreeSpaceOverride(char letter, std::int64_t bytes) {
    // Lower case, because LetterOf gives lower case letters for the lookup.
    Overrides()[AsciiLower(letter)] = bytes;
}

void ClearFreeSpaceOverrides() {
    Overrides().clear();
}
