// The synchroniser's questions with nobody to answer them: a pair run through the console
// backend at the end of its input. Each question takes, of its answers that write and delete
// nothing, the one that lets the run go on; nothing on either disk is overwritten or erased.
#include "platform/dos/drive_map.h"
#include "platform/dos/volume.h"
#include "platform/ui/console/console_backend.h"
#include "platform/user/unattended_answers.h"
#include "shell/unattended_answers.h"
#include "tests/engine/engine_scenario.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct UnattendedCase {
    const char* name;
    std::function<void(EngineScenario&)> arrange;
    const char* asked;    // the caption of the question, as the console writes it
    const char* answered; // the answer noted at the end of input
    std::function<void(EngineScenario&)> check;
};

// A pair run through the console backend, with no input at all.
class ConsoleRun : public EngineScenario {
protected:
    ConsoleRun() { AllowStatusDialogs(); }
    void SetUp() {
        RegisterUnattendedAnswers();
        previous = SetUiBackend(&console);
    }
    void TearDown() {
        SetUiBackend(previous);
        ClearUnattendedAnswers();
    }

    std::istringstream in;
    std::ostringstream out;
    ConsoleBackend console{in, out, ConsoleInput::Piped};
    UiBackend* previous = nullptr;
};

class UnattendedAnswers : public ::testing::TestWithParam<UnattendedCase>, public ConsoleRun {
protected:
    void SetUp() override { ConsoleRun::SetUp(); }
    void TearDown() override { ConsoleRun::TearDown(); }
};

TEST_P(UnattendedAnswers, WriteAndDeleteNothingAndLetTheRunGoOn) {
    const UnattendedCase& row = GetParam();
    row.arrange(*this);
    RunPairNow();
    const std::string output = out.str();
    EXPECT_NE(output.find(std::string("--- ") + row.asked), std::string::npos) << output;
    EXPECT_NE(output.find(std::string("(end of input: ") + row.answered + ")"), std::string::npos)
        << output;
    EXPECT_EQ(program.run.StopBatch, 0) << "the run goes on with further pairs";
    EXPECT_EQ(program.run.CancelRun, 0);
    row.check(*this);
}

// A volume on which one file cannot be replaced, as one held open elsewhere.
class RefusingVolume : public HostVolume {
public:
    RefusingVolume(std::string root, std::string refused)
        : HostVolume(std::move(root)), refused_(std::move(refused)) {}
    int Replace(std::string_view temp, std::string_view target) override {
        return target == refused_ ? 5 : HostVolume::Replace(temp, target);
    }

private:
    std::string refused_;
};

void ExpectOldTarget(EngineScenario& s) {
    EXPECT_EQ(s.Contents("c:\\work\\f.txt"), std::string(1 << 20, 'o'));
}

INSTANTIATE_TEST_SUITE_P(
    Questions, UnattendedAnswers,
    ::testing::Values(
        // A much smaller newer file (emptied by mistake) does not replace the old one.
        UnattendedCase{"SizeWarningBypassesThePair",
                       [](EngineScenario& s) {
                           s.windows.WriteFile("a:\\work\\f.txt", "", s.Newer());
                           s.windows.WriteFile("c:\\work\\f.txt", std::string(1 << 20, 'o'),
                                               s.Older());
                       },
                       "Warning", "Yes", ExpectOldTarget},
        UnattendedCase{"MissingDirectoryIsNotCreated",
                       [](EngineScenario& s) {
                           s.windows.WriteFile("a:\\work\\f.txt", "new", s.Newer());
                           s.program.pair.Dir2Path = "c:\\missing";
                       },
                       "Directory Path Invalid", "No",
                       [](EngineScenario& s) { EXPECT_FALSE(s.windows.Exists("c:\\missing")); }},
        UnattendedCase{"TooLittleRoomSkipsTheDirectory",
                       [](EngineScenario& s) {
                           s.windows.WriteFile("a:\\work\\f.txt", std::string(1 << 20, 'n'),
                                               s.Newer());
                           s.windows.WriteFile("c:\\work\\f.txt", "", s.Older());
                           s.windows.SetFreeSpace('c', 1000);
                       },
                       "Insufficient Disk Space", "OK",
                       [](EngineScenario& s) { EXPECT_EQ(s.Contents("c:\\work\\f.txt"), ""); }},
        UnattendedCase{"ConfirmationGoesToTheNextDirectory",
                       [](EngineScenario& s) {
                           s.program.options.ConfirmEveryFile = 1;
                           s.ArrangeTwoUpdates();
                       },
                       "Synq Confirmation", "Next Directory",
                       [](EngineScenario& s) {
                           EXPECT_EQ(s.Contents("c:\\work\\a.txt"), "old a");
                           EXPECT_EQ(s.Contents("c:\\work\\b.txt"), "old b");
                       }},
        // A file that cannot be written does not end the pair: the next one is still copied.
        UnattendedCase{"CopyErrorGoesOnWithTheRestOfThePair",
                       [](EngineScenario& s) {
                           s.ArrangeTwoUpdates();
                           MountVolume('c', std::make_shared<RefusingVolume>(s.windows.Host("c:\\"),
                                                                             "\\work\\a.txt"));
                       },
                       "Error", "OK",
                       [](EngineScenario& s) {
                           EXPECT_EQ(s.Contents("c:\\work\\a.txt"), "old a");
                           EXPECT_EQ(s.Contents("c:\\work\\b.txt"), "new b");
                       }},
        UnattendedCase{
            "CleanUpDeletionGoesToTheNextDirectory",
            [](EngineScenario& s) {
                s.SetMode(SynqMode::CleanUp);
                // One file of three: no mass deletion to warn about.
                for (const std::string name : {"a.txt", "b.txt"}) {
                    s.windows.WriteFile("a:\\work\\" + name, "same", s.Older());
                    s.windows.WriteFile("c:\\work\\" + name, "same", s.Older());
                }
                s.windows.WriteFile("c:\\work\\extra.txt", "stays", s.Older());
            },
            "Synq CleanUp Confirmation", "Next Directory",
            [](EngineScenario& s) { EXPECT_EQ(s.Contents("c:\\work\\extra.txt"), "stays"); }}),
    [](const auto& info) { return std::string(info.param.name); });

class StatusDialogs : public ::testing::Test, public ConsoleRun {
protected:
    void SetUp() override { ConsoleRun::SetUp(); }
    void TearDown() override { ConsoleRun::TearDown(); }
};

// The backup dialog's text never changes, so it is written when it opens; the copy status
// follows under its own caption.
TEST_F(StatusDialogs, AreWrittenWhenTheyOpen) {
    program.options.CreateBackup = 1;
    ArrangeTwoUpdates();
    RunPairNow();
    const std::string output = out.str();
    EXPECT_NE(output.find("--- Creating Backups\nSynqR Is Creating Backup Files ...\n"
                          "--- Synq Status\nIs Being Copied To:\na:\\work\\a.txt\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(Contents("c:\\work\\a.~tx"), "old a");
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "new a");
}

} // namespace
