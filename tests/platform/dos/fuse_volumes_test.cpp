// Volumes that hold less than a Linux disk, and volumes whose changes this kernel does not
// see: FAT, exFAT and NTFS through FUSE, and a folder mirrored through FUSE that another
// writer changes behind its back, as on a network share.
#include "platform/dos/attributes.h"
#include "platform/dos/disk.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "platform/dos/staged_write.h"
#include "tests/support/fuse_image.h"
#include "tests/support/temp_windows.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/msdos_fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The names a search of the folder reports, in its order.
std::vector<std::string> Listed(const std::string& pattern) {
    std::vector<std::string> names;
    SearchRec rec;
    for (FindFirst(pattern, 0x27, rec); DosError() == 0; FindNext(rec))
        names.push_back(rec.Name);
    return names;
}

SearchRec Found(const std::string& path) {
    SearchRec rec;
    FindFirst(path, 0x27, rec);
    EXPECT_EQ(DosError(), 0) << path;
    return rec;
}

// Runs change in another process, as another program on this machine or another machine
// would make it.
void InAnotherProcess(const std::function<void()>& change) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        change();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void WriteHost(const std::string& host, const std::string& bytes) {
    const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << host;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

class FuseMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mirror.Mounted())
            GTEST_SKIP() << mirror.SkipReason();
        win.MapDriveTo('c', mirror.MountPoint());
        mkdir((mirror.Source() + "/work").c_str(), 0755);
        WriteHost(mirror.Source() + "/work/a.txt", "abc");
        // What the layer keeps it keeps only of what has been still for a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(Listed("c:\\work\\*.*"), std::vector<std::string>{"a.txt"});
            Found("c:\\work\\a.txt");
        }
    }

    TempWindows win;
    FuseMirror mirror{win.Root()};
};

