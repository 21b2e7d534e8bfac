// The console backend in process, over string streams: how each kind of control is written
// and set, lists that notify, modeless notes, and the choice of backend.
#include "platform/ui/choose_backend.h"
#include "platform/ui/console/console_backend.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/list_box.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/platform/user/test_dialogs.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace user_test;

// A console backend over string streams, installed for one test.
class ConsoleBackendTest : public ::testing::Test {
protected:
    // str() replaces the text but leaves an end-of-input state from earlier reading in place;
    // clear() lets the new lines be read.
    void Answer(const std::string& lines) {
        in.str(lines);
        in.clear();
    }
    void SetUp() override { previous = SetUiBackend(&backend); }
    // The backend is a member of the fixture and dies with it, so the earlier one is put back
    // before the pointer would dangle.
    void TearDown() override { SetUiBackend(previous); }

    std::istringstream in;
    std::ostringstream out;
    // Declared after the two streams because members are built in order and the backend is given
    // both.
    ConsoleBackend backend{in, out, ConsoleInput::Piped};
    UiBackend* previous = nullptr;
};

// Runs TEST_<name> modally; init fills it, and every WM_COMMAND is recorded.
struct Run {
    // What the dialog passed to EndDialog: 1 or 2 in the procedure below.
    int result = 0;
    std::vector<std::string> commands; // "<id>:<code>"
};
// The procedure captures run by reference, which holds because DialogBox returns only after the
// dialog has ended. A test that needs no filling passes an empty init.
Run RunTestDialog(const std::string& name, std::function<void(HWND)> init) {
    Run run;
    run.result = DialogBox(nullptr, RegisterTestDialog(name),
                           [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
                               if (message == WM_INITDIALOG) {
                                   if (init)
                                       init(dialog);
                                   return TRUE;
                               }
                               if (message != WM_COMMAND)
                                   return FALSE;
                               // The low word is the control's id and the high word its
                               // notification code, so a pressed OK is recorded as "1:0".
                               // Recording comes before EndDialog, which makes the closing command
                               // part of the list.
                               run.commands.push_back(std::to_string(LOWORD(wParam)) + ":" +
                                                      std::to_string(HIWORD(wParam)));
                               if (LOWORD(wParam) == 1 || LOWORD(wParam) == 2) {
                                   EndDialog(dialog, LOWORD(wParam));
                               }
                               return TRUE;
                           });
    return run;
}

// Gives the dialog the state that both the full listing and the table of set lines start from;
// changing a value here changes what those tests expect.
void Fill(HWND dialog) {
    SetDlgItemText(dialog, kEdit, "abc");
    // State 2 is neither checked nor clear and is written as [-].
    CheckDlgButton(dialog, kThreeState, 2);
    CheckDlgButton(dialog, kRadioB, 1);
    for (const char* item : {"beta", "alpha"}) {
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, item);
    }
    // The list sorts its items: beta was added first but ends at index 1, behind alpha, so this
    // selects beta. LPARAM{0} marks the argument as a number, since the calls around it pass text
    // in the same place.
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 1, LPARAM{0});
    SendDlgItemMessage(dialog, kDropList, CB_ADDSTRING, 0, "x");
    // The two disabled controls serve the RefusedLines row, which tries both. In the listing only
    // the check box is marked as disabled; the button is written like the others.
    EnableWindow(GetDlgItem(dialog, kAction), FALSE);
    EnableWindow(GetDlgItem(dialog, kCheck), FALSE);
}

TEST_F(ConsoleBackendTest, WritesEveryKindOfControl) {
    // With no input at all the backend takes the end of input as Cancel, which is what lets the
    // modal dialog finish.
    Answer("");
    RunTestDialog("Kinds", Fill);
    // The list shows its selection twice, after its name and by the star, while the drop-down
    // without a selection has nothing after its colon. The static text has no number, as there is
    // nothing to set.
    EXPECT_EQ(out.str(), "--- Test Kinds\n"
                         "101 Edit: abc\n"
                         "102 Check (disabled): [ ]\n"
                         "103 Three: [-]\n"
                         "104 Radio A: ( )\n"
                         "105 Radio B: (*)\n"
                         "106 List: beta\n"
                         "    0 alpha\n"
                         "  * 1 beta\n"
                         "107 Combo:\n"
                         "108 Combo:\n"
                         "    0 x\n"
                         "Label\n"
                         "[OK] [Cancel] [Action]\n"
                         "?\n"
                         "(end of input: Cancel)\n");
}

struct SetCase {
    const char* name;
    const char* lines;
    std::vector<std::string> commands; // WM_COMMANDs the dialog got, its OK last
    std::function<void(HWND)> check;   // runs at OK, on the dialog's final state
};

class ConsoleSetTest : public ConsoleBackendTest, public ::testing::WithParamInterface<SetCase> {};

