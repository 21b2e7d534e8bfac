// The unattended copies that replace files are staged in groups, flushed once, then put in
// place in the order of the plan. A flush or rename that fails costs only its own file, which
// keeps its old target and has its message; a Cancel keeps the complete copies of the group
// and drops the one under way.
#include "engine/pair_run.h"
#include "fileops/file_step_hook.h"
#include "fileops/transfer_group.h"
#include "platform/host/staged_replace.h"
#include "platform/user/message_box.h"
#include "settings/option_set.h"
#include "shell/resources/run_dialog_templates.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace faults {
namespace {

constexpr int kReplaced = 40; // more than one group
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

// A file of the group whose flush, or whose rename, fails keeps its old target and has the
// message of a failed copy; the rest of the group goes in.
TEST_F(CopyGroupTest, AFailedFlushOrRenameCostsOnlyItsOwnFile) {
    for (StagedStep step : {StagedStep::DataFlushed, StagedStep::Renamed}) {
        SCOPED_TRACE(step == StagedStep::DataFlushed ? "flush" : "rename");
        Arrange();
        FailNextStagedStep(step, NumberedName(5));
        ui_->ExpectMessage("Error", CannotCopy("c:\\one\\" + NumberedName(5), Dir2(5)), kErrorStyle,
                           IDOK);
        RunPairNow();
        EXPECT_EQ(ui_->Remaining(), 0);
        EXPECT_EQ(windows.ReadFile(Dir2(5)), "old " + NumberedName(5));
        EXPECT_EQ(windows.Mtime(Dir2(5)), kOldTime);
        EXPECT_EQ(NewFiles(), kReplaced - 1);
        EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
        // One scripted backend at a time: the old one goes before the next is made.
        ui_.reset();
        ui_ = std::make_unique<ScriptedUi>();
    }
}

// Cancel in the status window while the eleventh file is copied: the ten complete copies of
// the group are put in place, the one under way is dropped, and nothing else is touched.
TEST_F(CopyGroupTest, CancelKeepsTheGroupsCompleteCopies) {
    int blocks = 0;
    SetFileStepHook([&] {
        if (++blocks != 11)
            return;
        // What the status window's Cancel does; the copy sees it at its next look.
        program.run.AbortPair = 1;
        program.run.CancelRun = 1;
        usleep(150 * 1000);
    });
    RunPairNow();
    EXPECT_EQ(NewFiles(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(windows.ReadFile(Dir2(i)), "new " + NumberedName(i));
    EXPECT_FALSE(windows.Exists(Dir2(kReplaced)));
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

} // namespace
} // namespace faults
