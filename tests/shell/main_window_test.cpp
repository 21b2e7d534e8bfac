// The main window through the scripted UI: set-up from the stored directories, the listing and
// navigation over the drive map, the caption, help, and every way of closing.
#include "platform/user/dialog_template.h"
#include "platform/user/help.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/user_input.h"
#include "shell/main_window.h"
#include "shell/resources/main_window_templates.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/win95_volume.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The invalid-path messages are expected with exactly this style: a single OK button and the
// exclamation icon.
constexpr UINT kErrorStyle = MB_OK | MB_ICONEXCLAMATION;

// Gives the position of an item and records a test failure if it is absent. ADD_FAILURE is used
// because the fatal assertions need a function that returns void; the test therefore goes on with
// -1.
int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) {
        ADD_FAILURE() << "no item " << item;
        return -1;
    }
    return static_cast<int>(found - items.begin());
}

// Gives c:\one a single subdirectory and makes sure d:\two exists. The listings and the moves to a
// parent in the tests below depend on exactly these directories.
class MainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        windows.MakeDir("c:\\one\\sub");
        windows.MakeDir("d:\\two");
    }
    // Looks the item up in the list as it stands at the time of the click, since each navigation
    // refills the list and shifts the positions.
    void DoubleClick(int list, const std::string& item) {
        Main().DoubleClick(list, IndexOf(Main().Items(list), item));
    }
};

TEST_F(MainWindowTest, ListsTheStoredDirectoriesAndStoresThemOnDone) {
    WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        EXPECT_EQ(Main().Caption(), "DirSynqR v4.2 [tm]");
        EXPECT_EQ(Main().Text(108), "c:\\one");
        EXPECT_EQ(Main().Text(109), "d:\\two");
        // The drives come first, then the parent entry, then the subdirectories.
        EXPECT_EQ(Main().Items(105),
                  (std::vector<std::string>{"[-c-]", "[-d-]", "[-z-]", "[..]", "[sub]"}));
        EXPECT_EQ(Main().Text(165), "Directories 1");
        Main().SetText(109, "d:\\");
        Main().Press(1);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Setting("Path1"), "c:\\one");
    EXPECT_EQ(Setting("Path2"), "d:\\");
    EXPECT_EQ(program.flags.ExitRequested, 1);
}

