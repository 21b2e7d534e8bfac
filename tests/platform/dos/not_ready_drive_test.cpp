// Drives with no disk in them: a mount folder with nothing mounted, and a remembered removable
// volume that is absent. Nothing is ever created on them; and removable volumes keep the
// letters they got first, whatever order they arrive in.
#include "platform/dos/directory.h"
#include "platform/dos/disk.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/dos/mount_table.h"
#include "platform/host/ini_file.h"
#include "tests/support/fuse_image.h"
#include "tests/support/temp_windows.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mount tables of one test: an fstab, a mountinfo, UUID links and a media folder, all in
// the test's folder.
class MountTables {
public:
    explicit MountTables(const std::string& root) : root_(root + "/tables") {
        fs::create_directories(root_ + "/by-uuid");
        fs::create_directories(root_ + "/dev");
        paths_.fstab = root_ + "/fstab";
        paths_.mountInfo = root_ + "/mountinfo";
        paths_.byUuid = root_ + "/by-uuid";
        paths_.media = {root + "/media"};
        fs::create_directories(paths_.media[0]);
        WriteFstab({});
        SetMounted({});
        SetMountTablePaths(paths_);
    }

    const std::string& Media() const { return paths_.media[0]; }
    MountTablePaths& Paths() { return paths_; }

    void WriteFstab(const std::vector<std::string>& folders) {
        std::ofstream out(paths_.fstab);
        out << "# the test's own table\n";
        for (const auto& folder : folders)
            out << "/dev/sdz9 " << Escaped(folder) << " vfat noauto,user 0 0\n";
    }

    // The volumes mounted now: folder and device, in arrival order.
    void SetMounted(const std::vector<std::pair<std::string, std::string>>& mounts) {
        std::ofstream out(paths_.mountInfo);
        out << "21 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n";
        int id = 100;
        for (const auto& [folder, device] : mounts) {
            out << id++ << " 21 8:17 / " << Escaped(folder) << " rw,nosuid,nodev shared:2 - vfat "
                << device << " rw,uid=1000\n";
        }
    }

    // A device the UUID link names, as udev makes them.
    std::string Device(const std::string& name, const std::string& uuid) {
        const std::string device = root_ + "/dev/" + name;
        std::ofstream(device).put('\n');
        fs::create_symlink(device, paths_.byUuid + "/" + uuid);
        return device;
    }

private:
    // The tables write a space in a field as \040.
    static std::string Escaped(const std::string& folder) {
        std::string text;
        for (char c : folder)
            text += c == ' ' ? std::string("\\040") : std::string(1, c);
        return text;
    }

    std::string root_;
    MountTablePaths paths_;
};

class NotReadyDrive : public ::testing::Test {
protected:
    void SetUp() override {
        folder = win.Root() + "/stick";
        fs::create_directories(folder);
        tables.WriteFstab({folder});
        win.MapDriveTo('d', folder);
    }

    bool Empty() const { return fs::is_empty(folder); }

    TempWindows win;
    MountTables tables{win.Root()};
    std::string folder;
};

