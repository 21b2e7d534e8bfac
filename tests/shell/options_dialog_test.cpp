// The Options and Include/Exclude dialogs run from a real main window: the take-back rules,
// the three ways of keeping the result, the reopen loop and the restart.
#include "platform/user/help.h"
#include "platform/user/message_box.h"
#include "tests/shell/shell_fixture.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr UINT kInfo = MB_OK | MB_ICONINFORMATION;
// Expected when OK keeps the choices without a successful save, which includes an OPTIONS.SYQ that
// could not be written.
constexpr const char* kSessionOnly = "Option Settings Will Be Used For This Session Only";
// Expected when a mode was changed but did not reach the settings file, either because 143 was
// left unchecked or because the save failed. The Options dialog then opens again.
constexpr const char* kMustBeSaved =
    "Changes To Directory Selection Modes, Use Borland Look Graphics Or Use Win '95 Long File "
    "Names Must Be Saved As Default Settings. ";

class OptionsDialogTest : public ShellTest {
protected:
    // The base fixture must be set up first, because windows and the settings file are used right
    // after it. A test that needs other settings calls WriteSettings again before Run().
    void SetUp() override {
        ShellTest::SetUp();
        windows.MakeDir("c:\\one");
        windows.MakeDir("d:\\two");
        WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}});
    }

    // The main window opens the Options dialog once it waits, and is closed with Done after.
    void OpenOptionsThenDone(const char* layout = "DIALOG_DIRSYNQSEP") {
        // The layout must match the settings: DIALOG_DIRSYNQSEP for separate directories,
        // DIALOG_DIRSYNQBAT when UseBatchFile is 1. This only queues scripts, so it has to come
        // before Run().
        ui.ExpectModeless(layout);
        // The two idle scripts run one after the other: the first opens Options with 110, and the
        // second presses Done once the main window waits again. Without the second press the run
        // would not end.
        ui.WhenIdle([this] { Main().Press(110); });
        ui.WhenIdle([this] { Main().Press(1); });
    }
};

// Control 140 stands for ConfirmEveryFile. After OK without a save box, the 0 is in both the
// current and the session options, while the settings file still holds 1.
TEST_F(OptionsDialogTest, OnlyConfirmChangedIsForThisSessionOnly) {
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "These Options Are From DIRSYNQR.INI");
        EXPECT_FALSE(d.Enabled(149));
        EXPECT_FALSE(d.Enabled(150));
        d.SetCheck(140, 0);
        d.Press(1);
    });
    ui.ExpectMessage("Options", kSessionOnly, kInfo, IDOK);
    Run();
    EXPECT_EQ(program.options.ConfirmEveryFile, 0);
    EXPECT_EQ(program.options.SessionOptions.ConfirmEveryFile, 0);
    EXPECT_EQ(Setting("ConfirmEveryFile"), "1");
}

// A mode change cannot live for one session only, so OK without 143 takes it back: 138
// (UseBatchFile) is cleared and 134 (SelectSeparate) is checked again in the reopened dialog.
TEST_F(OptionsDialogTest, ChangedModeWithoutSavingFallsBackAndReopens) {
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.SetCheck(138, 1);
        d.SetCheck(141, 0);
        d.Press(1);
    });
    ui.ExpectMessage("Options", kMustBeSaved, kInfo, IDOK);
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        EXPECT_EQ(d.Check(134), 1u);
        EXPECT_EQ(d.Check(138), 0u);
        EXPECT_EQ(d.Check(141), 0u); // the other choices stay as the user left them
        // Cancelling the reopened dialog does not undo the first OK. CreateBackup, cleared through
        // 141 in the first round, is still 0 after the run.
        d.Press(2);
    });
    Run();
    EXPECT_EQ(program.options.UseBatchFile, 0);
    EXPECT_EQ(program.options.SelectSeparate, 1);
    EXPECT_EQ(program.options.CreateBackup, 0);
    EXPECT_EQ(Setting("UseBatchFile"), "0");
}

