// Pair runs with backups on that something interrupts: a kill at any moment, a disk that
// fills up, a folder that turns read-only. Every target keeps its name and holds a whole
// file, old or new; every backup holds the old one; the next run finishes the work.
#include "engine/pair_run.h"
#include "fileops/backup.h"
#include "fileops/file_step_hook.h"
#include "fileops/transfer_group.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/volume.h"
#include "platform/user/message_box.h"
#include "settings/option_set.h"
#include "shell/resources/run_dialog_templates.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace faults {
namespace {

// With their backups the files must fit the 300 entries a directory may hold.
constexpr int kFiles = 140;
constexpr UINT kErrorStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;

// Contents of one version of file i, large enough that a copy takes several blocks.
std::string Version(const char* which, int i, std::size_t size) {
    std::string text = std::string(which) + " " + NumberedName(i) + " ";
    text.resize(size, which[0]);
    return text;
}

class BackupRunTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        RegisterRunDialogTemplates();
        program.options.CreateBackup = 1;
        program.pair.Dir1Path = "c:\\one";
        program.pair.Dir2Path = "d:\\two";
    }
    void TearDown() override { SetFileStepHook({}); }

    void ArrangeUpdates(std::size_t size) {
        size_ = size;
        for (int i = 0; i < kFiles; ++i) {
            windows.WriteFile("c:\\one\\" + NumberedName(i), Version("new", i, size), kNewTime);
            windows.WriteFile("d:\\two\\" + NumberedName(i), Version("old", i, size), kOldTime);
        }
    }

    void RunPairNow() {
        StoreSessionOptions(program.options);
        RunPair(program);
    }

    static void AllowStatus(ScriptedUi& ui) {
        ui.AllowModeless("DIALOG_BACKUPSTATUS");
        ui.AllowModeless("DIALOG_TRANSFERSTATUS");
    }

    int ExpectEveryFileWhole() {
        return FaultTest::ExpectEveryFileWhole(
            kFiles, [&](const char* which, int i) { return Version(which, i, size_); });
    }

    std::size_t size_ = 0;
};

// Killed at many moments, from the first backups to the last copies: the next run brings
// every file over and backs each up once, and a run after it changes nothing.
TEST_F(BackupRunTest, KilledAtAnyMomentEveryTargetStaysWhole) {
    // Four blocks a file: a run takes 140 backups, then 560 copied blocks.
    ArrangeUpdates(3 * 64 * 1024 + 100);
    auto* steps = static_cast<int*>(
        mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(steps, MAP_FAILED);
    int kills = 0;
    for (int killAt : {1, 30, 120, 150, 300, 500, 690}) {
        // Each run goes over what is left: the copies made stay, the rest is redone.
        *steps = 0;
        pid_t child = StartChild([&] {
            SetFileStepHook([steps] {
                ++*steps;
                usleep(200);
            });
            ScriptedUi ui;
            AllowStatus(ui);
            RunPairNow();
        });
        const bool reached = WaitWhileRunning(child, [&] { return *steps >= killAt; });
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!reached)
            break;
        ++kills;
        ExpectEveryFileWhole();
    }
    munmap(steps, sizeof(int));
    EXPECT_GE(kills, 4);

    {
        ScriptedUi ui;
        AllowStatus(ui);
        RunPairNow();
    }
    EXPECT_EQ(ExpectEveryFileWhole(), kFiles);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(windows.Exists("d:\\two\\" + NumberedBackup(i))) << NumberedBackup(i);
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);

    // In step now: nothing is backed up or copied again.
    {
        ScriptedUi ui;
        AllowStatus(ui);
        RunPairNow();
        EXPECT_EQ(ui.Remaining(), 0);
    }
    EXPECT_EQ(ExpectEveryFileWhole(), kFiles);
}

// A small file system for Dir2, mounted over its folder; false when mounts are not allowed.
class SmallDiskTest : public BackupRunTest {
protected:
    bool MountSmallDisk(const char* size) {
        mounted_ = mount("tmpfs", windows.Host("d:\\two").c_str(), "tmpfs", 0,
                         (std::string("size=") + size).c_str()) == 0;
        return mounted_;
    }
    void TearDown() override {
        BackupRunTest::TearDown();
        if (mounted_)
            umount2(windows.Host("d:\\two").c_str(), MNT_DETACH);
    }
    bool mounted_ = false;
};