// Feeds the row's lines to a filled dialog and compares the commands it received in order. Unlike
// RunTestDialog, its procedure closes on OK alone and inspects the controls at that moment.
TEST_P(ConsoleSetTest, SetsTheControlAsAUserWould) {
    const SetCase& c = GetParam();
    Answer(c.lines);
    bool checked = false;
    std::vector<std::string> commands;
    const int result = DialogBox(nullptr, RegisterTestDialog(c.name),
                                 [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
                                     if (message == WM_INITDIALOG) {
                                         Fill(dialog);
                                         return TRUE;
                                     }
                                     if (message != WM_COMMAND)
                                         return FALSE;
                                     commands.push_back(std::to_string(LOWORD(wParam)) + ":" +
                                                        std::to_string(HIWORD(wParam)));
                                     if (LOWORD(wParam) == 1) {
                                         // Some rows have no check, and calling an empty
                                         // std::function would throw.
                                         if (c.check)
                                             c.check(dialog);
                                         checked = true;
                                         EndDialog(dialog, 1);
                                     }
                                     return TRUE;
                                 });
    EXPECT_EQ(result, 1) << out.str();
    EXPECT_TRUE(checked);
    EXPECT_EQ(commands, c.commands) << out.str();
}

// A row lists each command the dialog must get, so a line that is refused shows as a missing
// entry. OK can be given as "ok", shortened to "o", or by its id 1, and a control by its number or
// its text in any case, as "three" does for control 103. In RefusedLines six lines in turn are
// turned down, among them the disabled 102 and the index 7 in a list of two, and only "1:0"
// arrives.
INSTANTIATE_TEST_SUITE_P(
    Controls, ConsoleSetTest,
    ::testing::Values(
        // A line cannot be stopped at the limit as typing is, and a cut path names another
        // place: a value too long is refused and the prompt repeats.
        SetCase{"EditOverItsLimitRefused",
                "101=0123456789\nok\n",
                {"1:0"},
                [](HWND d) {
                    std::string text;
                    GetDlgItemText(d, kEdit, text, 100);
                    // The ten characters are refused whole, not cut: the text from Fill stays and
                    // no change is reported for 101.
                    EXPECT_EQ(text, "abc");
                }},
        SetCase{"EditUpToItsLimit",
                "101=01234567\nok\n",
                {"101:768", "1:0"},
                [](HWND d) {
                    std::string text;
                    GetDlgItemText(d, kEdit, text, 100);
                    // Eight characters still fit, and the change is reported once, ahead of OK.
                    EXPECT_EQ(text, "01234567");
                }},
        SetCase{"ThreeStateToClear",
                "103=0\no\n",
                {"103:0", "1:0"},
                [](HWND d) { EXPECT_EQ(IsDlgButtonChecked(d, kThreeState), 0u); }},
        SetCase{"RadioClearsItsGroup",
                "104=1\n1\n",
                {"104:0", "1:0"},
                [](HWND d) {
                    // Both buttons are checked because only 104 sends a command; 105 loses its
                    // mark without one of its own.
                    EXPECT_EQ(IsDlgButtonChecked(d, kRadioA), 1u);
                    EXPECT_EQ(IsDlgButtonChecked(d, kRadioB), 0u);
                }},
        // A list that notifies takes a selection as its double click.
        SetCase{
            "NotifyingListByText",
            "106=ALPHA\nok\n",
            {"106:1", "106:2", "1:0"},
            [](HWND d) { EXPECT_EQ(SendDlgItemMessage(d, kList, LB_GETCURSEL, 0, LPARAM{0}), 0); }},
        SetCase{"DropListByIndex",
                "108=0\nok\n",
                {"108:1", "1:0"},
                [](HWND d) {
                    // The number after the equals sign is an index, here the only item. Selecting
                    // in the drop-down sends one command, where the notifying list above sends
                    // two.
                    EXPECT_EQ(SendDlgItemMessage(d, kDropList, CB_GETCURSEL, 0, LPARAM{0}), 0);
                }},
        SetCase{"ComboTyped",
                "107=free text\nok\n",
                {"107:5", "1:0"},
                [](HWND d) {
                    std::string text;
                    GetDlgItemText(d, kCombo, text, 100);
                    // The combo box has no items at all, so this text can only have been taken as
                    // typed.
                    EXPECT_EQ(text, "free text");
                }},
        SetCase{"CheckBoxByItsText", "three\nok\n", {"103:0", "1:0"}, {}},
        // Disabled controls and values they cannot hold are refused and the prompt repeats.
        SetCase{"RefusedLines", "102=1\naction\n110\n104=2\n106=7\n5=1\nok\n", {"1:0"}, {}},
        // A group of radio buttons always keeps its choice.
        SetCase{"RadioIsNeverCleared",
                "105=0\nok\n",
                {"1:0"},
                [](HWND d) { EXPECT_EQ(IsDlgButtonChecked(d, kRadioB), 1u); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleBackendTest, RefusedLineRepeatsOnlyThePrompt) {
    Answer("nothing\nok\n");
    RunTestDialog("Prompt", {});
    const std::string text = out.str();
    // The second question mark directly follows the first: a line that cannot be used brings back
    // the prompt without the dialog being written again.
    EXPECT_NE(text.find("[OK] [Cancel] [Action]\n?\n?\n"), std::string::npos) << text;
    // The first and last places of the heading are the same, so it was written exactly once.
    EXPECT_EQ(text.find("--- Test Prompt"), text.rfind("--- Test Prompt")) << text;
}

TEST_F(ConsoleBackendTest, ModelessDialogWritesOneLinePerChangeAndNeverWaits) {
    Answer("ok\n"); // never read: a modeless dialog does not wait
    HWND dialog = CreateDialog(nullptr, RegisterTestDialog("Status", WS_VISIBLE),
                               [](HWND, UINT, WPARAM, LPARAM) { return FALSE; });
    ASSERT_NE(dialog, nullptr);
    SetDlgItemText(dialog, kStatic, "Copying a.txt");
    // The same text a second time is no change and must add no line to the output expected below.
    SetDlgItemText(dialog, kStatic, "Copying a.txt");
    CheckDlgButton(dialog, kCheck, 1);
    SetWindowText(dialog, "Deleting Files");
    SetDlgItemText(dialog, kStatic, "Deleting b.txt");
    DestroyWindow(dialog);
    // The heading is written once and again only when the caption changes. A static text appears
    // bare, while the check box brings its number and name.
    EXPECT_EQ(out.str(), "--- Test Status\nCopying a.txt\n102 Check: [x]\n"
                         "--- Deleting Files\nDeleting b.txt\n");
    std::string unread;
    // The line is still in the stream, which shows that the backend did not read it.
    EXPECT_TRUE(std::getline(in, unread));
}

// Keeps what the backend had sent at each flush.
class FlushLog : public std::stringbuf {
public:
    std::vector<std::string> flushed;

protected:
    // Called when the stream is flushed. str() gives everything written so far, so each entry
    // repeats the ones before it and the last holds the whole output up to that flush.
    int sync() override {
        flushed.push_back(str());
        return 0;
    }
};

// Into a file or a pipe the status lines are held until the next question, which goes out
// with them before the answer is read; on a terminal every line goes out at once.
TEST(ConsoleOutputTest, StatusLinesWaitForTheNextQuestionUnlessOnATerminal) {
    for (const ConsoleOutput output : {ConsoleOutput::Buffered, ConsoleOutput::Terminal}) {
        SCOPED_TRACE(output == ConsoleOutput::Buffered ? "buffered" : "terminal");
        std::istringstream in("ok\n");
        FlushLog log;
        std::ostream out(&log);
        ConsoleBackend backend(in, out, ConsoleInput::Piped, output);
        UiBackend* previous = SetUiBackend(&backend);
        HWND status = CreateDialog(nullptr, RegisterTestDialog("Status", WS_VISIBLE),
                                   [](HWND, UINT, WPARAM, LPARAM) { return FALSE; });
        ASSERT_NE(status, nullptr);
        SetDlgItemText(status, kStatic, "Copying a.txt");
        SetDlgItemText(status, kStatic, "Copying b.txt");
        // Taken before the status window closes and the question is asked, so that it counts only
        // flushes caused by the status lines.
        const std::size_t afterStatus = log.flushed.size();
        DestroyWindow(status);
        RunTestDialog("Prompt", {});
        // The backend is local to this pass of the loop, so it must be replaced before it goes out
        // of scope.
        SetUiBackend(previous);

        if (output == ConsoleOutput::Buffered) {
            EXPECT_EQ(afterStatus, 0u);
        } else {
            ASSERT_GE(afterStatus, 2u);
            // The entries are cumulative, so the second shows that the heading and the first line
            // were out before "Copying b.txt" was written.
            EXPECT_EQ(log.flushed[1], "--- Test Status\nCopying a.txt\n");
        }
        // The question went out whole, the held lines before it, ahead of the answer.
        ASSERT_FALSE(log.flushed.empty());
        // The last flush is the question itself, since nothing is flushed after the answer has
        // been read.
        const std::string& asked = log.flushed.back();
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the text begins with the held status lines.
        EXPECT_EQ(asked.rfind("--- Test Status\nCopying a.txt\nCopying b.txt\n", 0), 0u) << asked;
        EXPECT_EQ(asked.substr(asked.size() - 2), "?\n") << asked;
    }
}

TEST_F(ConsoleBackendTest, WindowWithoutButtonsIsWrittenOnceAsItOpens) {
    // Built by hand to have a dialog with a single text and no buttons, which makes the backend
    // write it as it opens.
    DialogTemplate wait;
    wait.name = "TEST_WAIT";
    wait.caption = "Please Wait";
    wait.rect = {0, 0, 120, 40};
    wait.style = WS_VISIBLE;
    wait.controls = {{kStatic, ControlKind::StaticCenter, "STATIC", "Working", {10, 10, 100, 10}}};
    RegisterDialogTemplate(wait);
    HWND dialog =
        CreateDialog(nullptr, "TEST_WAIT", [](HWND, UINT, WPARAM, LPARAM) { return FALSE; });
    ASSERT_NE(dialog, nullptr);
    SetDlgItemText(dialog, kStatic, "Still working");
    DestroyWindow(dialog);
    // The changed text comes under a repeated heading, unlike in the status dialog, whose heading
    // is not written again for each text.
    EXPECT_EQ(out.str(), "--- Please Wait\nWorking\n--- Please Wait\nStill working\n");
}

TEST_F(ConsoleBackendTest, HelpIsRefusedWithANote) {
    // Refusal is reported as FALSE as well as in the output, and the note names the help file so
    // that the user can look for it.
    EXPECT_EQ(backend.WinHelp(nullptr, "DIRSYN42.HLP", 3, 0), FALSE);
    EXPECT_EQ(out.str(), "(help is shown by the graphical interface only: DIRSYN42.HLP)\n");
    EXPECT_EQ(backend.PreferredEditorPlace(), EditorPlace::Terminal);
}

// The chooser under each environment; the graphical backend is a stand-in object.
struct ChoiceCase {
    const char* name;
    std::optional<const char*> ui; // DIRSYNQR_UI; nullopt: unset
    // Set to an empty string and not removed, so an empty DISPLAY must count as having none.
    const char* display;           // DISPLAY ("" for none)
    bool graphicalOpens;
    enum class Expect { Console, Graphical } expect;
};

class ChooseUiBackendTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
    // The environment belongs to the whole process, so all three variables are saved before the
    // test body changes any of them.
    void SetUp() override {
        Save("DIRSYNQR_UI");
        Save("DISPLAY");
        Save("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            // A variable that was unset is removed again; setting it to an empty string would
            // leave it present for later tests.
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void Save(const char* name) {
        const char* value = std::getenv(name);
        // The value is copied into a string, because the pointer from getenv may no longer be
        // valid after a later setenv.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_P(ChooseUiBackendTest, PicksTheConsoleWhenAskedOrWithoutDisplay) {
    const ChoiceCase& c = GetParam();
    if (c.ui) {
        setenv("DIRSYNQR_UI", *c.ui, 1);
    } else {
        unsetenv("DIRSYNQR_UI");
    }
    setenv("DISPLAY", c.display, 1);
    // Removed so that the desktop session the tests happen to run in cannot stand in for a display
    // in the rows that have none.
    unsetenv("WAYLAND_DISPLAY");
    std::istringstream in;
    std::ostringstream out;
    ConsoleBackend graphical(in, out, ConsoleInput::Piped); // stands in for the wx one
    // The function passed in returns null when the display does not open, and the choice then has
    // to fall back to the console.
    UiBackend* chosen =
        ChooseUiBackend([&]() -> UiBackend* { return c.graphicalOpens ? &graphical : nullptr; });
    if (c.expect == ChoiceCase::Expect::Console) {
        // Compared by address, so ConsoleUi has to hand out the same object on each call.
        EXPECT_EQ(chosen, &ConsoleUi());
    } else {
        EXPECT_EQ(chosen, &graphical);
    }
}

// WxWithoutDisplay has a graphical backend that would open, so it is the empty DISPLAY that
// overrules the request. DisplayThatDoesNotOpen is the reverse: DISPLAY is set, but opening fails.
INSTANTIATE_TEST_SUITE_P(
    Environments, ChooseUiBackendTest,
    ::testing::Values(
        ChoiceCase{"AskedForConsole", "console", ":0", true, ChoiceCase::Expect::Console},
        ChoiceCase{"AskedInCapitals", "CONSOLE", ":0", true, ChoiceCase::Expect::Console},
        ChoiceCase{"UnsetWithDisplay", std::nullopt, ":0", true, ChoiceCase::Expect::Graphical},
        ChoiceCase{"UnsetWithoutDisplay", std::nullopt, "", true, ChoiceCase::Expect::Console},
        ChoiceCase{"WxWithoutDisplay", "wx", "", true, ChoiceCase::Expect::Console},
        ChoiceCase{"DisplayThatDoesNotOpen", "wx", ":0", false, ChoiceCase::Expect::Console}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