// A mode change saved with 143 ends the first main window and builds another with the batch
// layout. The scripts therefore name two main windows, with the message boxes between them in
// order of appearance.
TEST_F(OptionsDialogTest, ChangedModeSavedAsDefaultsRebuildsTheOtherLayout) {
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([this] { Main().Press(110); });
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.SetCheck(138, 1);
        d.SetCheck(143, 1);
        d.Press(1);
    });
    // The wording is "Will Be Saved" where a restart follows, and "Have Been Saved" where the same
    // window goes on.
    ui.ExpectMessage("Options", "New Option Settings Will Be Saved As Defaults", kInfo, IDOK);
    // The new batch layout finds no batch list yet.
    ui.ExpectMessage("Error",
                     "There Are No DirPair Entries In DIRSYNQR.INI - See \"Use Batch File "
                     "Method\" in Help",
                     MB_OK | MB_ICONSTOP, IDOK);
    ui.ExpectModeless("DIALOG_DIRSYNQBAT");
    // This idle script runs in the second window. The restart request must be cleared by then, or
    // pressing Done would start yet another window instead of ending the run.
    ui.WhenIdle([this] {
        EXPECT_EQ(program.flags.RestartRequested, 0);
        Main().Press(1);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Setting("UseBatchFile"), "1");
    EXPECT_EQ(Setting("SelectSeparate"), "0");
    EXPECT_EQ(Setting("Path1"), "c:\\one"); // the first window stored its directories
    // The save box is a request for one OK only, so its value must not still be set after the save
    // and the restart.
    EXPECT_EQ(program.options.OptionsDialogValues.SaveAsDefaults, 0);
}

// Add1To2 does not shape the main window, so the save takes effect in place and only one main
// window is scripted. The script checks 131 alone, yet SynqOnly must be stored as 0, since the two
// are alternatives.
TEST_F(OptionsDialogTest, SavedWithoutShapingChangeNeedsNoRestart) {
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.SetCheck(131, 1);
        d.SetCheck(143, 1);
        d.Press(1);
    });
    ui.ExpectMessage("Options", "New Option Settings Have Been Saved As Defaults", kInfo, IDOK);
    Run();
    EXPECT_EQ(Setting("Add1To2"), "1");
    EXPECT_EQ(Setting("SynqOnly"), "0");
}

// With 148 and 143 both checked, one OK does both saves. The order of the two message boxes shows
// that OPTIONS.SYQ is written before the settings file.
TEST_F(OptionsDialogTest, BothSavesWriteTheOptionFileFirst) {
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.SetCheck(142, 1);
        d.SetCheck(148, 1);
        d.SetCheck(143, 1);
        d.Press(1);
    });
    ui.ExpectMessage("Creating/Updating OPTIONS.SYQ",
                     "Current Options Have Been Set In File OPTIONS.SYQ In Directory c:\\one.    "
                     "SynqR Will Now Use These Settings Whenever This Disk's Dir1 Is c:\\one.",
                     kInfo, IDOK);
    ui.ExpectMessage("Options", "New Option Settings Have Been Saved As Defaults", kInfo, IDOK);
    Run();
    // The default is an empty string, so a missing file or a missing key fails the comparison with
    // "1" instead of passing unnoticed.
    EXPECT_EQ(GetPrivateProfileString("DIRSYNQR", "CreateNewDir", "", 10, "c:\\one\\OPTIONS.SYQ"),
              "1");
    EXPECT_EQ(Setting("CreateNewDir"), "1");
}

