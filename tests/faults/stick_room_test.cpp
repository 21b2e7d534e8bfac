// A small real FAT stick, mounted through FUSE, that has too little room for a group of copies
// staged beside their old files: a plan that cannot fit is asked about before anything is
// written, and a stick that another writer fills in the middle of a group costs only the
// copies that could not be staged.
#include "engine/pair_run.h"
#include "fileops/file_step_hook.h"
#include "platform/user/message_box.h"
#include "settings/option_set.h"
#include "shell/resources/run_dialog_templates.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/fuse_image.h"
#include "tests/support/scripted_ui.h"

#include <cstdio>
#include <memory>
#include <string>
#include <sys/statvfs.h>

namespace faults {
namespace {

constexpr long kImageBytes = 8L * 1024 * 1024;
constexpr int kFiles = 8;
// Whole clusters of the image, so that what the stick reports free is what the files take.
constexpr std::size_t kCluster = 16 * 1024;
constexpr UINT kErrorStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;

std::string Version(const char* which, int i, std::size_t size) {
    std::string text = std::string(which) + " " + NumberedName(i) + " ";
    text.resize(size, which[0]);
    return text;
}

class StickRoomTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        image_ =
            std::make_unique<FuseImage>(FuseImage::Kind::Fat, windows.Root(), "stick", kImageBytes);
        if (!image_->Mounted())
            GTEST_SKIP() << image_->SkipReason();
        windows.MapDriveTo('d', image_->MountPoint());
        windows.MakeDir("d:\\two");
        RegisterRunDialogTemplates();
        program.pair.Dir1Path = "c:\\one";
        program.pair.Dir2Path = "d:\\two";
    }
    void TearDown() override {
        SetFileStepHook({});
        if (image_ && image_->Mounted()) {
            windows.UnmapDrive('d');
            EXPECT_EQ(image_->CheckFat(), "");
        }
        image_.reset();
    }

    void Arrange(std::size_t size) {
        size_ = size;
        for (int i = 0; i < kFiles; ++i) {
            windows.WriteFile("c:\\one\\" + NumberedName(i), Version("new", i, size), kNewTime);
            windows.WriteFile("d:\\two\\" + NumberedName(i), Version("old", i, size), kOldTime);
        }
    }

    std::int64_t FreeBytes() const {
        struct statvfs vfs {};
        EXPECT_EQ(statvfs(image_->MountPoint().c_str(), &vfs), 0);
        return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
    }

    // Another writer takes the stick's room until bytes are left free.
    void FillLeaving(std::int64_t bytes) {
        const std::string filler = image_->MountPoint() + "/filler.bin";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(kCluster, 'f');
        while (FreeBytes() > bytes) {
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                break;
        }
        close(fd);
    }

    void RunPairNow(ScriptedUi& ui) {
        ui.AllowModeless("DIALOG_BACKUPSTATUS");
        ui.AllowModeless("DIALOG_TRANSFERSTATUS");
        StoreSessionOptions(program.options);
        RunPair(program);
        EXPECT_EQ(ui.Remaining(), 0);
    }

    // How many stick files hold the new version; each holds a whole one.
    int NewFiles() {
        int fresh = 0;
        for (int i = 0; i < kFiles; ++i) {
            const std::string contents = windows.ReadFile("d:\\two\\" + NumberedName(i));
            const bool isNew = contents == Version("new", i, size_);
            EXPECT_TRUE(isNew || contents == Version("old", i, size_)) << NumberedName(i);
            fresh += isNew ? 1 : 0;
        }
        return fresh;
    }

    std::unique_ptr<FuseImage> image_;
    std::size_t size_ = 0;
};

// With backups on, the stick takes a copy of each old file, and the old files stay until
// their group is placed: room for the plan's growth and the backups, but not for the staged
// group as well, is asked about before any backup or copy is made.
TEST_F(StickRoomTest, TooLittleRoomForTheGroupIsAskedBeforeAnythingIsWritten) {
    program.options.CreateBackup = 1;
    Arrange(16 * kCluster);
    const std::int64_t replaced = std::int64_t(kFiles) * 16 * kCluster;
    // Room for the backups with the check's margin, and two clusters over.
    FillLeaving(replaced * 1000 / 980 + 2 * kCluster);
    ASSERT_GT(FreeBytes(), replaced * 1000 / 980);
    ASSERT_LT(FreeBytes(), 2 * replaced);
    ScriptedUi ui;
    ui.ExpectMessage("Insufficient Disk Space",
                     "The D Drive Has Insufficient Space For The File Operations Related To The "
                     "C:\\ONE Directory.  This Directory Will Not Be Synqed.  Press OK To "
                     "Continue With Other Directories Or Cancel To End This Synq.",
                     kErrorStyle, IDOK);
    RunPairNow(ui);
    EXPECT_EQ(NewFiles(), 0);
    EXPECT_EQ(HostNames("d:\\two").size(), std::size_t(kFiles)) << "a backup was made";

    // With the other writer's file gone there is room, and the run does it all.
    ASSERT_EQ(unlink((image_->MountPoint() + "/filler.bin").c_str()), 0);
    ScriptedUi roomy;
    RunPairNow(roomy);
    EXPECT_EQ(NewFiles(), kFiles);
    EXPECT_EQ(HostNames("d:\\two").size(), std::size_t(2 * kFiles));
}

// Another writer fills the stick once the third copy of a group is written. The fourth copy
// cannot be staged: it keeps its old target and has the message of a failed copy. The three
// staged are placed before its record, which gives their old files' room back, so that the
// next three fit and the last does not.
TEST_F(StickRoomTest, RoomRunningOutMidGroupCostsOnlyTheCopiesNotStaged) {
    program.options.CreateBackup = 0;
    Arrange(kCluster);
    int blocks = 0;
    SetFileStepHook([&] {
        if (++blocks == 3)
            FillLeaving(0);
    });
    ScriptedUi ui;
    for (int failed : {3, 7}) {
        ui.ExpectMessage(
            "Error",
            CannotCopy("c:\\one\\" + NumberedName(failed), "d:\\two\\" + NumberedName(failed)),
            kErrorStyle, IDOK);
    }
    RunPairNow(ui);
    EXPECT_EQ(NewFiles(), kFiles - 2);
    for (int i = 0; i < kFiles; ++i) {
        const bool failed = i == 3 || i == 7;
        EXPECT_EQ(windows.Mtime("d:\\two\\" + NumberedName(i)), failed ? kOldTime : kNewTime)
            << NumberedName(i);
    }
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

} // namespace
} // namespace faults