TEST_F(MainWindowTest, StoredPathOnMissingDriveFallsBackToC) {
    // Two different failures are covered: q: is no drive at all, while d: exists but lacks the
    // directory. Both end at c:\.
    WriteSettings({{"Path1", "q:\\gone"}, {"Path2", "d:\\two\\missing"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        EXPECT_EQ(Main().Text(108), "c:\\");
        EXPECT_EQ(Main().Text(109), "c:\\");
        // The list has to follow the fallback as well as the field: one is a directory in the root
        // of c:.
        EXPECT_NE(IndexOf(Main().Items(105), "[one]"), -1);
        Main().Press(1);
    });
    Run();
}

// Without a drive c the fallback fails too; the lists must still offer the drives there are,
// or no directory could be picked from them at all.
TEST_F(MainWindowTest, WithoutDriveCTheListsStillOfferTheDrives) {
    windows.UnmapDrive('c');
    WriteSettings({{"Path1", "q:\\gone"}, {"Path2", "q:\\gone"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        EXPECT_NE(IndexOf(Main().Items(105), "[-d-]"), -1);
        EXPECT_NE(IndexOf(Main().Items(106), "[-d-]"), -1);
        // Which directory is shown is left open here; the field only must not be empty.
        EXPECT_NE(Main().Text(108), "");
        Main().Press(1);
    });
    Run();
}

// Without a drive c a stored Dir 1 that cannot be entered falls back to the directory that
// is current. That must not be the Windows directory the settings search went through, and
// Done must not store the fallback over the directories the user chose before.
class FallbackTest : public MainWindowTest, public ::testing::WithParamInterface<int> {};

// The parameter is the value of SelectSeparate, so each run covers one layout.
TEST_P(FallbackTest, WithoutDriveCDoneKeepsTheStoredDirectories) {
    const int separate = GetParam();
    windows.UnmapDrive('c');
    WriteSettings({{"Path1", "c:\\one"},
                   {"Path2", "d:\\two"},
                   {"SelectSeparate", std::to_string(separate)},
                   {"UseDir1", std::to_string(1 - separate)}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        EXPECT_EQ(Main().Text(108), "z:\\");
        EXPECT_EQ(Main().Text(109), separate ? "d:\\two" : "d:\\");
        Main().Press(1);
    });
    Run();
    // The fields showed other directories when Done was pressed, yet both settings keep their old
    // values.
    EXPECT_EQ(Setting("Path1"), "c:\\one");
    EXPECT_EQ(Setting("Path2"), "d:\\two");
}

// Names the two instances after their layout, where the test output would otherwise show only an
// index.
INSTANTIATE_TEST_SUITE_P(Layouts, FallbackTest, ::testing::Values(1, 0), [](const auto& info) {
    return std::string(info.param ? "Separate" : "Dir1Structure");
});

// A directory the user went to or typed is chosen, even where set-up fell back to it.
TEST_F(MainWindowTest, WithoutDriveCADirectoryTheUserChoseIsStored) {
    windows.UnmapDrive('c');
    WriteSettings({{"Path1", "c:\\one"}, {"Path2", "q:\\gone"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        // Dir 1 is chosen through the list and Dir 2 by typing, so both ways of replacing a
        // fallback are covered.
        DoubleClick(105, "[-d-]");
        EXPECT_EQ(Main().Text(108), "d:\\");
        Main().SetText(109, "d:\\two");
        Main().Press(1);
    });
    Run();
    EXPECT_EQ(Setting("Path1"), "d:\\");
    EXPECT_EQ(Setting("Path2"), "d:\\two");
}

struct EmptyCase {
    const char* name;
    const char* dir1;
    const char* dir2;
    // One text for each box the row should bring up, Dir 1's before Dir 2's.
    std::vector<const char*> messages;
};

class EmptyPathTest : public MainWindowTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyPathTest, IsReportedAndNothingIsWritten) {
    const EmptyCase& row = GetParam();
    WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    // The boxes are scripted before Run(), because they come up while Done is being handled inside
    // it.
    for (const char* text : row.messages)
        ui.ExpectMessage("Error", text, kErrorStyle, IDOK);
    ui.WhenIdle([&] {
        Main().SetText(108, row.dir1);
        Main().SetText(109, row.dir2);
        Main().Press(1);
    });
    Run();
    EXPECT_EQ(Setting("Path1"), "c:\\one");
    EXPECT_EQ(Setting("Path2"), "d:\\two");
}

INSTANTIATE_TEST_SUITE_P(
    Done, EmptyPathTest,
    ::testing::Values(
        EmptyCase{"Dir2", "c:\\", "", {"Directory Path 2 is invalid and will not be saved"}},
        EmptyCase{"Dir1", "", "d:\\", {"Directory Path 1 is invalid and will not be saved"}},
        EmptyCase{"Both",
                  "",
                  "",
                  {"Directory Path 1 is invalid and will not be saved",
                   "Directory Path 2 is invalid and will not be saved"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, HostPathsTypedIntoTheFieldsAreStoredInTheirDosForm) {
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        Main().SetText(108, windows.Host("c:\\one"));
        // The trailing slash must be dropped in the conversion: the stored form is d:\two, not
        // d:\two\.
        Main().SetText(109, windows.Host("d:\\two") + "/");
        Main().Press(1);
    });
    Run();
    EXPECT_EQ(Setting("Path1"), "c:\\one");
    EXPECT_EQ(Setting("Path2"), "d:\\two");
}

// Follows one path through each list: down into a subdirectory and back up in list 105, then up to
// the root and across to another drive in list 106.
TEST_F(MainWindowTest, NavigatesThroughDirectoriesAndDrives) {
    WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        DoubleClick(105, "[sub]");
        EXPECT_EQ(Main().Text(108), "c:\\one\\sub");
        DoubleClick(105, "[..]");
        EXPECT_EQ(Main().Text(108), "c:\\one");
        DoubleClick(106, "[..]");
        EXPECT_EQ(Main().Text(109), "d:\\");
        // Choosing a drive goes to that drive's current directory, not to its root. Dir 1's list
        // last moved to c:\one, so Dir 2 arrives there and not at c:\.
        DoubleClick(106, "[-c-]");
        EXPECT_EQ(Main().Text(109), "c:\\one");
        Main().Press(1);
    });
    Run();
    EXPECT_EQ(Setting("Path2"), "c:\\one");
}

// A host path typed into a field is a directory like any other: navigating from it goes to
// its subdirectory or parent, not to whatever directory another list left current.
TEST_F(MainWindowTest, NavigatesFromATypedHostPath) {
    WriteSettings({{"Path1", "c:\\one\\sub"}, {"Path2", "d:\\two"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        Main().SetText(109, windows.Host("c:\\one"));
        DoubleClick(106, "[..]");
        EXPECT_EQ(Main().Text(109), "c:\\");
        // The same step for the other list, this time with a path on a drive other than the one
        // Dir 1 was on.
        Main().SetText(108, windows.Host("d:\\two"));
        DoubleClick(105, "[..]");
        EXPECT_EQ(Main().Text(108), "d:\\");
        Main().Press(1);
    });
    Run();
}

// A typed path that cannot be entered must not hand the list the directory another list
// left current, which would make Dir 2 the same directory as Dir 1.
TEST_F(MainWindowTest, NavigatingFromAPathThatCannotBeEnteredChangesNothing) {
    WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        // Moves Dir 1 first, so that c:\one\sub is the directory left current when Dir 2's list is
        // clicked.
        DoubleClick(105, "[sub]");
        Main().SetText(109, "q:\\gone");
        DoubleClick(106, "[..]");
        EXPECT_EQ(Main().Text(109), "q:\\gone");
        Main().Press(1);
    });
    Run();
    // The typed path is stored as it stands, although its drive is not mapped.
    EXPECT_EQ(Setting("Path2"), "q:\\gone");
}

