// The unattended copies that replace files are staged in groups, flushed once, then put in
// place in the order of the plan. A flush or rename that fails costs only its own file, which
// keeps its old target and has its message; a Cancel keeps the complete copies of the group
// and drops the one under way.
#include "engine/pair_run.h"
#include "fileops/file_step_hook.h"
#include "fileops/transfer_group.h"
#include "platform/dos/file_io.h"
#include "platform/dos/staged_write.h"
#include "platform/host/staged_flusher.h"
#include "platform/host/staged_replace.h"
#include "platform/user/message_box.h"
#include "settings/option_set.h"
#include "shell/resources/run_dialog_templates.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <cstdio>
#include <linux/magic.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/vfs.h>
#include <utility>
#include <vector>

namespace faults {
namespace {

constexpr int kReplaced = static_cast<int>(TransferGroup::kMaxFiles) + 8; // more than one group
constexpr int kNew = 3;
constexpr UINT kErrorStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;

std::string Dir2(int i) {
    return "d:\\two\\" + NumberedName(i);
}

class CopyGroupTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        RegisterRunDialogTemplates();
        program.options.Add1To2 = 1;
        program.options.CreateBackup = 0;
        program.pair.Dir1Path = "c:\\one";
        program.pair.Dir2Path = "d:\\two";
        Arrange();
        SetStagedReplaceObserver(
            [this](StagedStep step, const std::string& name) { steps.emplace_back(step, name); });
    }
    void TearDown() override {
        SetStagedReplaceObserver({});
        SetFileStepHook({});
        HoldStagedFlushesUntilAwaited(false);
        FlushGroupFilesAlone(false);
    }

    // The tests of flushes started early: each file of a group is flushed on its own, and
    // every flush waits until its owner comes to it.
    void HoldEachFilesFlush() {
        FlushGroupFilesAlone(true);
        HoldStagedFlushesUntilAwaited(true);
    }

    bool Dir2OnADiskFileSystem() const {
        struct statfs fs;
        return statfs(windows.Host("d:\\two").c_str(), &fs) == 0 &&
               (fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == XFS_SUPER_MAGIC ||
                fs.f_type == BTRFS_SUPER_MAGIC);
    }

    // Dir1 holds the new versions; Dir2 the old ones of the first files, none of the last.
    void Arrange() {
        for (int i = 0; i < kReplaced + kNew; ++i) {
            windows.WriteFile("c:\\one\\" + NumberedName(i), "new " + NumberedName(i), kNewTime);
            if (i < kReplaced)
                windows.WriteFile(Dir2(i), "old " + NumberedName(i), kOldTime);
        }
    }

    void RunPairNow() {
        StoreSessionOptions(program.options);
        ui_->AllowModeless("DIALOG_TRANSFERSTATUS");
        RunPair(program);
    }

    int IndexOf(StagedStep step, const std::string& name) const {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].first == step && steps[i].second == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // How many Dir2 files hold the new version; every one holds a whole version.
    int NewFiles() {
        int fresh = 0;
        for (int i = 0; i < kReplaced; ++i) {
            const std::string contents = windows.ReadFile(Dir2(i));
            EXPECT_TRUE(contents == "new " + NumberedName(i) ||
                        contents == "old " + NumberedName(i))
                << NumberedName(i);
            fresh += contents == "new " + NumberedName(i) ? 1 : 0;
        }
        return fresh;
    }

    // What the status window's Cancel does, while the eleventh file is copied; the copy sees
    // it at its next look, a moment later.
    void CancelWhileTheEleventhFileIsCopied() {
        SetFileStepHook([this, blocks = 0]() mutable {
            if (++blocks != 11)
                return;
            program.run.AbortPair = 1;
            program.run.CancelRun = 1;
            usleep(150 * 1000);
        });
    }

    // The copy of file i is to fail: its message comes, answered with OK.
    void ExpectFailedCopy(int i) {
        ui_->ExpectMessage("Error", CannotCopy("c:\\one\\" + NumberedName(i), Dir2(i)), kErrorStyle,
                           IDOK);
    }

    // File i alone kept its old target, whole and with its old stamp; the others went in, and
    // nothing staged is left.
    void ExpectOnlyItsOldTargetKept(int i) {
        EXPECT_EQ(ui_->Remaining(), 0);
        EXPECT_EQ(windows.ReadFile(Dir2(i)), "old " + NumberedName(i));
        EXPECT_EQ(windows.Mtime(Dir2(i)), kOldTime);
        EXPECT_EQ(NewFiles(), kReplaced - 1);
        EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
    }

    std::vector<std::pair<StagedStep, std::string>> steps;
    std::unique_ptr<ScriptedUi> ui_ = std::make_unique<ScriptedUi>();
};