// With an OPTIONS.SYQ in Dir1, a changed option goes to the current options and the session values
// stay: ConfirmEveryFile is 0 in the former and 1 in the latter. CreateNewDir is the exception and
// reaches the session values too.
TEST_F(OptionsDialogTest, OptionFileInForceKeepsSessionValuesButCreateNewDir) {
    std::string file = "[DIRSYNQR]\r\n";
    for (const auto& [key, value] : DefaultSettings()) {
        // These eight keys are left out of the option file. They include the selection modes, the
        // dialog look and the long file names, which are settings of the program and not of one
        // directory.
        if (key == "SelectSeparate" || key == "UseDir1" || key == "UseDir1And" ||
            key == "UseSubOnly" || key == "UseBatchFile" || key == "IgnoreOptSyq" ||
            key == "UseBorDlg" || key == "UseLongFileNames") {
            continue;
        }
        // SynqOnly and CleanUp are swapped against the settings file, so that a checked 133 in the
        // dialog can only come from OPTIONS.SYQ.
        const std::string stored = key == "SynqOnly" ? "0" : key == "CleanUp" ? "1" : value;
        file += key + "=" + stored + "\r\n";
    }
    windows.WriteFile("c:\\one\\OPTIONS.SYQ", file);
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "These Options Are From OPTIONS.SYQ In Dir1");
        EXPECT_EQ(d.Check(133), 1u);
        d.SetCheck(140, 0);
        d.SetCheck(142, 1);
        d.Press(1);
    });
    ui.ExpectMessage("Options", kSessionOnly, kInfo, IDOK);
    Run();
    const OptionSet& options = program.options;
    EXPECT_EQ(options.ConfirmEveryFile, 0);
    EXPECT_EQ(options.SessionOptions.ConfirmEveryFile, 1);
    // The option file says CleanUp=1, but the session value is still the 0 of the settings file:
    // loading a directory's options must not overwrite what the session goes back to.
    EXPECT_EQ(options.SessionOptions.CleanUp, 0);
    EXPECT_EQ(options.SessionOptions.CreateNewDir, 1);
}

// The Include dialog commits on its own OK. Cancelling the Options dialog around it does not take
// back the extensions, the read-only filter or the drive.
TEST_F(OptionsDialogTest, IncludeChangesStayWhenOptionsAreCancelled) {
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.Press(144);
        d.Press(2);
    });
    // This script is queued after the one for Options although it runs while that dialog is open,
    // because scripts are matched in the order in which the dialogs open.
    ui.ExpectDialog("DIALOG_INCLUDE", [](DialogDriver& d) {
        EXPECT_EQ(d.Items(204), (std::vector<std::string>{"[-c-]", "[-d-]", "[-z-]", "none"}));
        EXPECT_EQ(d.Selection(204), 3);
        d.SetText(147, "bak,tmp");
        d.SetCheck(201, 1);
        d.Select(204, 1);
        d.Press(1);
    });
    Run();
    const OptionSet& options = program.options;
    EXPECT_EQ(options.ExtString, "bak,tmp");
    EXPECT_EQ(options.SessionOptions.ExtString, "bak,tmp");
    EXPECT_EQ(options.ReadOnlyFilter, 1);
    // Only the filter was checked, through 201. Turning it on raises OverwriteReadOnly as well.
    EXPECT_EQ(options.OverwriteReadOnly, 1);
    // The stored number counts from 1 while the list counts from 0: row 1, "[-d-]", is kept as 2.
    EXPECT_EQ(options.ExclDaysDriveInt, 2);
    EXPECT_EQ(options.ExclDaysDriveString, "[-d-]");
}

// The Include dialog is opened twice within one Options dialog. The second opening shows that the
// text and the drive from the cancelled first one were not kept anywhere.
TEST_F(OptionsDialogTest, IncludeCancelChangesNothing) {
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.Press(144);
        d.Press(144);
        d.Press(2);
    });
    ui.ExpectDialog("DIALOG_INCLUDE", [](DialogDriver& d) {
        d.SetText(147, "bak");
        d.Select(204, 0);
        d.Press(2);
    });
    ui.ExpectDialog("DIALOG_INCLUDE", [](DialogDriver& d) {
        EXPECT_EQ(d.Text(147), "");
        EXPECT_EQ(d.Selection(204), 3); // still "none"
        d.Press(2);
    });
    Run();
    EXPECT_EQ(program.options.ExtString, "");
    // The number stays at 0, which no list row gives, since row 0 is stored as 1.
    EXPECT_EQ(program.options.ExclDaysDriveInt, 0);
}