TEST_F(MainWindowTest, Dir2FollowsATypedHostPathOnItsOwnDrive) {
    WriteSettings(
        {{"SelectSeparate", "0"}, {"UseDir1", "1"}, {"Path1", "c:\\one"}, {"Path2", "d:\\two"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        // The host path has to be brought to its DOS form before the drive can be exchanged:
        // c:\one\sub with z: chosen gives z:\one\sub.
        Main().SetText(108, windows.Host("c:\\one\\sub"));
        DoubleClick(106, "[-z-]");
        EXPECT_EQ(Main().Text(109), "z:\\one\\sub");
        Main().Press(1);
    });
    Run();
}

TEST_F(MainWindowTest, Dir2FollowsDir1OnItsOwnDriveWhenNotChosenSeparately) {
    // Dir 2 is to follow Dir 1 on drive d:, so the matching directories are made there.
    windows.MakeDir("d:\\one\\sub");
    WriteSettings(
        {{"SelectSeparate", "0"}, {"UseDir1", "1"}, {"Path1", "c:\\one"}, {"Path2", "d:\\two"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        EXPECT_EQ(Main().Text(165), "Directories");
        EXPECT_EQ(Main().Text(166), "Disk 2");
        // In this layout the second list offers drives only, since its directory comes from Dir 1.
        EXPECT_EQ(Main().Items(106), (std::vector<std::string>{"[-c-]", "[-d-]", "[-z-]"}));
        // Of the stored d:\two only the drive counts: Dir 1's \one is put on d:, which gives
        // d:\one.
        EXPECT_EQ(Main().Text(109), "d:\\one");
        DoubleClick(106, "[-z-]");
        EXPECT_EQ(Main().Text(109), "z:\\one");
        DoubleClick(105, "[sub]");
        EXPECT_EQ(Main().Text(108), "c:\\one\\sub");
        // Going into sub changes both fields, and Dir 2 stays on the z: chosen before: c:\one\sub
        // gives z:\one\sub.
        EXPECT_EQ(Main().Text(109), "z:\\one\\sub");
        Main().Press(1);
    });
    Run();
    // The drive is kept as a lower-case letter.
    EXPECT_EQ(program.Dir2Drive, 'z');
}

// Done is pressed only once, while the confirmation is open. Nothing presses it again later, so
// Run() returns only if that request is remembered until the run is over.
TEST_F(MainWindowTest, DoneDuringARunClosesWhenTheRunHasEnded) {
    windows.WriteFile("c:\\one\\a.txt", "new");
    windows.WriteFile("d:\\two\\a.txt", "old", 1577836800);
    WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}, {"CreateBackup", "0"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] { Main().Press(111); });
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [&](DialogDriver& d) {
        // Messages reach the main window while the run waits: a second Synq is refused and
        // the close waits for the run.
        DialogDriver& main = Main();
        main.Press(111);
        main.Press(1);
        // The window must outlive the request to close, because the run below it is still waiting
        // for this dialog's answer.
        EXPECT_NE(program.mainWindow, nullptr);
        d.Press(1);
    });
    ui.AllowModeless("DIALOG_TRANSFERSTATUS");
    ui.ExpectDialog("DIALOG_DONE", [](DialogDriver& d) { d.Press(1); });
    EXPECT_EQ(Run(), 0);
    // The file was copied, so the early close did not cut the run short.
    EXPECT_EQ(windows.ReadFile("d:\\two\\a.txt"), "new");
    EXPECT_EQ(program.flags.ExitRequested, 1);
    EXPECT_EQ(Setting("Path2"), "d:\\two");
}