// The first group's files are all flushed before the first of them is renamed, the renames
// keep the plan's order, and the folder's entry is flushed once a group. New names wait for no
// flush of their own.
TEST_F(CopyGroupTest, AGroupIsFlushedOnceThenPutInPlaceInOrder) {
    RunPairNow();
    EXPECT_EQ(NewFiles(), kReplaced);
    const int group = static_cast<int>(TransferGroup::kMaxFiles);
    const int firstRename = IndexOf(StagedStep::Renamed, Dir2(0));
    for (int i = 0; i < group; ++i) {
        EXPECT_GE(IndexOf(StagedStep::DataFlushed, Dir2(i)), 0) << NumberedName(i);
        EXPECT_LT(IndexOf(StagedStep::DataFlushed, Dir2(i)), firstRename) << NumberedName(i);
        if (i > 0) {
            EXPECT_GT(IndexOf(StagedStep::Renamed, Dir2(i)),
                      IndexOf(StagedStep::Renamed, Dir2(i - 1)));
        }
    }
    // The second group starts after the first is in place.
    EXPECT_GT(IndexOf(StagedStep::DataFlushed, Dir2(group)),
              IndexOf(StagedStep::Renamed, Dir2(group - 1)));
    for (int i = kReplaced; i < kReplaced + kNew; ++i) {
        EXPECT_EQ(windows.ReadFile(Dir2(i)), "new " + NumberedName(i));
        EXPECT_EQ(IndexOf(StagedStep::DataFlushed, Dir2(i)), -1) << NumberedName(i);
        EXPECT_GE(IndexOf(StagedStep::Renamed, Dir2(i)), 0) << NumberedName(i);
    }
    int folderFlushes = 0;
    for (const auto& step : steps)
        folderFlushes += step.first == StagedStep::FolderFlushed ? 1 : 0;
    // Once for each group; a new name waits for the flush of its drive.
    EXPECT_EQ(folderFlushes, 2);
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

// On a disk file system of this machine, a group is flushed by one flush of its volume (two
// groups here, both on d:), and no file waits for a flush of its own.
TEST_F(CopyGroupTest, AGroupOnADiskIsFlushedByOneFlushOfItsVolume) {
    if (!Dir2OnADiskFileSystem())
        GTEST_SKIP() << "the test folder does not lie on ext4, XFS or Btrfs";
    const std::size_t before = VolumeFlushesSoFar();
    RunPairNow();
    EXPECT_EQ(VolumeFlushesSoFar() - before, 2u);
    EXPECT_EQ(NewFiles(), kReplaced);
    for (int i = 0; i < kReplaced; ++i)
        EXPECT_GE(IndexOf(StagedStep::DataFlushed, Dir2(i)), 0) << NumberedName(i);
}

// Where the flush of the volume fails, each file of the group is flushed on its own, so that
// only a file whose own flush fails keeps its old target and has its message.
TEST_F(CopyGroupTest, AFailedVolumeFlushCostsOnlyTheFilesThatCannotBeWritten) {
    if (!Dir2OnADiskFileSystem())
        GTEST_SKIP() << "the test folder does not lie on ext4, XFS or Btrfs";
    FailNextVolumeFlush();
    FailNextStagedStep(StagedStep::DataFlushed, NumberedName(9));
    ExpectFailedCopy(9);
    RunPairNow();
    ExpectOnlyItsOldTargetKept(9);
}

// A file of the group whose flush, or whose rename, fails keeps its old target and has the
// message of a failed copy; the rest of the group goes in.
TEST_F(CopyGroupTest, AFailedFlushOrRenameCostsOnlyItsOwnFile) {
    for (StagedStep step : {StagedStep::DataFlushed, StagedStep::Renamed}) {
        SCOPED_TRACE(step == StagedStep::DataFlushed ? "flush" : "rename");
        Arrange();
        FailNextStagedStep(step, NumberedName(5));
        ExpectFailedCopy(5);
        RunPairNow();
        ExpectOnlyItsOldTargetKept(5);
        // One scripted backend at a time: the old one goes before the next is made.
        ui_.reset();
        ui_ = std::make_unique<ScriptedUi>();
    }
}

// Cancel in the status window while the eleventh file is copied: the ten complete copies of
// the group are put in place, the one under way is dropped, and nothing else is touched.
TEST_F(CopyGroupTest, CancelKeepsTheGroupsCompleteCopies) {
    CancelWhileTheEleventhFileIsCopied();
    RunPairNow();
    EXPECT_EQ(NewFiles(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(windows.ReadFile(Dir2(i)), "new " + NumberedName(i));
    EXPECT_FALSE(windows.Exists(Dir2(kReplaced)));
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

// Each copy's flush starts while the next file is copied; here every one is still under way
// when its group is placed. Placing waits for them: every file of the group is on the disk
// before the first rename, none is closed while its flush runs (its flush would fail and the
// old target stay), and the renames keep the plan's order.
TEST_F(CopyGroupTest, FlushesStillUnderWayAreWaitedForBeforeTheRenames) {
    HoldEachFilesFlush();
    RunPairNow();
    EXPECT_EQ(NewFiles(), kReplaced);
    const int group = static_cast<int>(TransferGroup::kMaxFiles);
    const int firstRename = IndexOf(StagedStep::Renamed, Dir2(0));
    for (int i = 0; i < kReplaced; ++i) {
        const int firstOfGroup = i < group ? 0 : group;
        EXPECT_GE(IndexOf(StagedStep::DataFlushed, Dir2(i)), 0) << NumberedName(i);
        EXPECT_LT(IndexOf(StagedStep::DataFlushed, Dir2(i)),
                  IndexOf(StagedStep::Renamed, Dir2(firstOfGroup)))
            << NumberedName(i);
        if (i > 0) {
            EXPECT_GT(IndexOf(StagedStep::Renamed, Dir2(i)),
                      IndexOf(StagedStep::Renamed, Dir2(i - 1)));
        }
    }
    EXPECT_GE(firstRename, 0);
    EXPECT_EQ(HeldFlushesThatLostTheirFile(), 0u);
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

// A flush started early that fails, in the middle of a group and of the files under way:
// that file alone keeps its old target and has its message; the others of its group go in.
TEST_F(CopyGroupTest, AFailedEarlyFlushCostsOnlyItsOwnFile) {
    HoldEachFilesFlush();
    FailNextStagedStep(StagedStep::DataFlushed, NumberedName(7));
    ExpectFailedCopy(7);
    RunPairNow();
    ExpectOnlyItsOldTargetKept(7);
    EXPECT_EQ(IndexOf(StagedStep::DataFlushed, Dir2(7)), -1);
    EXPECT_EQ(IndexOf(StagedStep::Renamed, Dir2(7)), -1);
    EXPECT_GE(IndexOf(StagedStep::Discarded, Dir2(7)), 0);
    EXPECT_EQ(HeldFlushesThatLostTheirFile(), 0u);
}

// Cancel while the group's flushes are under way: the complete copies wait for their flushes
// and go in, the one being copied is dropped, nothing staged stays, and the files the Cancel
// came before keep their old contents whole.
TEST_F(CopyGroupTest, CancelWhileFlushesAreUnderWay) {
    HoldEachFilesFlush();
    CancelWhileTheEleventhFileIsCopied();
    RunPairNow();
    EXPECT_EQ(NewFiles(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(windows.ReadFile(Dir2(i)), "new " + NumberedName(i));
        EXPECT_LT(IndexOf(StagedStep::DataFlushed, Dir2(i)), IndexOf(StagedStep::Renamed, Dir2(0)));
    }
    for (int i = 10; i < kReplaced; ++i)
        EXPECT_EQ(windows.Mtime(Dir2(i)), kOldTime) << NumberedName(i);
    EXPECT_EQ(IndexOf(StagedStep::DataFlushed, Dir2(10)), -1);
    EXPECT_EQ(HeldFlushesThatLostTheirFile(), 0u);
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

// A group the run leaves by an exception, its flushes under way: each staged copy is erased
// once its flush is over (never closed under it), and every old target stays as it was.
TEST_F(CopyGroupTest, AGroupLeftByAnExceptionErasesItsCopiesAfterTheirFlushes) {
    HoldEachFilesFlush();
    constexpr int kStaged = 5;
    EXPECT_THROW(
        {
            TransferGroup group;
            for (int i = 0; i < kStaged; ++i) {
                PendingTransfer transfer;
                transfer.Source = "c:\\one\\" + NumberedName(i);
                transfer.Target = Dir2(i);
                std::string temp;
                DosHandle handle = -1;
                ASSERT_EQ(CreateTempBeside(Dir2(i), temp, handle), DOS_OK);
                const std::string contents = "new " + NumberedName(i);
                std::size_t put = 0;
                ASSERT_EQ(DosWrite(handle, contents.data(), contents.size(), put), DOS_OK);
                transfer.State.Staged = StageDosReplace(handle, temp, Dir2(i));
                group.Add(std::move(transfer));
            }
            EXPECT_EQ(TempFilesIn("d:\\two"), std::size_t(kStaged));
            throw std::runtime_error("the run is left");
        },
        std::runtime_error);
    for (int i = 0; i < kStaged; ++i)
        EXPECT_EQ(windows.ReadFile(Dir2(i)), "old " + NumberedName(i));
    EXPECT_EQ(IndexOf(StagedStep::Renamed, Dir2(0)), -1);
    EXPECT_GE(IndexOf(StagedStep::Discarded, Dir2(kStaged - 1)), 0);
    EXPECT_EQ(HeldFlushesThatLostTheirFile(), 0u);
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

} // namespace
} // namespace faults