TEST_F(NotReadyDrive, AnEmptyMountFolderCannotBeEnteredAndTakesNothing) {
    SearchRec rec;
    FindFirst("d:\\*.*", 0x37, rec);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(MkDir("d:\\work"), DOS_PATH_NOT_FOUND);
    DosHandle handle = kNoHandle;
    EXPECT_EQ(DosCreate("d:\\file.txt", handle), DOS_PATH_NOT_FOUND);
    std::string temp;
    EXPECT_EQ(CreateTempBeside("d:\\file.txt", temp, handle), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(ChDir("d:\\"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(DiskFree(4), -1);
    EXPECT_FALSE(HostPathOf("d:\\work\\file.txt").has_value());
    // The letter is still the drive's: it is listed, and it keeps its folder.
    EXPECT_EQ(DriveRoot('d'), folder);
    EXPECT_TRUE(Empty());
}

TEST_F(NotReadyDrive, AFolderInTheMediaFolderWithNothingMountedIsNotReady) {
    tables.WriteFstab({});
    const std::string stick = tables.Media() + "/STICK";
    fs::create_directories(stick);
    win.MapDriveTo('e', stick);
    EXPECT_EQ(MkDir("e:\\work"), DOS_PATH_NOT_FOUND);
    EXPECT_TRUE(fs::is_empty(stick));
    // A folder beside the media folders is an ordinary folder.
    EXPECT_EQ(MkDir("d:\\work"), 0);
}

TEST_F(NotReadyDrive, IsReadyOnceTheVolumeIsMounted) {
    tables.SetMounted({{folder, "/dev/sdz9"}});
    EXPECT_EQ(MkDir("d:\\work"), 0);
    EXPECT_TRUE(fs::is_directory(folder + "/work"));
    tables.SetMounted({});
    SearchRec rec;
    FindFirst("d:\\work", 0x37, rec);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
}

// With the kernel's own mount table, the map is kept between calls and built again only when
// a table is reported changed: a line taken out of fstab or put back counts at the next call.
TEST_F(NotReadyDrive, AnFstabLineTakenOutOrPutBackCountsAtOnce) {
    MountTablePaths paths = tables.Paths();
    paths.mountInfo = "/proc/self/mountinfo";
    SetMountTablePaths(paths);
    EXPECT_EQ(MkDir("d:\\work"), DOS_PATH_NOT_FOUND);
    tables.WriteFstab({});
    EXPECT_EQ(MkDir("d:\\work"), 0);
    tables.WriteFstab({folder});
    SearchRec rec;
    FindFirst("d:\\work", 0x37, rec);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
    EXPECT_TRUE(fs::is_directory(folder + "/work"));
}

// A real mount, as root: a folder bound onto the mount folder, then unmounted again.
TEST_F(NotReadyDrive, ARealMountComesAndGoes) {
    MountTablePaths paths = tables.Paths();
    paths.mountInfo = "/proc/self/mountinfo";
    SetMountTablePaths(paths);
    const std::string data = win.Root() + "/data";
    fs::create_directories(data + "/work");
    if (mount(data.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here (needs root and mount rights)";
    SearchRec rec;
    FindFirst("d:\\work", 0x37, rec);
    EXPECT_EQ(DosError(), 0);
    EXPECT_EQ(MkDir("d:\\work\\sub"), 0);
    ASSERT_EQ(umount2(folder.c_str(), 0), 0);
    FindFirst("d:\\work", 0x37, rec);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(MkDir("d:\\work"), DOS_PATH_NOT_FOUND);
    EXPECT_TRUE(Empty());
    EXPECT_TRUE(fs::is_directory(data + "/work/sub"));
}

class RememberedLetters : public ::testing::Test {
protected:
    void SetUp() override {
        win.SetDrivesEntry("Defaults", "1");
        win.MapDriveTo('c', win.Root() + "/home");
        first = tables.Device("sdb1", "1111-AAAA");
        second = tables.Device("sdc1", "2222-BBBB");
        label = tables.Media() + "/LABEL";
        label1 = tables.Media() + "/LABEL1";
        fs::create_directories(label);
        fs::create_directories(label1);
    }

    std::string Line(char letter) {
        return ReadIniValue(win.WinIniPath(), "Drives", std::string(1, letter)).value_or("");
    }

    TempWindows win;
    MountTables tables{win.Root()};
    std::string first, second, label, label1;
};

TEST_F(RememberedLetters, EachVolumeKeepsItsLetterWhateverOrderTheyArriveIn) {
    // Two sticks of one label: the first to arrive is LABEL, the second LABEL1.
    tables.SetMounted({{label, first}, {label1, second}});
    EXPECT_EQ(DriveRoot('d'), label);
    EXPECT_EQ(DriveRoot('e'), label1);
    EXPECT_EQ(Line('d'), "UUID=1111-AAAA " + label);
    EXPECT_EQ(Line('e'), "UUID=2222-BBBB " + label1);

    // Another day they arrive the other way round.
    tables.SetMounted({{label, second}, {label1, first}});
    EXPECT_EQ(DriveRoot('d'), label1);
    EXPECT_EQ(DriveRoot('e'), label);
    EXPECT_EQ(Line('d'), "UUID=1111-AAAA " + label1);
    EXPECT_EQ(Line('e'), "UUID=2222-BBBB " + label);
    EXPECT_EQ(MappedDrives(), (std::vector<char>{'c', 'd', 'e', 'z'}));

    // And back again: the lines follow every time.
    tables.SetMounted({{label, first}, {label1, second}});
    EXPECT_EQ(DriveRoot('d'), label);
    EXPECT_EQ(Line('d'), "UUID=1111-AAAA " + label);
    EXPECT_EQ(Line('e'), "UUID=2222-BBBB " + label1);
}

TEST_F(RememberedLetters, AnAbsentVolumesLetterIsNotReadyAndNoOtherStickTakesIt) {
    tables.SetMounted({{label, first}});
    ASSERT_EQ(DriveRoot('d'), label);
    ASSERT_EQ(MkDir("d:\\work"), 0);

    // The first stick is gone; the second arrives under the same folder name.
    fs::remove(label + "/work");
    tables.SetMounted({{label, second}});
    EXPECT_EQ(DriveRoot('e'), label);
    EXPECT_EQ(Line('e'), "UUID=2222-BBBB " + label);
    SearchRec rec;
    FindFirst("d:\\work", 0x37, rec);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(MkDir("d:\\work"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(DiskFree(4), -1);
    EXPECT_EQ(MkDir("e:\\work"), 0);
    EXPECT_EQ(Line('d'), "UUID=1111-AAAA " + label);
}

TEST_F(RememberedLetters, AFolderNameWithASpaceIsReadFromTheTables) {
    const std::string spaced = tables.Media() + "/MY STICK";
    fs::create_directories(spaced);
    win.MapDriveTo('m', spaced);
    EXPECT_EQ(MkDir("m:\\work"), DOS_PATH_NOT_FOUND);
    tables.SetMounted({{spaced, first}});
    EXPECT_EQ(MkDir("m:\\work"), 0);
    EXPECT_EQ(DriveRoot('d'), std::nullopt);
    win.SetDrivesEntry("m", "");
    EXPECT_EQ(DriveRoot('d'), spaced);
    EXPECT_EQ(Line('d'), "UUID=1111-AAAA " + spaced);
}

TEST_F(RememberedLetters, TheUserCanMoveARememberedLetter) {
    tables.SetMounted({{label, first}});
    ASSERT_EQ(DriveRoot('d'), label);
    win.SetDrivesEntry("d", "");
    win.SetDrivesEntry("s", "UUID=1111-AAAA " + label);
    EXPECT_EQ(DriveRoot('s'), label);
    EXPECT_FALSE(DriveRoot('d').has_value());
}

} // namespace

namespace {

// The UUID of a device's file system as blkid reads it; empty when it cannot.
std::string UuidOf(const std::string& device) {
    std::string command = "blkid -s UUID -o value " + device + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    char buffer[128] = {};
    std::string uuid = fgets(buffer, sizeof buffer, pipe) ? buffer : "";
    pclose(pipe);
    while (!uuid.empty() && (uuid.back() == '\n' || uuid.back() == ' '))
        uuid.pop_back();
    return uuid;
}

// Two real exFAT sticks on loop devices, mounted through FUSE under one label, seen through
// the kernel's own mount table.
TEST(RememberedLettersOfRealVolumes, TwoSticksOfOneLabelKeepTheirLettersInTheOtherOrder) {
    TempWindows win;
    FuseImage one(FuseImage::Kind::ExFat, win.Root(), "one");
    FuseImage two(FuseImage::Kind::ExFat, win.Root(), "two");
    if (!one.Mounted() || !two.Mounted())
        GTEST_SKIP() << (one.Mounted() ? two.SkipReason() : one.SkipReason());
    fs::create_directories(one.MountPoint() + "/work");
    fs::create_directories(two.MountPoint() + "/work");
    std::ofstream(one.MountPoint() + "/work/who.txt") << "one";
    std::ofstream(two.MountPoint() + "/work/who.txt") << "two";
    one.Unmount();
    two.Unmount();

    const std::string media = win.Root() + "/media";
    const std::string byUuid = win.Root() + "/by-uuid";
    fs::create_directories(media + "/LABEL");
    fs::create_directories(media + "/LABEL1");
    fs::create_directories(byUuid);
    for (FuseImage* image : {&one, &two}) {
        std::string uuid = UuidOf(image->Device());
        if (uuid.empty())
            uuid = image == &one ? "0000-0001" : "0000-0002";
        fs::create_symlink(image->Device(), byUuid + "/" + uuid);
    }
    MountTablePaths paths;
    paths.fstab = win.Root() + "/fstab";
    paths.byUuid = byUuid;
    paths.media = {media};
    SetMountTablePaths(paths);
    win.SetDrivesEntry("Defaults", "1");
    win.MapDriveTo('c', win.Root() + "/home");

    auto arrive = [&](FuseImage& first, FuseImage& second) {
        first.Unmount();
        second.Unmount();
        first.MoveMountPoint(media + "/LABEL");
        second.MoveMountPoint(media + "/LABEL1");
        ASSERT_TRUE(first.Mount(false)) << first.SkipReason();
        ASSERT_TRUE(second.Mount(false)) << second.SkipReason();
    };
    auto who = [](const char* dosPath) {
        DosHandle handle = kNoHandle;
        if (DosOpen(dosPath, OpenAccess::Read, handle) != 0)
            return std::string("<not ready>");
        char text[8] = {};
        std::size_t done = 0;
        (void)DosRead(handle, text, sizeof text - 1, done);
        (void)DosClose(handle);
        return std::string(text, done);
    };

    arrive(one, two);
    EXPECT_EQ(who("d:\\work\\who.txt"), "one");
    EXPECT_EQ(who("e:\\work\\who.txt"), "two");
    arrive(two, one);
    EXPECT_EQ(DriveRoot('d'), media + "/LABEL1");
    EXPECT_EQ(who("d:\\work\\who.txt"), "one");
    EXPECT_EQ(who("e:\\work\\who.txt"), "two");
    one.Unmount();
    EXPECT_EQ(who("d:\\work\\who.txt"), "<not ready>");
    EXPECT_EQ(MkDir("d:\\work"), DOS_PATH_NOT_FOUND);
    EXPECT_TRUE(fs::is_empty(media + "/LABEL1"));
    EXPECT_EQ(who("e:\\work\\who.txt"), "two");
}

} // namespace
