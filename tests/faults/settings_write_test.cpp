// Settings writes killed at any moment: DIRSYNQR.INI is always a whole file, every key in it
// is one that some write put there, the batch lists stay, and the next start reads it
// without a single error message.
#include "platform/profile/profile.h"
#include "settings/settings_file.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <string>
#include <vector>

namespace faults {
namespace {

const std::vector<std::string> kOptionKeys = {"SynqOnly",
                                              "Add1To2",
                                              "AddBothWays",
                                              "CleanUp",
                                              "ConfirmEveryFile",
                                              "CreateBackup",
                                              "CreateNewDir",
                                              "SelectSeparate",
                                              "UseDir1",
                                              "UseDir1And",
                                              "UseSubOnly",
                                              "UseBatchFile",
                                              "IgnoreOptSyq",
                                              "UseBorDlg",
                                              "UseLongFileNames",
                                              "Incl",
                                              "Excl",
                                              "ArchiveFilter",
                                              "ReadOnlyFilter",
                                              "HiddenFilter",
                                              "SystemFilter",
                                              "ExclDays",
                                              "ExclDaysDriveInt",
                                              "InclFile",
                                              "ExclFile",
                                              "ExclDaysString",
                                              "ExclDaysDriveString",
                                              "ExtString",
                                              "FileString"};

std::string Setting(const std::string& key) {
    return GetPrivateProfileString("DIRSYNQR", key, "*", 256, "DIRSYNQR.INI");
}

class SettingsWriteTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        ScriptedUi ui;
        SaveSettings(program.options);
        ASSERT_TRUE(
            WritePrivateProfileString("Batch1", "DirPair1", "c:\\one!d:\\two", "DIRSYNQR.INI"));
    }

    // Saves the settings over and over, every round with other values, until killed.
    [[noreturn]] void SaveForever() {
        ScriptedUi ui;
        for (int round = 0;; ++round) {
            program.options.SynqOnly = static_cast<std::int16_t>(round & 1);
            program.options.CleanUp = static_cast<std::int16_t>(round & 1);
            program.options.ExtString = round & 1 ? "doc" : "txt";
            SaveSettings(program.options);
        }
    }

    void ExpectWholeFile(int delayUs) {
        auto keys = GetPrivateProfileKeyNames("DIRSYNQR", "DIRSYNQR.INI");
        for (const auto& key : kOptionKeys) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
                << key << " lost by a kill after " << delayUs << " us";
        }
        for (const char* key : {"SynqOnly", "CleanUp"}) {
            std::string value = Setting(key);
            EXPECT_TRUE(value == "0" || value == "1") << key << "=" << value;
        }
        std::string ext = Setting("ExtString");
        EXPECT_TRUE(ext == "" || ext == "doc" || ext == "txt") << "ExtString=" << ext;
        EXPECT_EQ(GetPrivateProfileString("Batch1", "DirPair1", "", 161, "DIRSYNQR.INI"),
                  "c:\\one!d:\\two");
    }
};

TEST_F(SettingsWriteTest, AKilledSaveLeavesAWholeFileTheNextStartReads) {
    for (int delayUs = 0; delayUs < 40'000; delayUs += 1'999) {
        pid_t child = StartChild([&] { SaveForever(); });
        ASSERT_GT(child, 0);
        usleep(static_cast<useconds_t>(delayUs));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ExpectWholeFile(delayUs);
        if (HasFailure())
            return;
    }

    // The next start (a process of its own) finds nothing to repair or report; its first
    // write (the directories, as the main window stores them when it closes) clears what
    // the killed writes left.
    ExpectChildPassed(StartChild([] {
        ScriptedUi ui;
        Program next;
        LoadSettings(next, next.pair.Dir1Path, next.pair.Dir2Path);
        EXPECT_TRUE(ui.Shown().empty());
        EXPECT_TRUE(WritePrivateProfileString("DIRSYNQR", "Path1", "c:\\next", "DIRSYNQR.INI"));
    }));
    EXPECT_EQ(TempFilesIn(windows.WindowsDir()), 0u);
}

} // namespace
} // namespace faults
