// The program itself in real windows: its main window in both layouts, a Synq answered in
// its confirmation dialogs, the Options dialog's round trip, a status dialog's Cancel in an
// unattended run, and the styled look with the module.
#include "platform/profile/profile.h"
#include "platform/ui/wx/wx_backend.h"
#include "platform/user/controls.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/user_input.h"
#include "platform/user/window.h"
#include "shell/program.h"
#include "shell/resources/options_templates.h"
#include "shell/startup.h"
#include "tests/gui/gui_driver.h"
#include "tests/gui/gui_scene.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/html/helpfrm.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

// Plays whole sessions of the program and checks what its windows show and what they leave in
// files and settings. A fixture test sets up a Scene, queues script steps in the order the windows
// will come, and calls RunDirSynqR, which returns when the session ends. The handlers run inside
// that call, so checks on open windows sit in them and checks on results follow it. Clicking
// button 1 of the main window is the last step that lets a session end. The console tests at the
// end, and the one for a second copy, start the real executable as a child process instead.
class ProgramGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the templates are registered, and GoogleTest then
        // leaves the test body out.
        if (!StartGuiForTest())
            GTEST_SKIP() << "No display can be opened";
        RegisterProgramTemplates();
    }

    std::string ItemText(HWND dialog, int id) {
        std::string text;
        GetDlgItemText(dialog, id, text, 1024);
        return text;
    }
    std::vector<std::string> ListItems(HWND dialog, int id) {
        // The cast is not checked at run time, so id must belong to a list box.
        auto* list = static_cast<wxListBox*>(Widget(dialog, id));
        std::vector<std::string> items;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(list->GetString(i).utf8_string());
        return items;
    }

    // GoogleTest builds a new fixture for each test, so no state of the program carries over from
    // one to the next. Handlers may read it while the session runs.
    Program program;
};

TEST_F(ProgramGuiTest, SeparateLayoutShowsTheStoredDirectories) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [&](HWND main) {
        EXPECT_EQ(static_cast<wxTextCtrl*>(Widget(main, 108))->GetValue(), "c:\\work");
        EXPECT_EQ(static_cast<wxTextCtrl*>(Widget(main, 109))->GetValue(), "d:\\work");
        // Only the two directories are looked for, in the bracketed form of Windows directory
        // lists; other entries and their order do not matter here.
        const std::vector<std::string> list1 = ListItems(main, 105);
        EXPECT_NE(std::find(list1.begin(), list1.end(), "[letters]"), list1.end());
        EXPECT_NE(std::find(list1.begin(), list1.end(), "[drafts]"), list1.end());
        EXPECT_EQ(WxWindowOf(main)->GetLabel(), "DirSynqR v4.2 [tm]");
        Click(main, 1);
    });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
}

TEST_F(ProgramGuiTest, BatchLayoutShowsTheChosenListsPairs) {
    Scene scene(SceneLook::Plain, SceneLayout::Batch);
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQBAT", [&](HWND main) {
        EXPECT_EQ(static_cast<wxComboBox*>(Widget(main, 112))->GetValue(), "Laptop To Office");
        const std::vector<std::string> pairs = {
            "c:\\work!d:\\work", "c:\\work\\drafts!d:\\work\\drafts", "c:\\letters d:\\letters"};
        // Compares the whole list, so the order of the pairs counts, and so does the separator: an
        // exclamation mark in the first two and a blank in the third.
        EXPECT_EQ(ListItems(main, 105), pairs);
        // Choosing the other list shows its pairs.
        Choose(main, 112, 1);
        EXPECT_EQ(ListItems(main, 105), std::vector<std::string>{"c:\\work!a:\\work"});
        Click(main, 1);
    });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    // The choice made with index 1 is stored as 2. The default of 0 would come back if the key had
    // not been written, and the check would fail.
    EXPECT_EQ(GetPrivateProfileInt(SettingsSection, "LastBatch", 0, SettingsFile), 2u);
}