// A drive mapped since the filters were saved moves the saved drive down the list: the dialog
// must show the drive the files are deleted from, not whichever now stands at the old place.
TEST_F(OptionsDialogTest, IncludeShowsTheSavedDeletionDriveAfterTheDrivesChanged) {
    WriteSettings({{"Path1", "c:\\one"},
                   {"Path2", "d:\\two"},
                   {"ExclDays", "1"},
                   {"ExclDaysString", "30"},
                   {"ExclDaysDriveInt", "2"},
                   {"ExclDaysDriveString", "[-d-]"}});
    // The new drive sorts to the front. The saved number 2 meant row 1, which was "[-d-]" and is
    // now "[-c-]", so only the saved text still leads to the right drive.
    windows.MapDrive('b');
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.Press(144);
        d.Press(2);
    });
    ui.ExpectDialog("DIALOG_INCLUDE", [](DialogDriver& d) {
        ASSERT_EQ(d.Items(204),
                  (std::vector<std::string>{"[-b-]", "[-c-]", "[-d-]", "[-z-]", "none"}));
        EXPECT_EQ(d.Selection(204), 2);
        d.Press(1);
    });
    Run();
    EXPECT_EQ(program.options.ExclDaysDriveString, "[-d-]");
    // OK stores the place afresh from the current list: "[-d-]" is now in row 2, which gives 3.
    EXPECT_EQ(program.options.ExclDaysDriveInt, 3);
}

// "none" chosen before a drive was mapped stays "none", not the drive now at its place.
TEST_F(OptionsDialogTest, IncludeShowsNoneAfterTheDrivesChanged) {
    WriteSettings({{"Path1", "c:\\one"},
                   {"Path2", "d:\\two"},
                   {"ExclDaysDriveInt", "4"},
                   {"ExclDaysDriveString", "none"}});
    // The saved 4 meant row 3, then "none". With the new drive in the list, row 3 is "[-z-]" and
    // "none" has moved to row 4.
    windows.MapDrive('b');
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.Press(144);
        d.Press(2);
    });
    ui.ExpectDialog("DIALOG_INCLUDE", [](DialogDriver& d) {
        EXPECT_EQ(d.Selection(204), 4);
        d.Press(1);
    });
    Run();
    EXPECT_EQ(program.options.ExclDaysDriveString, "none");
}

// The aged files are deleted from the drive the saved text names, also while it is not
// mapped (for when it comes back): the list shows that drive as it stands, and OK and Save As
// Default Settings keep it, not whichever drive now stands at its old place.
TEST_F(OptionsDialogTest, IncludeShowsAnUnmappedDeletionDriveAndKeepsIt) {
    WriteSettings({{"Path1", "c:\\one"},
                   {"Path2", "d:\\two"},
                   {"ExclDays", "1"},
                   {"ExclDaysString", "30"},
                   {"ExclDaysDriveInt", "3"},
                   {"ExclDaysDriveString", "[-e-]"}});
    // The saved 3 would be row 2, "[-z-]", in a list without the missing drive. The text "[-e-]"
    // is therefore added after the mapped drives and before "none", and selected there as row 3.
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.Press(144);
        // The save box is checked after the Include dialog has returned, so the OK that follows
        // writes the filters just confirmed there.
        d.SetCheck(143, 1);
        d.Press(1);
    });
    ui.ExpectDialog("DIALOG_INCLUDE", [](DialogDriver& d) {
        ASSERT_EQ(d.Items(204),
                  (std::vector<std::string>{"[-c-]", "[-d-]", "[-z-]", "[-e-]", "none"}));
        EXPECT_EQ(d.Selection(204), 3);
        d.Press(1);
    });
    ui.ExpectMessage("Options", "New Option Settings Have Been Saved As Defaults", kInfo, IDOK);
    Run();
    EXPECT_EQ(program.options.ExclDaysDriveString, "[-e-]");
    EXPECT_EQ(program.options.SessionOptions.ExclDaysDriveString, "[-e-]");
    EXPECT_EQ(Setting("ExclDaysDriveString"), "[-e-]");
    // The number follows the list as shown: the added row 3 is stored as 4, beside the unchanged
    // text.
    EXPECT_EQ(Setting("ExclDaysDriveInt"), "4");
}

// Clearing the read-only filter ends the override it raised, unless /O asked for it.
struct ReadOnlyCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> arguments;
    // Expected OverwriteReadOnly once the filter is cleared: 0 if only the filter had raised it, 1
    // if /o asked for it on the command line.
    int overwrite;
};

