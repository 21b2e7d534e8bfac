/*
 * Checks the free space reported for a drive: read from the host folder the drive is mapped to,
 * computed from block counts, taken from a mounted volume or set by a test override. DiskFree
 * takes a drive number, with 0 for the current drive, and answers -1 where there is no usable
 * drive.
 */
#include "platform/dos/directory.h"
#include "platform/dos/disk.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/volume.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Needs a lower-case letter: 'c' gives 99 - 97 + 1 = 3.
constexpr int DriveNumber(char letter) {
    return letter - 'a' + 1;
}

// A host volume on a disk of the test's chosen size, as statvfs would report it.
class BigVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    std::int64_t FreeBytes() override { return FreeBytesFromBlocks(3'000'000'000ull, 4096); }
};

TEST(DiskFreeTest, ReportsTheMappedRootsFreeSpace) {
    TempWindows win;
    win.MapDrive('c');
    EXPECT_GT(DiskFree(DriveNumber('c')), 0);
    EXPECT_EQ(DiskFree(DriveNumber('k')), -1);
    // z: is 26, so 27 is the first number past the last letter.
    EXPECT_EQ(DiskFree(27), -1);
    win.MapDriveTo('m', win.Root() + "/missing");
    EXPECT_EQ(DiskFree(DriveNumber('m')), -1);
}

TEST(DiskFreeTest, CountsPastTwoGibibytesIn64Bits) {
    EXPECT_EQ(FreeBytesFromBlocks(3'000'000'000ull, 4096), 12'288'000'000'000ll);
    // 2^40 blocks of 2^30 bytes are 2^70 bytes, more than 64 signed bits hold, so the result stops
    // at the largest value instead of wrapping round.
    EXPECT_EQ(FreeBytesFromBlocks(1ull << 40, 1ull << 30),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(FreeBytesFromBlocks(0, 4096), 0);

    TempWindows win;
    std::string root = win.MapDrive('e');
    // The mounted volume answers in place of the mapped folder, so the real disk's size plays no
    // part.
    MountVolume('e', std::make_shared<BigVolume>(root));
    EXPECT_EQ(DiskFree(DriveNumber('e')), 12'288'000'000'000ll);
    UnmountVolume('e');
}

TEST(DiskFreeTest, TestOverrideSetsAMappedDrivesSpace) {
    TempWindows win;
    win.MapDrive('c');
    win.SetFreeSpace('C', 1234);
    EXPECT_EQ(DiskFree(DriveNumber('c')), 1234);
    EXPECT_EQ(DiskFree(0), 1234); // the current drive
    // An override does not bring a drive into being: k: stays unmapped and still gives -1.
    win.SetFreeSpace('k', 99);
    EXPECT_EQ(DiskFree(DriveNumber('k')), -1);
    ClearFreeSpaceOverrides();
    EXPECT_NE(DiskFree(DriveNumber('c')), 1234);
}

} // namespace