TEST_F(ProgramGuiTest, SynqAnswersItsConfirmationsByButton) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    // Without backups, a skipped file stays as it was under its own name.
    (void)WritePrivateProfileString(SettingsSection, "CreateBackup", "0", SettingsFile);
    // The answers in the order the dialogs come: copy, skip, then all the rest.
    const std::vector<int> answers = {1, 152, 153};
    std::vector<std::string> asked;
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 111); });
    // Queues one step for each expected dialog. The handlers run long after this loop has ended,
    // so each keeps its own copy of answer, while asked is shared and outlives them all.
    for (int answer : answers) {
        script.OnDialog("DIALOG_TRANSFERCONF", [&, answer](HWND confirm) {
            // The file's name is read before the click, since the answer can close the dialog.
            asked.push_back(ItemText(confirm, 161));
            Click(confirm, answer);
        });
    }
    script.OnDialog("DIALOG_DONE", [](HWND done) { Click(done, 1); });
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    // Four files are checked below but only three questions come, because 153 answers for the
    // third file and for those after it. The size must also be right before asked[1] is read.
    ASSERT_EQ(asked.size(), 3u);
    const std::string copied(2000, 'x');
    const std::string old(1000, 'y');
    // The skipped file keeps its old contents; every other one is the newer copy.
    for (const char* name : {"report.doc", "budget.xls", "notes.txt", "letter.wri"}) {
        // The second question got the skip, so its path tells which file was left alone, and the
        // test need not know the order of the files. If asked[1] is c:\work\notes.txt, then
        // d:\work\notes.txt must still hold 1000 bytes of y and the other three 2000 bytes of x.
        const bool skipped = asked[1] == std::string("c:\\work\\") + name;
        EXPECT_EQ(scene.windows.ReadFile(std::string("d:\\work\\") + name), skipped ? old : copied)
            << name;
    }
}

TEST_F(ProgramGuiTest, OptionsRoundTripSavesTheSettings) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 110); });
    script.OnDialog("DIALOG_OPTIONS", [](HWND options) {
        // The starting state matters, because a click only toggles the box: from 1 it goes to 0,
        // which is what the second visit and the stored setting must show.
        EXPECT_EQ(IsDlgButtonChecked(options, kConfirmCheck), 1u);
        Click(options, kConfirmCheck);
        Click(options, kNewDirCheck);
        Click(options, kSaveDefaultsCheck);
        Click(options, 1);
    });
    script.OnMessageBox(IDOK, "New Option Settings Have Been Saved As Defaults");
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 110); });
    script.OnDialog("DIALOG_OPTIONS", [](HWND options) {
        // The dialog opens again with what was saved.
        EXPECT_EQ(IsDlgButtonChecked(options, kConfirmCheck), 0u);
        EXPECT_EQ(IsDlgButtonChecked(options, kNewDirCheck), 1u);
        // Leaves by button 2, not 1, so the values read below come from the first visit.
        Click(options, 2);
    });
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    // The default of 2 is neither state of a check box, so a key that was never written fails here
    // instead of passing for 0 or 1.
    EXPECT_EQ(GetPrivateProfileInt(SettingsSection, "ConfirmEveryFile", 2, SettingsFile), 0u);
    EXPECT_EQ(GetPrivateProfileInt(SettingsSection, "CreateNewDir", 2, SettingsFile), 1u);
}

TEST_F(ProgramGuiTest, StatusCancelStopsAnUnattendedRunBeforeTheNextFile) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate, 0);
    const int count = 40;
    // 4 << 20 is 4,194,304 bytes, so the 40 files come to 160 MiB, and the copying lasts long
    // enough for the status window to be clicked in the middle of it.
    const std::string contents(4 << 20, 'n');
    for (int i = 0; i < count; ++i) {
        // Starting the numbers at 100 gives every name three digits, big100 to big139. The files
        // are written on the c: side only, so each one found on d: later was copied by this run.
        scene.windows.WriteFile("c:\\work\\big" + std::to_string(100 + i) + ".dat", contents,
                                1700000000);
    }
    // The run adds new files only when asked to.
    (void)WritePrivateProfileString(SettingsSection, "Add1To2", "1", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "SynqOnly", "0", SettingsFile);
    GuiScript script;
    script.AnswerStrayMessageBoxes();
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 111); });
    bool gone = false;
    script.OnDialog("DIALOG_TRANSFERSTATUS", [&](HWND status) {
        Click(status, 151);
        // Asked straight after the click, so the window must be gone by the time Click returns.
        // The flag also stays false if the status window never came.
        gone = !IsWindow(status);
    });
    script.OnDialog("DIALOG_DONE", [](HWND done) { Click(done, 1); });
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(gone);
    int copied = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = "d:\\work\\big" + std::to_string(100 + i) + ".dat";
        if (!scene.windows.Exists(name))
            continue;
        ++copied;
        // The file being copied when Cancel came is finished, never left half-written.
        EXPECT_EQ(scene.windows.ReadFile(name).size(), contents.size()) << name;
    }
    // How far the run gets before the click depends on timing, so every count below 40 is
    // accepted. With three files copied, for example, those three must be whole and the other 37
    // absent.
    EXPECT_LT(copied, count);
}