// The disk fills up in the middle of the copies (the free-space check is told there is room,
// as a disk that another program fills would): each failed copy has its message, its old
// target and its backup stay.
TEST_F(SmallDiskTest, DiskFullMidRunKeepsOldTargetsAndBackups) {
    if (!MountSmallDisk("2m"))
        GTEST_SKIP() << "tmpfs cannot be mounted here (needs root in a mount namespace)";
    const std::size_t size = 10 * 1024;
    for (int i = 0; i < kFiles; ++i) {
        windows.WriteFile("c:\\one\\" + NumberedName(i), Version("new", i, size), kNewTime);
        windows.WriteFile("d:\\two\\" + NumberedName(i), Version("old", i, size), kOldTime);
    }
    size_ = size;
    windows.SetFreeSpace('d', std::int64_t(1) << 40);
    // Each copy takes three pages more (the old file stays as its backup), so the copies
    // run until the room left is gone.
    struct statvfs vfs {};
    ASSERT_EQ(statvfs(windows.Host("d:\\two").c_str(), &vfs), 0);
    const int fitting = static_cast<int>(vfs.f_bavail * vfs.f_frsize / (3 * 4096));
    ASSERT_LT(fitting, kFiles);
    ScriptedUi ui;
    AllowStatus(ui);
    ui.ExpectMessage(
        "Error",
        CannotCopy("c:\\one\\" + NumberedName(fitting), "d:\\two\\" + NumberedName(fitting)),
        kErrorStyle, IDCANCEL);
    RunPairNow();
    const int fresh = ExpectEveryFileWhole();
    EXPECT_EQ(fresh, fitting) << "Cancel ends the pair at the first failed copy";
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

struct ReadOnlyMoment {
    const char* name;
    int afterSteps; // backups and copied blocks before the folder turns read-only
};

class ReadOnlyMidRunTest : public BackupRunTest,
                           public ::testing::WithParamInterface<ReadOnlyMoment> {
protected:
    void TearDown() override {
        BackupRunTest::TearDown();
        MakeFolderReadOnly(windows.Host("d:\\two"), false);
    }
};

// Dir2's folder turns read-only during the backups or during the copies. A file whose backup
// could not be made is named and left as it is; a copy that cannot be written is reported;
// nothing is lost either way.
TEST_P(ReadOnlyMidRunTest, NothingIsLost) {
    if (!MakeFolderReadOnly(windows.Host("d:\\two"), false))
        GTEST_SKIP() << "no way to make a folder read-only here";
    ArrangeUpdates(100);
    int steps = 0;
    const int turnAt = GetParam().afterSteps;
    SetFileStepHook([&] {
        if (++steps == turnAt)
            MakeFolderReadOnly(windows.Host("d:\\two"), true);
    });
    ScriptedUi ui;
    AllowStatus(ui);
    // Every message is answered OK, so the run goes over every file.
    for (int i = 0; i < kFiles; ++i) {
        if (i >= turnAt) {
            ui.ExpectMessage("Error",
                             "Cannot Back Up File d:\\two\\" + NumberedName(i) +
                                 ".  The File Is Left As It Is.",
                             MB_OK | MB_ICONEXCLAMATION, IDOK);
        }
    }
    // Turned read-only after a copy's last block, the folder refuses the renames of the copies
    // staged since the last full group; they are reported when the group is placed, which
    // happens before the next file's record, that file's copy being refused at its start.
    const int staged = turnAt > kFiles ? turnAt - kFiles : 0;
    const int copied = staged / static_cast<int>(TransferGroup::kMaxFiles) *
                       static_cast<int>(TransferGroup::kMaxFiles);
    for (int i = staged; i < std::min(turnAt, kFiles); ++i) {
        ui.ExpectMessage("Error", CannotWrite("d:\\two\\" + NumberedName(i)), kErrorStyle, IDOK);
        if (i != staged)
            continue;
        for (int k = copied; k < staged; ++k) {
            ui.ExpectMessage(
                "Error", CannotCopy("c:\\one\\" + NumberedName(k), "d:\\two\\" + NumberedName(k)),
                kErrorStyle, IDOK);
        }
    }
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ExpectEveryFileWhole(), copied);
}

INSTANTIATE_TEST_SUITE_P(Moments, ReadOnlyMidRunTest,
                         ::testing::Values(ReadOnlyMoment{"DuringBackups", 100},
                                           ReadOnlyMoment{"DuringCopies", kFiles + 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A volume that keeps one name per file, as FAT does.
class OneNameVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    int LinkOver(std::string_view, std::string_view) override { return 1; }
};

// Without second names the backup is a staged copy: the file stays in place, the backup has
// its contents and stamp, and an older backup is replaced only once the new one is whole.
TEST_F(BackupRunTest, WithoutHardLinksTheBackupIsACopy) {
    MountVolume('d', std::make_shared<OneNameVolume>(windows.Host("d:\\")));
    windows.WriteFile("d:\\two\\report.doc", "the file", kOldTime);
    windows.WriteFile("d:\\two\\report.~do", "older backup", kOldTime);
    ScriptedUi ui;

    BackUpFile(program, "d:\\two\\report.doc");

    EXPECT_EQ(windows.ReadFile("d:\\two\\report.doc"), "the file");
    EXPECT_EQ(windows.ReadFile("d:\\two\\report.~do"), "the file");
    EXPECT_EQ(windows.Mtime("d:\\two\\report.~do"), kOldTime);
    struct stat file {
    }, backup{};
    ASSERT_EQ(stat(windows.Host("d:\\two\\report.doc").c_str(), &file), 0);
    ASSERT_EQ(stat(windows.Host("d:\\two\\report.~do").c_str(), &backup), 0);
    EXPECT_NE(file.st_ino, backup.st_ino);
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

} // namespace
} // namespace faults
