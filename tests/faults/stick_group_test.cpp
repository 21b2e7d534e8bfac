// Unattended runs with backups on, onto real FAT, exFAT and NTFS sticks mounted through FUSE:
// the copies that replace files go in groups (staged, flushed together, renamed in order),
// and where the volume keeps one name per file the backups are staged copies too. Every
// target ends up with the new version, every backup with the old, and nothing staged stays.
#include "engine/pair_run.h"
#include "fileops/file_step_hook.h"
#include "fileops/transfer_group.h"
#include "platform/host/staged_replace.h"
#include "platform/user/message_box.h"
#include "settings/option_set.h"
#include "shell/resources/run_dialog_templates.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/fuse_image.h"
#include "tests/support/scripted_ui.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace faults {
namespace {

constexpr int kFiles = static_cast<int>(TransferGroup::kMaxFiles) + 8; // more than one group
constexpr std::size_t kLarge = 3 * 1024 * 1024 + 300;
constexpr std::size_t kSmall = 16 * 1024;
// An odd second with a fraction: a FAT stick cannot keep it as it is.
constexpr timespec kNewStamp = {kNewTime + 1, 700'000'000};

std::string Dir2(int i) {
    return "d:\\two\\" + NumberedName(i);
}
// Every twentieth file takes several blocks of a copy and more than a moment of its flush.
std::size_t SizeOf(int i) {
    return i % 20 == 0 ? kLarge : kSmall + static_cast<std::size_t>(i) * 7;
}
std::string Version(const char* which, int i) {
    std::string text = std::string(which) + " " + NumberedName(i) + " ";
    text.resize(SizeOf(i), which[0]);
    return text;
}

bool NotLater(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// What a folder holds, each file's contents and exact stamp, temporary files included.
using Snapshot = std::map<std::string, std::pair<std::string, timespec>>;

class StickGroupTest : public FaultTest, public ::testing::WithParamInterface<FuseImage::Kind> {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        image_ = std::make_unique<FuseImage>(GetParam(), windows.Root(), "stick");
        if (!image_->Mounted())
            GTEST_SKIP() << image_->SkipReason();
        windows.MapDriveTo('d', image_->MountPoint());
        windows.MakeDir("d:\\two");
        RegisterRunDialogTemplates();
        program.options.CreateBackup = 1;
        program.pair.Dir1Path = "c:\\one";
        program.pair.Dir2Path = "d:\\two";
        SetStagedReplaceObserver(
            [this](StagedStep step, const std::string& name) { steps_.emplace_back(step, name); });
    }
    void TearDown() override {
        SetStagedReplaceObserver({});
        SetFileStepHook({});
        // The stick is let go of before the fixture's folder goes.
        image_.reset();
    }

    bool NoHardLinks() const { return GetParam() != FuseImage::Kind::Ntfs; }

    void Arrange() {
        for (int i = 0; i < kFiles; ++i) {
            windows.WriteFile("c:\\one\\" + NumberedName(i), Version("new", i));
            const timespec times[2] = {kNewStamp, kNewStamp};
            ASSERT_EQ(
                utimensat(AT_FDCWD, windows.Host("c:\\one\\" + NumberedName(i)).c_str(), times, 0),
                0);
            windows.WriteFile(Dir2(i), Version("old", i), kOldTime);
        }
    }

    void RunPairNow(ScriptedUi& ui) {
        ui.AllowModeless("DIALOG_BACKUPSTATUS");
        ui.AllowModeless("DIALOG_TRANSFERSTATUS");
        StoreSessionOptions(program.options);
        RunPair(program);
        EXPECT_EQ(ui.Remaining(), 0);
    }

    Snapshot Take(const std::string& dosDir) const {
        Snapshot snapshot;
        for (const std::string& name : HostNames(dosDir)) {
            const std::string host = windows.Host(dosDir) + "/" + name;
            struct stat st {};
            EXPECT_EQ(stat(host.c_str(), &st), 0) << host;
            snapshot[name] = {windows.ReadFile(host), st.st_mtim};
        }
        return snapshot;
    }

    timespec StampOf(const std::string& dosPath) const {
        struct stat st {};
        EXPECT_EQ(stat(windows.Host(dosPath).c_str(), &st), 0) << dosPath;
        return st.st_mtim;
    }

    int IndexOf(StagedStep step, const std::string& name) const {
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (steps_[i].first == step && steps_[i].second == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::unique_ptr<FuseImage> image_;
    std::vector<std::pair<StagedStep, std::string>> steps_;
};

// Forty files replaced on the stick, more than a group's count, a few of them several MiB:
// every target has the new version with the stamp the volume can keep of its source's, every
// backup the old version and its stamp, nothing staged is left, and a second run finds the
// pair in step.
TEST_P(StickGroupTest, GroupedCopiesAndBackupsLeaveEveryFileWhole) {
    Arrange();
    const timespec oldStamp = StampOf(Dir2(0));
    {
        ScriptedUi ui;
        RunPairNow(ui);
    }

    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(NumberedName(i));
        EXPECT_EQ(windows.ReadFile(Dir2(i)), Version("new", i));
        const timespec stamp = StampOf(Dir2(i));
        EXPECT_TRUE(NotLater(stamp, kNewStamp)) << "a copy never looks newer than its source";
        EXPECT_EQ(stamp.tv_sec / 2, kNewStamp.tv_sec / 2);
        const std::string backup = "d:\\two\\" + NumberedBackup(i);
        EXPECT_EQ(windows.ReadFile(backup), Version("old", i));
        const timespec backupStamp = StampOf(backup);
        EXPECT_EQ(backupStamp.tv_sec, oldStamp.tv_sec);
        EXPECT_EQ(backupStamp.tv_nsec, oldStamp.tv_nsec);
        // A backup is a second name of the old file where the volume has them, a staged copy
        // of it where it has not.
        EXPECT_EQ(IndexOf(StagedStep::Renamed, backup) >= 0, NoHardLinks());
    }
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
    EXPECT_EQ(HostNames("d:\\two").size(), std::size_t(2 * kFiles));

    // The copies went in groups: the first group's files all reached the stick before the
    // first of them took its target's name, and the second group followed the first.
    const int group = static_cast<int>(TransferGroup::kMaxFiles);
    const int firstRename = IndexOf(StagedStep::Renamed, Dir2(0));
    ASSERT_GE(firstRename, 0);
    for (int i = 0; i < kFiles; ++i) {
        const int flushed = IndexOf(StagedStep::DataFlushed, Dir2(i));
        EXPECT_GE(flushed, 0) << NumberedName(i);
        EXPECT_LT(flushed, IndexOf(StagedStep::Renamed, Dir2(i))) << NumberedName(i);
        if (i < group) {
            EXPECT_LT(flushed, firstRename) << NumberedName(i);
        }
    }
    EXPECT_GT(IndexOf(StagedStep::DataFlushed, Dir2(group)),
              IndexOf(StagedStep::Renamed, Dir2(group - 1)));
    EXPECT_EQ(IndexOf(StagedStep::Discarded, Dir2(0)), -1);

    // In step now: nothing is backed up, staged or copied again.
    const Snapshot dir1 = Take("c:\\one");
    const Snapshot dir2 = Take("d:\\two");
    steps_.clear();
    {
        ScriptedUi ui;
        RunPairNow(ui);
    }
    EXPECT_TRUE(steps_.empty());
    auto same = [](const Snapshot& a, const Snapshot& b) {
        if (a.size() != b.size())
            return false;
        for (const auto& [name, held] : a) {
            const auto other = b.find(name);
            if (other == b.end() || other->second.first != held.first ||
                other->second.second.tv_sec != held.second.tv_sec ||
                other->second.second.tv_nsec != held.second.tv_nsec)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(same(Take("c:\\one"), dir1));
    EXPECT_TRUE(same(Take("d:\\two"), dir2));

    if (GetParam() == FuseImage::Kind::Fat) {
        windows.UnmapDrive('d');
        EXPECT_EQ(image_->CheckFat(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EachVolume, StickGroupTest,
                         ::testing::Values(FuseImage::Kind::Fat, FuseImage::Kind::ExFat,
                                           FuseImage::Kind::Ntfs),
                         [](const ::testing::TestParamInfo<FuseImage::Kind>& info) {
                             return std::string(FuseImage::KindName(info.param));
                         });

} // namespace
} // namespace faults