TEST_F(MainWindowTest, CaptionFollowsMinimising) {
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        // The short caption belongs to the minimised window only; restoring it must bring the
        // version back.
        UserIconised(program.mainWindow, true);
        EXPECT_EQ(Main().Caption(), "DirSynqR");
        UserIconised(program.mainWindow, false);
        EXPECT_EQ(Main().Caption(), "DirSynqR v4.2 [tm]");
        Main().Press(1);
    });
    Run();
}

TEST_F(MainWindowTest, HelpButtonAndF1OpenTheIndexAndClosingQuitsHelp) {
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        Main().Press(998);
        UserKey(program.mainWindow, VK_F1);
        Main().Press(1);
    });
    Run();
    const auto& calls = ui.HelpCalls();
    // One call each for the button, for F1 and for the close, in that order. This is an ASSERT
    // because the entries are indexed below.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].file, "DIRSYN42.HLP");
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_INDEX));
    EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_INDEX));
    EXPECT_EQ(calls[2].command, static_cast<UINT>(HELP_QUIT));
}

// The two ways of closing that do not go through the Done button.
enum class CloseBy { Escape, CloseBox };

class CloseTest : public MainWindowTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(CloseTest, ClosesAsDoneDoes) {
    WriteSettings({{"Path1", "c:\\"}, {"Path2", "c:\\"}});
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        Main().SetText(108, "c:\\one");
        if (GetParam() == CloseBy::Escape) {
            UserKey(program.mainWindow, VK_ESCAPE);
        } else {
            UserClosed(program.mainWindow);
        }
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(program.flags.ExitRequested, 1);
    EXPECT_EQ(Setting("Path1"), "c:\\one");
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, ::testing::Values(CloseBy::Escape, CloseBy::CloseBox),
                         [](const auto& info) {
                             return info.param == CloseBy::Escape ? "Escape" : "CloseBox";
                         });

// List positions count from 0 but the batch sections and LastBatch count from 1, so choosing
// position 1 selects [Batch2] and stores "2".
TEST_F(MainWindowTest, BatchLayoutStoresTheChosenList) {
    WriteSettings({{"SelectSeparate", "0"}, {"UseBatchFile", "1"}, {"LastBatch", "1"}},
                  "[Batch1]\r\nDescription=Laptop\r\nDirPair1=c:\\one d:\\two\r\n"
                  "[Batch2]\r\nDescription=Stick\r\nDirPair1=c:\\one\\sub d:\\two\r\n");
    ui.ExpectModeless("DIALOG_DIRSYNQBAT");
    ui.WhenIdle([&] {
        EXPECT_EQ(Main().Items(112), (std::vector<std::string>{"Laptop", "Stick"}));
        Main().Select(112, 1);
        // In the batch layout list 105 holds the directory pairs of the chosen list, so it has to
        // be refilled when the selection in 112 changes.
        EXPECT_EQ(Main().Items(105), (std::vector<std::string>{"c:\\one\\sub d:\\two"}));
        Main().Press(1);
    });
    Run();
    EXPECT_EQ(Setting("LastBatch"), "2");
}