class ReadOnlyFilterTest : public OptionsDialogTest,
                           public ::testing::WithParamInterface<ReadOnlyCase> {};

// The saved filter is on at the start, so the run begins with the override raised in both cases.
// Clearing 201 and pressing OK is what tells them apart.
TEST_P(ReadOnlyFilterTest, FollowsTheFilterUnlessTheSwitchIsSet) {
    WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}, {"ReadOnlyFilter", "1"}});
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.Press(144);
        d.Press(2);
    });
    ui.ExpectDialog("DIALOG_INCLUDE", [](DialogDriver& d) {
        EXPECT_EQ(d.Check(201), 1u);
        d.SetCheck(201, 0);
        d.Press(1);
    });
    Run(GetParam().arguments);
    EXPECT_EQ(program.options.ReadOnlyFilter, 0);
    EXPECT_EQ(program.options.OverwriteReadOnly, GetParam().overwrite);
}

INSTANTIATE_TEST_SUITE_P(Switch, ReadOnlyFilterTest,
                         ::testing::Values(ReadOnlyCase{"Without", {}, 0},
                                           ReadOnlyCase{"WithQuietOverwrite", {"/q", "/o"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Help does not close the Options dialog, so the script still has to cancel it. The ASSERT keeps
// the test from reading the first help call when none was made.
TEST_F(OptionsDialogTest, HelpOpensContext17) {
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.Press(998);
        d.Press(2);
    });
    Run();
    ASSERT_FALSE(ui.HelpCalls().empty());
    EXPECT_EQ(ui.HelpCalls()[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(ui.HelpCalls()[0].data, 17u);
}

// An OPTIONS.SYQ with CleanUp=1 lies in a directory the batch list uses, yet the dialog must name
// DIRSYNQR.INI and show 133 unchecked: in batch mode the option file is not what the dialog edits.
TEST_F(OptionsDialogTest, BatchModeShowsTheSessionValues) {
    windows.WriteFile("c:\\one\\OPTIONS.SYQ", "[DIRSYNQR]\r\nCleanUp=1\r\n");
    WriteSettings({{"SelectSeparate", "0"}, {"UseBatchFile", "1"}},
                  "[Batch1]\r\nDescription=One\r\nDirPair1=c:\\one d:\\two\r\n");
    OpenOptionsThenDone("DIALOG_DIRSYNQBAT");
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "These Options Are From DIRSYNQR.INI");
        EXPECT_EQ(d.Check(133), 0u);
        d.Press(2);
    });
    Run();
}

// In the batch layout before any Dir1 was typed there is no Dir1: the option file must not
// land in whatever directory happens to be current.
TEST_F(OptionsDialogTest, OptionFileWithoutDir1IsRefused) {
    WriteSettings({{"SelectSeparate", "0"}, {"UseBatchFile", "1"}},
                  "[Batch1]\r\nDescription=One\r\nDirPair1=c:\\one d:\\two\r\n");
    OpenOptionsThenDone("DIALOG_DIRSYNQBAT");
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.SetCheck(148, 1);
        d.Press(1);
    });
    ui.ExpectMessage("Error", "Directory Path 1 is invalid and will not be saved",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    // The refused option file does not lose the choices. After the error they are kept for the
    // session, as with a plain OK.
    ui.ExpectMessage("Options", kSessionOnly, kInfo, IDOK);
    Run();
    // Looks for a stray file in the drive roots, in the batch pair's first directory and, below,
    // in the Windows directory.
    for (const char* place : {"c:\\OPTIONS.SYQ", "d:\\OPTIONS.SYQ", "c:\\one\\OPTIONS.SYQ"}) {
        EXPECT_FALSE(windows.Exists(place)) << place;
    }
    EXPECT_FALSE(windows.Exists(windows.WindowsDir() + "/OPTIONS.SYQ"));
}

} // namespace