TEST_F(FuseMirrorTest, ANameAddedBehindTheVolumesBackIsSeenAtTheNextLook) {
    InAnotherProcess([&] { WriteHost(mirror.Source() + "/work/b.txt", "new"); });
    EXPECT_EQ(Listed("c:\\work\\*.*"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Found("c:\\work\\B.TXT").Size, 3);
}

TEST_F(FuseMirrorTest, ANameRemovedBehindTheVolumesBackIsGoneAtTheNextLook) {
    InAnotherProcess([&] { ASSERT_EQ(unlink((mirror.Source() + "/work/a.txt").c_str()), 0); });
    EXPECT_TRUE(Listed("c:\\work\\*.*").empty());
    DosHandle handle = kNoHandle;
    EXPECT_EQ(DosOpen("c:\\work\\a.txt", OpenAccess::Read, handle), DOS_FILE_NOT_FOUND);
}

TEST_F(FuseMirrorTest, AStoredAttributeSetBehindTheVolumesBackIsSeenAtTheNextLook) {
    const std::string host = mirror.Source() + "/work/a.txt";
    if (setxattr(host.c_str(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "no extended attributes on the mirrored folder";
    removexattr(host.c_str(), "user.probe");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    WORD attr = 0;
    ASSERT_EQ(GetFAttr("c:\\work\\a.txt", attr), 0);
    ASSERT_EQ(GetFAttr("c:\\work\\a.txt", attr), 0);
    EXPECT_EQ(attr, faArchive);
    InAnotherProcess([&] { ASSERT_EQ(setxattr(host.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0); });
    ASSERT_EQ(GetFAttr("c:\\work\\a.txt", attr), 0);
    EXPECT_EQ(attr, faArchive | faHidden);
}

// A volume without modes or extended attributes takes the attributes it can and quietly
// leaves the rest; nothing the layer does on it fails for want of them.
class FuseVolumeTest : public ::testing::TestWithParam<FuseImage::Kind> {
protected:
    void SetUp() override {
        if (!image.Mounted())
            GTEST_SKIP() << image.SkipReason();
        win.MapDriveTo('d', image.MountPoint());
    }
    void TearDown() override {
        if (GetParam() == FuseImage::Kind::Fat && image.Mounted()) {
            win.UnmapDrive('d');
            EXPECT_EQ(image.CheckFat(), "");
        }
    }

    TempWindows win;
    FuseImage image{GetParam(), win.Root()};
};

TEST_P(FuseVolumeTest, AttributesTheVolumeCannotHoldAreQuietlyLeft) {
    win.WriteFile(image.MountPoint() + "/f.txt", "f");
    for (WORD attr : {WORD(faArchive), WORD(faArchive | faHidden | faSysFile), WORD(0)}) {
        EXPECT_EQ(SetFAttr("d:\\f.txt", attr), 0) << attr;
        WORD now = 0xFFFF;
        EXPECT_EQ(GetFAttr("d:\\f.txt", now), 0);
        // Where the volume keeps extended attributes (NTFS) the bits are its own.
        if (GetParam() == FuseImage::Kind::Ntfs) {
            EXPECT_EQ(now, attr);
        }
    }
}

TEST_P(FuseVolumeTest, NamesDifferingOnlyInCaseAreOneFile) {
    win.WriteFile(image.MountPoint() + "/Report.TXT", "one");
    DosHandle handle = kNoHandle;
    ASSERT_EQ(DosOpen("d:\\REPORT.txt", OpenAccess::Read, handle), 0);
    (void)DosClose(handle);
    std::string temp;
    ASSERT_EQ(CreateTempBeside("d:\\report.txt", temp, handle), 0);
    std::size_t done = 0;
    ASSERT_EQ(DosWrite(handle, "two", 3, done), 0);
    ASSERT_EQ(DosClose(handle), 0);
    ASSERT_EQ(ReplaceFile(temp, "d:\\report.txt"), 0);
    EXPECT_EQ(Listed("d:\\*.*"), std::vector<std::string>{"Report.TXT"});
    EXPECT_EQ(win.ReadFile(image.MountPoint() + "/Report.TXT"), "two");
}

// A copy keeps its stamp through the rename that puts it in place, on volumes that give a
// renamed file the time of the rename too, whether the stamp was set before the last write or
// after it.
TEST_P(FuseVolumeTest, AReplacingCopyKeepsTheStampItWasGiven) {
    win.WriteFile(image.MountPoint() + "/report.txt", "old");
    DateTime when{2019, 6, 14, 10, 30, 20};
    DWORD stamp = 0;
    PackTime(when, stamp);
    for (const bool stampFirst : {true, false}) {
        std::string temp;
        DosHandle handle = kNoHandle;
        ASSERT_EQ(CreateTempBeside("d:\\report.txt", temp, handle), 0);
        std::size_t done = 0;
        if (stampFirst) {
            ASSERT_EQ(SetFTime(handle, stamp), 0);
        }
        ASSERT_EQ(DosWrite(handle, "new", 3, done), 0);
        if (!stampFirst) {
            ASSERT_EQ(SetFTime(handle, stamp), 0);
        }
        ASSERT_EQ(DosClose(handle), 0);
        ASSERT_EQ(ReplaceFile(temp, "d:\\report.txt"), 0);
        DWORD placed = 0;
        EXPECT_EQ(GetFileTime("d:\\report.txt", placed), 0);
        EXPECT_EQ(placed, stamp) << (stampFirst ? "stamp set before the write" : "after it");
        EXPECT_EQ(win.ReadFile(image.MountPoint() + "/report.txt"), "new");
    }
}

// A backup's second name, given new and over an older backup: NTFS has hard links (its FUSE
// driver renames without the flag that keeps an existing name), FAT and exFAT have none and
// say so, so that the backup is copied instead. The file keeps its own name either way.
// No FUSE volume is known to have second names, whatever its driver offers, so the free-space
// check counts a backup there as a copy that takes room of its own.
TEST_P(FuseVolumeTest, NoVolumeThroughFuseIsKnownToHaveSecondNames) {
    EXPECT_FALSE(DiskHasHardLinks(4));
}

TEST_P(FuseVolumeTest, ASecondNameIsMadeWhereTheVolumeHasThem) {
    const std::string file = image.MountPoint() + "/report.doc";
    const std::string backup = image.MountPoint() + "/report.~do";
    win.WriteFile(file, "first");
    if (GetParam() != FuseImage::Kind::Ntfs) {
        EXPECT_EQ(DosLinkOver("d:\\report.doc", "d:\\report.~do"), 1);
        EXPECT_EQ(win.ReadFile(file), "first");
        EXPECT_FALSE(win.Exists(backup));
        return;
    }
    ASSERT_EQ(DosLinkOver("d:\\report.doc", "d:\\report.~do"), 0);
    EXPECT_EQ(win.ReadFile(backup), "first");
    // The next version is another file under the same name; its backup replaces the older.
    ASSERT_EQ(unlink(file.c_str()), 0);
    win.WriteFile(file, "second");
    ASSERT_EQ(DosLinkOver("d:\\report.doc", "d:\\report.~do"), 0);
    EXPECT_EQ(win.ReadFile(file), "second");
    EXPECT_EQ(win.ReadFile(backup), "second");
    EXPECT_EQ(Listed("d:\\*.*"), (std::vector<std::string>{"report.doc", "report.~do"}));
}

INSTANTIATE_TEST_SUITE_P(EachVolume, FuseVolumeTest,
                         ::testing::Values(FuseImage::Kind::Fat, FuseImage::Kind::ExFat,
                                           FuseImage::Kind::Ntfs),
                         [](const ::testing::TestParamInfo<FuseImage::Kind>& info) {
                             return std::string(FuseImage::KindName(info.param));
                         });

// The kernel's own vfat keeps the DOS attributes in the directory entry, where other systems
// read them. It needs a kernel with vfat and a loop device.
TEST(KernelFatTest, AttributesLiveInTheDirectoryEntry) {
    TempWindows win;
    const std::string image = win.Root() + "/vfat.img";
    const std::string point = win.Root() + "/vfat";
    mkdir(point.c_str(), 0755);
    if (std::system(("truncate -s 32M " + image + " && mkfs.vfat " + image +
                     " >/dev/null 2>&1 && mount -t vfat -o loop " + image + " " + point +
                     " >/dev/null 2>&1")
                        .c_str()) != 0) {
        GTEST_SKIP() << "the kernel's vfat cannot be mounted here (no vfat module or no loop "
                        "device), so the FAT directory entry's attributes cannot be tested";
    }
    win.MapDriveTo('d', point);
    win.WriteFile(point + "/f.txt", "f");
    for (WORD attr : {WORD(faArchive | faHidden), WORD(faSysFile), WORD(faReadOnly | faArchive),
                      WORD(faArchive)}) {
        EXPECT_EQ(SetFAttr("d:\\f.txt", attr), 0) << attr;
        WORD now = 0;
        EXPECT_EQ(GetFAttr("d:\\f.txt", now), 0);
        EXPECT_EQ(now, attr);
        const int fd = open((point + "/f.txt").c_str(), O_RDONLY);
        std::uint32_t bits = 0;
        EXPECT_EQ(ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &bits), 0);
        close(fd);
        EXPECT_EQ(bits & (ATTR_RO | ATTR_HIDDEN | ATTR_SYS | ATTR_ARCH), attr);
    }
    umount2(point.c_str(), MNT_DETACH);
}

} // namespace