// Both looks of both layouts carry the same ids, the window's class and the sizes.
struct LayoutCase {
    const char* name;
    int width, height;
    const char* className;
    // The caption is checked for each template because it is not the same in all of them: one has
    // no dots.
    const char* optionsText;
};

class LayoutTemplateTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTemplateTest, HasItsSizeClassAndControls) {
    // No program runs in this test, so the templates have to be registered here before they can be
    // looked up.
    RegisterMainWindowTemplates();
    const LayoutCase& row = GetParam();
    const DialogTemplate* layout = FindDialogTemplate(row.name);
    // An ASSERT, since the pointer is dereferenced in every check that follows.
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->rect.width, row.width);
    EXPECT_EQ(layout->rect.height, row.height);
    EXPECT_EQ(layout->className, row.className);
    EXPECT_NE(layout->style & WS_MINIMIZEBOX, 0u);
    // The window can be minimised but neither maximised nor resized, so the template's size is the
    // size it keeps.
    EXPECT_EQ(layout->style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    // Each template must offer these ids, whatever its look or layout. The id is added to the
    // message to tell which one is missing.
    for (int id : {111, 110, 1, 998, 105})
        EXPECT_NE(layout->Control(id), nullptr) << id;
    EXPECT_EQ(layout->Control(110)->text, row.optionsText);
    EXPECT_EQ(layout->Control(111)->kind, ControlKind::DefPushButton);
    // A control that reaches past the frame is cut off on screen.
    for (const ControlTemplate& control : layout->controls) {
        // Position plus extent gives the far edge. In a template 232 wide, a control at x 200 may
        // be at most 32 wide.
        EXPECT_LE(control.rect.x + control.rect.width, row.width) << control.text;
        EXPECT_LE(control.rect.y + control.rect.height, row.height) << control.text;
    }
}

// The looks differ in size and window class, so each of the four templates has its own row.
INSTANTIATE_TEST_SUITE_P(
    Looks, LayoutTemplateTest,
    ::testing::Values(LayoutCase{"DIALOG_DIRSYNQSEP", 232, 181, "DirSynqR", "&Options..."},
                      LayoutCase{"DIALOG_DIRSYNQSEP_BWCC", 256, 184, "BorDlgUp", "&Options"},
                      LayoutCase{"DIALOG_DIRSYNQBAT", 248, 148, "DirSynqR", "&Options..."},
                      LayoutCase{"DIALOG_DIRSYNQBAT_BWCC", 252, 164, "BorDlgUp", "&Options..."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// With long names active the lists show long-named directories through the 32-bit functions.
class LongNameMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the session is mounted on the directories it
        // prepares.
        MainWindowTest::SetUp();
        session.Mount(windows, 'c');
        windows.MakeDir("c:\\work\\Project Files");
        // The path names c:\work, the parent, so that the test has to find and enter the
        // long-named directory through the list.
        WriteSettings({{"UseLongFileNames", "1"}, {"Path1", "c:\\work"}, {"Path2", "c:\\"}});
    }
    // As a member of the derived fixture it is destroyed before the base's windows, on which it is
    // mounted.
    Windows95Session session;
};

// The directory is made as Project Files, but the list, the field and the setting all give it in
// lower case. The name is kept whole, with its space, and not replaced by a short alias.
TEST_F(LongNameMainWindowTest, ListsAndEntersLongNamedDirectories) {
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.WhenIdle([&] {
        EXPECT_EQ(Main().Text(108), "c:\\work");
        EXPECT_NE(IndexOf(Main().Items(105), "[project files]"), -1);
        EXPECT_NE(IndexOf(Main().Items(105), "[-d-]"), -1);
        DoubleClick(105, "[project files]");
        EXPECT_EQ(Main().Text(108), "c:\\work\\project files");
        Main().Press(1);
    });
    Run();
    // The flag shows that the run did take the session into account.
    EXPECT_EQ(program.flags.IsWin95, 1);
    EXPECT_EQ(Setting("Path1"), "c:\\work\\project files");
}

} // namespace