namespace {

// A save that fails is never called done, and a change that takes a restart does not get one
// from a file that does not hold it.
TEST_F(OptionsDialogTest, FailedSaveAsDefaultsIsNotReportedAsSaved) {
    ASSERT_EQ(chmod(SettingsPath().c_str(), 0444), 0);
    OpenOptionsThenDone();
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        d.SetCheck(138, 1);
        d.SetCheck(143, 1);
        d.Press(1);
    });
    constexpr const char* kWriteError = "Error in writing to DIRSYNQR.INI - ReSelect Options";
    // The save goes on after a failed write and reports each one, so the number of boxes is tied
    // to the number of keys written. A key added to the saved settings changes this count.
    for (int key = 0; key < 29; ++key) {
        ui.ExpectMessage("Error", kWriteError, MB_OK | MB_ICONEXCLAMATION, IDOK);
    }
    ui.ExpectMessage("Options", kMustBeSaved, kInfo, IDOK);
    ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
        // The failed save is treated like no save at all: the mode falls back to separate
        // directories and the dialog opens again.
        EXPECT_EQ(d.Check(134), 1u);
        d.Press(2);
    });
    // Done stores the directories, which fails the same way.
    ui.ExpectMessage("Error", kWriteError, MB_OK | MB_ICONEXCLAMATION, IDOK);
    ui.ExpectMessage("Error", kWriteError, MB_OK | MB_ICONEXCLAMATION, IDOK);
    Run();
    EXPECT_EQ(program.flags.RestartRequested, 0);
    EXPECT_EQ(program.options.UseBatchFile, 0);
    EXPECT_EQ(Setting("UseBatchFile"), "0");
}

// Save As OPTIONS.SYQ into a folder that takes no file: the write errors come as always, the
// notice that the options have been set does not, and the options are this session's only.
class UnwritableOptionFolderTest : public OptionsDialogTest {
protected:
    // Runs a whole session with dir1 typed as Dir1, so a test calls it once and makes its own
    // checks afterwards. The folder must refuse the file, or the scripted error boxes never come.
    void SaveOptionFileInto(const std::string& dir1) {
        ui.ExpectModeless("DIALOG_DIRSYNQSEP");
        ui.WhenIdle([this, dir1] {
            // Dir1 has to be typed before Options is opened, because 148 writes the file into the
            // directory the main window holds at that moment.
            Main().SetText(108, dir1);
            Main().Press(110);
        });
        ui.WhenIdle([this] { Main().Press(1); });
        ui.ExpectDialog("DIALOG_OPTIONS", [](DialogDriver& d) {
            d.SetCheck(140, 0);
            d.SetCheck(148, 1);
            d.Press(1);
        });
        // One box for each failed write, 21 here against 29 for the settings file, since an option
        // file holds fewer keys.
        for (int key = 0; key < 21; ++key) {
            ui.ExpectMessage("Error", "Error in writing to OPTIONS.SYQ - ReSelect Options",
                             MB_OK | MB_ICONEXCLAMATION, IDOK);
        }
        ui.ExpectMessage("Options", kSessionOnly, kInfo, IDOK);
        Run();
        EXPECT_EQ(program.options.ConfirmEveryFile, 0);
        EXPECT_EQ(Setting("ConfirmEveryFile"), "1");
    }
};

// The save must not create the folder to make room for its file. Done still stores the typed path,
// even though the folder does not exist.
TEST_F(UnwritableOptionFolderTest, MissingFolder) {
    SaveOptionFileInto("c:\\nodir");
    EXPECT_FALSE(windows.Exists("c:\\nodir"));
    EXPECT_EQ(Setting("Path1"), "c:\\nodir");
}

TEST_F(UnwritableOptionFolderTest, ReadOnlyFileSystem) {
    windows.MakeDir("c:\\disk");
    const std::string host = windows.Host("c:\\disk");
    if (mount("tmpfs", host.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "a read-only tmpfs cannot be mounted here: " << std::strerror(errno);
    // Created only after the mount succeeded, so it never detaches something else. Its destructor
    // also runs when the test returns early, and before the fixture's tear-down, which would
    // otherwise meet a mounted folder. MNT_DETACH lets the unmount succeed while the folder is
    // still in use.
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{host};
    SaveOptionFileInto("c:\\disk");
    EXPECT_FALSE(windows.Exists("c:\\disk\\OPTIONS.SYQ"));
}

} // namespace