TEST_F(ProgramGuiTest, StyledLookLoadsTheModuleAndItsTemplates) {
    Scene scene(SceneLook::Styled, SceneLayout::Separate);
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP_BWCC", [&](HWND main) {
        // Look and module are checked while the main window is open, when the session has already
        // made its choice between the plain and the styled templates.
        EXPECT_TRUE(program.BwccLook());
        EXPECT_NE(program.bwccMessageBox, nullptr);
        EXPECT_EQ(WxWindowOf(main)->GetChildren().front()->GetBackgroundColour(),
                  wxColour(192, 192, 192));
        Click(main, 110);
    });
    // The step names the styled template, so the session gets through only if Options also opens
    // in that look.
    script.OnDialog("DIALOG_OPTIONS_BWCC", [](HWND options) { Click(options, 2); });
    script.OnDialog("DIALOG_DIRSYNQSEP_BWCC", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
}

// The styled look's details: a disabled check box greyed, the batch layout's Done and Help
// with their glyphs as in the separate layout, their texts whole beside them.
TEST_F(ProgramGuiTest, StyledLookGreysDisabledControlsAndGivesDoneAndHelpTheirGlyphs) {
    Scene scene(SceneLook::Styled, SceneLayout::Batch);
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQBAT_BWCC", [&](HWND main) {
        for (int id : {1, 998}) {
            auto* button = dynamic_cast<wxButton*>(Widget(main, id));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->GetBitmap().IsOk()) << id;
            // The glyph leaves the text whole: the toolkit needs no more than the button has.
            EXPECT_LE(NaturalWidth(button), button->GetSize().x) << id;
            // Keeps the comparison above from passing on a width of zero.
            EXPECT_GT(NaturalWidth(button), 0) << id;
        }
        Click(main, 110);
    });
    script.OnDialog("DIALOG_OPTIONS_BWCC", [](HWND options) {
        // The colours mean something only if this box really is disabled, so that is settled
        // first. Comparing with another box of the same dialog avoids fixing a certain shade of
        // grey.
        ASSERT_FALSE(IsWindowEnabled(GetDlgItem(options, kLongNamesCheck)));
        EXPECT_NE(Widget(options, kLongNamesCheck)->GetForegroundColour(),
                  Widget(options, kConfirmCheck)->GetForegroundColour());
        Click(options, 2);
    });
    script.OnDialog("DIALOG_DIRSYNQBAT_BWCC", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
}

