// dirsyn42 /A with backups on, onto a real exFAT stick mounted through FUSE, killed while its
// backups or a group of copies wait staged on the stick. Every file there stays whole under
// its name, the next run copies nothing that was staged and finishes the work, and the stick
// is let go of cleanly with a sound file system.
#include "tests/faults/program_child.h"
#include "tests/support/fuse_image.h"
#include "tests/support/settings_text.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#ifdef DSQ_DIRSYN42

namespace faults {
namespace {

constexpr int kFiles = 40; // more than one group

// Every eighth file is large enough that its copy and its flush take a moment on the stick.
std::string Version(const char* which, int i) {
    std::string text = std::string(which) + " " + NumberedName(i) + " ";
    text.resize(i % 8 == 0 ? 512 * 1024 + 77 : 32 * 1024 + 77, which[0]);
    return text;
}

class StickKillTest : public ProgramRunFixture {
protected:
    void SetUp() override {
        ProgramRunFixture::SetUp();
        image_ = std::make_unique<FuseImage>(FuseImage::Kind::ExFat, windows.Root(), "stick");
        if (!image_->Mounted())
            GTEST_SKIP() << image_->SkipReason();
        windows.MapDriveTo('d', image_->MountPoint());
        windows.WriteFile(windows.WindowsDir() + "/DIRSYNQR.INI",
                          SettingsFileText({{"SynqOnly", "0"},
                                            {"AddBothWays", "1"},
                                            {"ConfirmEveryFile", "0"},
                                            {"CreateBackup", "1"},
                                            {"CreateNewDir", "1"},
                                            {"Path1", "c:\\one"},
                                            {"Path2", "d:\\two"}}));
    }
    void TearDown() override { image_.reset(); }

    void Arrange() {
        for (const char* dir : {"c:\\one", "d:\\two"}) {
            std::filesystem::remove_all(windows.Host(dir));
            std::filesystem::create_directory(windows.Host(dir));
        }
        for (int i = 0; i < kFiles; ++i) {
            windows.WriteFile("c:\\one\\" + NumberedName(i), Version("new", i), kNewTime);
            windows.WriteFile("d:\\two\\" + NumberedName(i), Version("old", i), kOldTime);
        }
    }

    // Every stick file whole under its name, old or new, a new one with its old version as
    // its backup, and no staged file in a DOS listing. Returns how many are new.
    int ExpectEveryFileWhole() { return FaultTest::ExpectEveryFileWhole(kFiles, Version); }

    std::unique_ptr<FuseImage> image_;
};

TEST_F(StickKillTest, KilledMidGroupEveryFileStaysWholeAndTheNextRunFinishes) {
    // A kill once this many files wait staged (one is a backup or a copy, more are a group),
    // then at a random moment.
    const int stagedAtKill = KillAtMoments(
        {1, 6, 20, -1}, 200, 800, 1, kFiles, [&] { Arrange(); },
        [&] { return ExpectEveryFileWhole(); });
    EXPECT_GE(stagedAtKill, 1) << "no kill came while a group of copies waited staged";
    ExpectARunChangesNothing(NumberedName(0));

    // Nothing of the killed runs holds the stick, and its file system is sound.
    windows.UnmapDrive('d');
    EXPECT_EQ(image_->CheckExFat(), "");
}

} // namespace
} // namespace faults

#endif // DSQ_DIRSYN42
