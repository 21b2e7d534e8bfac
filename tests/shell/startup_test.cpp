// Start-up and the restart loop: the start-up alerts, BWCC, AutoStart over a batch list, a
// settings file edited into nonsense, and the look that follows the library.
#include "platform/user/message_box.h"
#include "tests/shell/shell_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr UINT kAlert = MB_OK | MB_ICONINFORMATION;
constexpr UINT kError = MB_OK | MB_ICONEXCLAMATION;
// The debug alert of the loaded options when they are the built-in defaults.
constexpr const char* kDefaultsAlert =
    "SynqOnly =  1;  Add1To2 =  0;  AddBothWays =  0;  CleanUp =  0;  ConfirmEveryFile =  1;  "
    "CreateBackup =  1;  CreateNewDir =  0;  IgnoreOptSyq =  0;  Incl =  0;  Excl =  1;  "
    "ArchiveFilter =  2;  ReadOnlyFilter =  0;  HiddenFilter =  0;  SystemFilter =  0;  "
    "ExclDays =  0;  InclFile =  0;  ExclFile =  1;  ExclDaysString = ;  "
    "ExclDaysDriveString = ;  ExclDaysDriveInt =  0;  ExtString = ;  FileString = ";

class StartupTest : public ShellTest {};

TEST_F(StartupTest, DebugStartShowsItsAlertsInOrder) {
    ui.ExpectMessage("Debug Alert", "Debug Mode Is ON", kAlert, IDOK);
    ui.ExpectMessage("FindBWCC", "No BWCC Found", kAlert, IDOK);
    ui.ExpectMessage("Windows Version", "10", kAlert, IDOK);
    ui.ExpectMessage("Options From DIRSYNQR.INI", kDefaultsAlert, kAlert, IDOK);
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([this] { Main().Press(1); });
    EXPECT_EQ(Run({"/D"}), 0);
    EXPECT_EQ(program.flags.BwccPresent, 0);
    EXPECT_EQ(program.flags.IsWin95, 0);
}

// Without a Windows directory there is no SYSTEM folder to look in; a BWCC.DLL lying in
// whatever directory is current must not be loaded as the library.
TEST_F(StartupTest, NoWindowsDirectoryLooksForBwccNowhere) {
    windows.SetDrivesEntry("z", "");
    windows.WriteFile("c:\\SYSTEM\\BWCC.DLL", "not a module");
    windows.WriteFile("d:\\SYSTEM\\BWCC.DLL", "not a module");
    ui.ExpectMessage("Debug Alert", "Debug Mode Is ON", kAlert, IDOK);
    ui.ExpectMessage("FindBWCC", "No BWCC Found", kAlert, IDOK);
    ui.ExpectMessage("Windows Version", "10", kAlert, IDOK);
    ui.ExpectMessage("Error", "Could Not Find Windows Directory", kError, IDOK);
    ui.ExpectMessage("Options From DIRSYNQR.INI", kDefaultsAlert, kAlert, IDOK);
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([this] { Main().Press(1); });
    EXPECT_EQ(Run({"/D"}), 0);
}

