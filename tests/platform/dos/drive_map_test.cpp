#include "platform/dos/disk.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"
#include "tests/support/temp_windows.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

class DriveMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        fakeHome = win.Root() + "/home";
        win.MakeDir(fakeHome);
        setenv("HOME", fakeHome.c_str(), 1);
    }
    void TearDown() override { setenv("HOME", oldHome.c_str(), 1); }

    TempWindows win;
    std::string oldHome, fakeHome;
};

TEST_F(DriveMapTest, HermeticMapHasOnlyZ) {
    EXPECT_EQ(MappedDrives(), std::vector<char>{'z'});
    EXPECT_EQ(DriveRoot('z'), "/");
    EXPECT_FALSE(DriveRoot('c').has_value());
}

TEST_F(DriveMapTest, DefaultsGiveCTheHome) {
    win.SetDrivesEntry("Defaults", "1");
    EXPECT_EQ(DriveRoot('C'), fakeHome);
}

TEST_F(DriveMapTest, LinesOverrideDefaultsAndTakeEffectAtOnce) {
    win.SetDrivesEntry("Defaults", "1");
    std::string d = win.MapDrive('c');
    EXPECT_EQ(DriveRoot('c'), d);
    win.MapDriveTo('c', "/srv/");
    EXPECT_EQ(DriveRoot('c'), "/srv");
    win.UnmapDrive('c');
    EXPECT_FALSE(DriveRoot('c').has_value());
    win.UnmapDrive('z');
    EXPECT_FALSE(DriveRoot('z').has_value());
    win.MapDriveTo('k', "relative/path");
    EXPECT_FALSE(DriveRoot('k').has_value());
}

TEST_F(DriveMapTest, UnmappedDriveIsAMissingDosDrive) {
    SearchRec rec;
    FindFirst("k:\\*.*", 0x27, rec);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(DiskFree('k' - 'a' + 1), -1);
    EXPECT_EQ(VolumeOf('k'), nullptr);
}

// A drive map that cannot be read maps nothing: falling back to the defaults would point
// the letters elsewhere (c: at the home folder) and a Synq at other folders than the user's.
// A FIFO in its place must not hang the reader either.
TEST_F(DriveMapTest, UnreadableMapMapsNothing) {
    win.SetDrivesEntry("Defaults", "1");
    win.MapDrive('d');
    ASSERT_TRUE(DriveRoot('d').has_value());
    ASSERT_EQ(std::remove(win.WinIniPath().c_str()), 0);
    ASSERT_EQ(mkfifo(win.WinIniPath().c_str(), 0644), 0);

    EXPECT_EQ(MappedDrives(), std::vector<char>{});
    EXPECT_FALSE(DriveRoot('c').has_value());
    EXPECT_FALSE(DriveRoot('z').has_value());
    EXPECT_EQ(VolumeOf('d'), nullptr);
    std::remove(win.WinIniPath().c_str());
}

TEST_F(DriveMapTest, MountedVolumeTakesPrecedence) {
    std::string other = win.Root() + "/mounted";
    win.MakeDir(other);
    win.WriteFile(other + "/seen.txt", "x");
    MountVolume('c', std::make_shared<HostVolume>(other));
    EXPECT_EQ(DriveRoot('c'), other);
    SearchRec rec;
    FindFirst("c:\\*.*", 0x27, rec);
    EXPECT_EQ(DosError(), 0);
    EXPECT_EQ(rec.Name, "seen.txt");
    UnmountVolume('c');
    EXPECT_FALSE(DriveRoot('c').has_value());
}

// Another program may rewrite WIN.INI in place, to the same size, and give it back its old
// time; the next call still sees the new line. Each look goes through the map, so a map that
// kept the letters by the file's size and time would send the copies to the old folder.
TEST_F(DriveMapTest, AnInPlaceRewriteOfTheSameSizeAndTimeIsSeenAtOnce) {
    const std::string first = win.Root() + "/drive_1";
    const std::string second = win.Root() + "/drive_2";
    win.MakeDir(first);
    win.MakeDir(second);
    win.MapDriveTo('c', first);
    ASSERT_EQ(DriveRoot('c'), first);
    struct stat before {};
    ASSERT_EQ(stat(win.WinIniPath().c_str(), &before), 0);
    for (const std::string& root : {second, first}) {
        {
            std::ofstream out(win.WinIniPath(), std::ios::binary | std::ios::trunc);
            out << "[Drives]\r\nDefaults=0\r\nc=" << root << "\r\n";
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, win.WinIniPath().c_str(), times, 0), 0);
        EXPECT_EQ(DriveRoot('c'), root);
    }
    // A line of another file of the folder changes nothing of the map.
    win.WriteFile(win.WindowsDir() + "/OTHER.INI", "[Drives]\r\nc=/srv\r\n");
    EXPECT_EQ(DriveRoot('c'), first);
}

} // namespace