// A whole session in each look and layout, every window of it opened once (Options,
// Include/Exclude, the confirmation, the status, Done, the help, a message box), prints no
// complaint of the toolkit on standard error.
TEST_F(ProgramGuiTest, ASessionInEachLookPrintsNoToolkitComplaints) {
    // The suffix is added to the names of the shared dialogs, so one script serves all the cases;
    // the main window's template depends on the layout too and is given whole.
    struct Case {
        SceneLook look;
        SceneLayout layout;
        std::string suffix;
        std::string main;
    };
    const Case cases[] = {
        {SceneLook::Plain, SceneLayout::Separate, "", "DIALOG_DIRSYNQSEP"},
        {SceneLook::Styled, SceneLayout::Separate, "_BWCC", "DIALOG_DIRSYNQSEP_BWCC"},
        {SceneLook::Styled, SceneLayout::Batch, "_BWCC", "DIALOG_DIRSYNQBAT_BWCC"},
    };
    // Searches the open top-level windows anew on each call and passes over hidden help frames.
    // The script uses it both as a condition and to reach the window, so no pointer is kept
    // between steps.
    auto helpShown = [] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (dynamic_cast<wxHtmlHelpFrame*>(window) != nullptr && window->IsShown())
                return static_cast<wxTopLevelWindow*>(window);
        }
        return static_cast<wxTopLevelWindow*>(nullptr);
    };
    // GoogleTest redirects the descriptor itself, so messages written by the C libraries are
    // caught as well. One capture spans all the cases and must be ended by GetCapturedStderr.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        Scene scene(c.look, c.layout);
        // Puts the help book into the scene's Windows directory before the session starts, for the
        // Help button pressed later.
        std::filesystem::copy_file(DSQ_HELP_BOOK, scene.windows.WindowsDir() + "/DIRSYN42.HLP");
        (void)WritePrivateProfileString(SettingsSection, "CreateBackup", "0", SettingsFile);
        // A Program of its own for each case, so that nothing from the look before is carried into
        // the next.
        Program session;
        GuiScript script;
        script.OnDialog(c.main, [](HWND main) { Click(main, 110); });
        script.OnDialog("DIALOG_OPTIONS" + c.suffix,
                        [](HWND options) { Click(options, kIncExcButton); });
        script.OnDialog("DIALOG_INCLUDE" + c.suffix, [](HWND include) { Click(include, 2); });
        script.OnDialog("DIALOG_OPTIONS" + c.suffix, [](HWND options) { Click(options, 2); });
        script.OnDialog(c.main, [](HWND main) { Click(main, 111); });
        // OK To All: the rest of the pair runs behind the status window.
        script.OnDialog("DIALOG_TRANSFERCONF" + c.suffix,
                        [](HWND confirm) { Click(confirm, 153); });
        script.AnswerStrayMessageBoxes();
        script.OnDialog("DIALOG_DONE" + c.suffix, [](HWND done) { Click(done, 1); });
        script.OnDialog(c.main, [](HWND main) { Click(main, 998); });
        script.When([&] { return helpShown() != nullptr; }, [] {}, "the help");
        // Leaves the help window open for a while so that it gets painted, and complaints raised
        // by drawing it are captured too.
        script.Pause(300);
        // The condition is tested again because the action uses the pointer without a check.
        // Close(true) does not let the window veto its closing.
        script.When([&] { return helpShown() != nullptr; }, [&] { helpShown()->Close(true); },
                    "the help painted");
        script.OnDialog(c.main, [](HWND main) { Click(main, 1); });
        RunDirSynqR(session, {});
        EXPECT_TRUE(script.Done()) << c.main;
    }
    const std::string complaints = testing::internal::GetCapturedStderr();
    // The capture held the text back, so it is passed on here for whoever reads the test's output.
    std::fputs(complaints.c_str(), stderr);
    // Looks for the prefixes of the toolkit's log messages, such as Gtk- in Gtk-WARNING, so other
    // output on standard error does not fail the test.
    for (const char* source : {"Gtk-", "GLib-", "Gdk-", "Pango-", "wx assertion"})
        EXPECT_EQ(complaints.find(source), std::string::npos) << complaints;
}

TEST_F(ProgramGuiTest, StyledSettingWithoutTheModuleKeepsThePlainLook) {
    Scene scene(SceneLook::Styled, SceneLayout::Separate);
    scene.windows.WriteFile(scene.windows.WindowsDir() + "/SYSTEM/BWCC.DLL.broken", "");
    // Renaming puts the empty file in the place of BWCC.DLL without opening whatever had that
    // name. The module's file then exists but has nothing in it to load.
    std::filesystem::rename(scene.windows.WindowsDir() + "/SYSTEM/BWCC.DLL.broken",
                            scene.windows.WindowsDir() + "/SYSTEM/BWCC.DLL");
    GuiScript script;
    script.AnswerStrayMessageBoxes();
    // The name without _BWCC is part of the check: this step is met only if the plain template was
    // used.
    script.OnDialog("DIALOG_DIRSYNQSEP", [&](HWND main) {
        EXPECT_FALSE(program.BwccLook());
        Click(main, 1);
    });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
}