TEST_F(StartupTest, BwccThatDoesNotLoadLeavesThePlainLook) {
    windows.WriteFile(windows.WindowsDir() + "/SYSTEM/BWCC.DLL", "not a module");
    WriteSettings({{"UseBorDlg", "1"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([this] { Main().Press(1); });
    Run();
    EXPECT_EQ(program.flags.BwccPresent, 0);
    EXPECT_EQ(Setting("UseBorDlg"), "1");
}

TEST_F(StartupTest, AutoStartRunsTheBatchListAndEnds) {
    windows.WriteFile("c:\\a\\one.txt", "one");
    windows.WriteFile("d:\\a\\one.txt", "old", 1577836800);
    windows.WriteFile("c:\\b\\two.txt", "two");
    windows.WriteFile("d:\\b\\two.txt", "old", 1577836800);
    WriteSettings({{"SelectSeparate", "0"},
                   {"UseBatchFile", "1"},
                   {"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"},
                   {"LastBatch", "1"}},
                  "[Batch1]\r\nDescription=Both\r\nDirPair1=c:\\a d:\\a\r\n"
                  "DirPair2=c:\\b d:\\b\r\n");
    ui.ExpectModeless("DIALOG_DIRSYNQBAT");
    ui.AllowModeless("DIALOG_TRANSFERSTATUS");
    EXPECT_EQ(Run({"/a"}), 0);
    EXPECT_EQ(windows.ReadFile("d:\\a\\one.txt"), "one");
    EXPECT_EQ(windows.ReadFile("d:\\b\\two.txt"), "two");
    EXPECT_EQ(program.flags.AutoStart, 0);
    EXPECT_EQ(program.flags.QuietMode, 1);
    EXPECT_EQ(Setting("LastBatch"), "1");
}

TEST_F(StartupTest, NonsenseSettingsAreRepairedWithTheirMessages) {
    windows.WriteFile(SettingsPath(), "this is\r\nno settings file = at all\r\n[Batch1\r\n");
    const char* kReselect = "Error in DIRSYNQR.INI - ReSelect Options";
    for (int i = 0; i < 5; ++i)
        ui.ExpectMessage("Error", kReselect, kError, IDOK);
    ui.ExpectMessage(
        "Error", "Replacing DIRSYNQR.INI with upgraded DIRSYNQR.INI - please reset your Options",
        kAlert, IDOK);
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([this] { Main().Press(1); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Setting("CreateNewDir"), "0");
    EXPECT_EQ(Setting("Path1"), "c:\\");
}

// The stored Dir 1 is on a disk that is not there: an unattended run must not synchronise
// c:\ (the fallback the window shows) into Dir 2, nor store c:\ over the chosen directory.
TEST_F(StartupTest, AutoStartKeepsAStoredDirectoryThatIsMissing) {
    windows.WriteFile("c:\\top.txt", "home");
    windows.MakeDir("d:\\a");
    WriteSettings({{"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"},
                   {"Path1", "q:\\gone"},
                   {"Path2", "d:\\a"},
                   {"Add1To2", "1"},
                   {"SynqOnly", "0"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.AllowModeless("DIALOG_TRANSFERSTATUS");
    ui.ExpectMessage("Directory Path Invalid",
                     "The Directory Path q:\\gone Does Not Exist.  Do You Wish To Create This "
                     "Directory?",
                     MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL);
    ui.ExpectMessage("Directory Path Invalid",
                     "Will End This Synq Without Trying Further Directories", kAlert, IDOK);
    // Cancel in the question ends the run: the unattended run's exit code says so.
    EXPECT_EQ(Run({"/A"}), 3);
    EXPECT_FALSE(windows.Exists("d:\\a\\top.txt"));
    EXPECT_EQ(Setting("Path1"), "q:\\gone");
}

TEST_F(StartupTest, AutoStartFiresInTheFirstPassOnly) {
    windows.WriteFile("c:\\a\\one.txt", "one");
    windows.MakeDir("d:\\a");
    WriteSettings({{"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"},
                   {"Path1", "c:\\a"},
                   {"Path2", "d:\\a"},
                   {"Add1To2", "1"},
                   {"SynqOnly", "0"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.AllowModeless("DIALOG_TRANSFERSTATUS");
    // The run asks nothing; a restart requested while it runs builds a second window that
    // waits for the user instead of synchronising again.
    EXPECT_EQ(Run({"/A"}), 0);
    EXPECT_EQ(windows.ReadFile("d:\\a\\one.txt"), "one");
    program.flags.RestartRequested = 1;
    program.flags.ExitRequested = 0;
    windows.WriteFile("c:\\a\\two.txt", "two");
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([this] { Main().Press(1); });
    RunPass(program);
    EXPECT_FALSE(windows.Exists("d:\\a\\two.txt"));
}

TEST_F(StartupTest, CancelledRunStillAllowsARestart) {
    windows.WriteFile("c:\\a\\one.txt", "one");
    windows.WriteFile("d:\\a\\one.txt", "old", 1577836800);
    WriteSettings({{"Path1", "c:\\a"}, {"Path2", "d:\\a"}, {"CreateBackup", "0"}},
                  "[Batch1]\r\nDescription=One\r\nDirPair1=c:\\a d:\\a\r\n");
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([this] { Main().Press(111); });
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [](DialogDriver& d) { d.Press(151); });
    ui.ExpectDialog("DIALOG_DONE", [](DialogDriver& d) { d.Press(1); });
    ui.WhenIdle([this] { Main().Press(110); });
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.SetCheck(138, 1);
        d.SetCheck(143, 1);
        d.Press(1);
    });
    ui.ExpectMessage("Options", "New Option Settings Will Be Saved As Defaults", kAlert, IDOK);
    ui.ExpectModeless("DIALOG_DIRSYNQBAT");
    ui.WhenIdle([this] { Main().Press(1); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(windows.ReadFile("d:\\a\\one.txt"), "old");
    EXPECT_EQ(program.run.CancelRun, 1);
}

} // namespace