// The second copy is the real program, started as a user would start it again.
TEST_F(ProgramGuiTest, SecondCopyRestoresTheFirstWindowAndEnds) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    int status = -1;
    bool restored = false;
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [&](HWND main) {
        // The window manager minimises the window.
        UserIconised(main, true);
        EXPECT_TRUE(IsIconic(main));
        EXPECT_EQ(WxWindowOf(main)->GetLabel(), "DirSynqR");
        // An argument vector takes pointers to writable characters, so the path is copied into an
        // array.
        char program[] = DSQ_DIRSYN42;
        char* arguments[] = {program, nullptr};
        pid_t child = 0;
        // The child is given this process's environment and so finds the same display.
        ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, arguments, environ), 0);
        // The first copy keeps handling its windows while the second knocks.
        const bool ended =
            PumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 20000);
        // With WNOHANG, waitpid returns 0 while the child runs, and its id once it has ended and
        // been reaped. Only after the 20000 limit is there still a child to kill and wait for, so
        // that no process outlives the test.
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_TRUE(ended);
        // Restored, the window is activated and its caption follows.
        PumpUntil([&] { return !IsIconic(main) && WxWindowOf(main)->GetLabel() != "DirSynqR"; },
                  2000);
        // Saved for the body, because the click below ends the session and the window with it.
        restored = !IsIconic(main);
        EXPECT_EQ(WxWindowOf(main)->GetLabel(), "DirSynqR v4.2 [tm]");
        Click(main, 1);
    });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(restored);
    // The exit code counts only after a normal end. A killed child fails here, and so does the
    // initial -1, whose low seven bits are all set.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

namespace {

// Runs the real program with its standard streams in files; returns its exit status.
int RunProgram(const TempWindows& windows, const char* display, const char* ui,
               const std::string& input) {
    const std::string in = windows.Root() + "/stdin.txt";
    {
        std::FILE* file = std::fopen(in.c_str(), "w");
        std::fputs(input.c_str(), file);
        // Closing before the fork puts the input on disk and leaves no buffered text to be
        // duplicated in the child.
        std::fclose(file);
    }
    const std::string out = windows.Root() + "/stdout.txt";
    const std::string err = windows.Root() + "/stderr.txt";
    pid_t child = fork();
    if (child == 0) {
        // Set after the fork, so the test process keeps its own display for other tests.
        setenv("DISPLAY", display, 1);
        // Otherwise the toolkit could open a Wayland display although the X display is unusable.
        unsetenv("WAYLAND_DISPLAY");
        if (ui != nullptr) {
            setenv("DIRSYNQR_UI", ui, 1);
        } else {
            unsetenv("DIRSYNQR_UI");
        }
        // Reopening the three streams lets the executed program inherit the files as its standard
        // input, output and error.
        if (std::freopen(in.c_str(), "r", stdin) == nullptr ||
            std::freopen(out.c_str(), "w", stdout) == nullptr ||
            std::freopen(err.c_str(), "w", stderr) == nullptr) {
            // Ends the child without running the exit handlers or flushing the buffers it copied
            // from the test process.
            _exit(126);
        }
        // Returns only on failure, which the parent then sees as exit code 127. The cast is needed
        // because a variadic call must receive a real null pointer as its end mark.
        execl(DSQ_DIRSYN42, DSQ_DIRSYN42, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // This is the raw wait status, which callers take apart with WIFEXITED and WEXITSTATUS; an
    // exit code of 127 arrives as 127 * 256 = 32512.
    return status;
}

// Needs no display: the point is a display that cannot be opened.
TEST(DisplayFallback, AnUnopenableDisplayGivesTheConsoleWithOneLine) {
    TempWindows windows;
    // No interface is asked for, so the program has to fall back by itself. The input is empty,
    // and its end must still bring the program to a normal exit.
    const int status = RunProgram(windows, ":9876", nullptr, "");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string errors = windows.Root() + "/stderr.txt";
    const std::string output = windows.Root() + "/stdout.txt";
    const std::string said = windows.ReadFile(errors);
    // Counts line ends, so a second message, even one from the toolkit, would fail the test.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("The display cannot be opened"), std::string::npos) << said;
    // The console then shows the main window as text.
    EXPECT_NE(windows.ReadFile(output).find("--- DirSynqR v4.2 [tm]"), std::string::npos);
}

// Without a graphical toolkit the module's message box is the program's own, on the console.
TEST(DisplayFallback, TheModulesMessageBoxOnTheConsole) {
    Scene scene(SceneLook::Styled, SceneLayout::Separate);
    // One line answers each window in turn: Options opens the dialog, the first OK accepts it, the
    // second OK closes the message box, and Done ends the program.
    const int status = RunProgram(scene.windows, "", "console", "Options\nOK\nOK\nDone\n");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string output = scene.windows.ReadFile(scene.windows.Root() + "/stdout.txt");
    // Title, text and button are sought as one string, so they must stand on consecutive lines.
    EXPECT_NE(output.find("--- Options\nOption Settings Will Be Used For This Session Only\n[OK]"),
              std::string::npos)
        << output;
}

} // namespace
