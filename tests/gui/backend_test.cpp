// The wx backend on a dialog of every control kind: layout in dialog units, the model's
// state on the widgets, the user's actions back in the model, keys, modal and modeless
// windows, the pointer, message boxes and help.
#include "platform/ui/wx/wx_backend.h"
#include "platform/user/controls.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/help.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "tests/gui/gui_driver.h"
#include "tests/gui/gui_templates.h"
#include "tests/support/temp_windows.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

using namespace gui_test;

// Drives the wx widgets of real dialogs and checks that they and the window model behind them
// agree in both directions. The procedure built here fills the lists, sets the first checks and
// the focus, and logs each command and activation in the recorder, which the tests then compare
// with what they did. The fixture starts the toolkit and registers the templates before a test,
// and destroys the windows still open after it. A modal dialog or message box blocks its caller,
// so those tests first queue a GuiScript action that runs inside the modal loop. The lambda holds
// a pointer to the recorder, which must outlive the dialogs.
DialogProc Recorder::Proc() {
    return [this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            for (const char* item : {"pear", "apple", "[..]", "[-c-]"}) {
                SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, std::string_view(item));
            }
            for (const char* item : {"Batch1", "Batch2"}) {
                SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, std::string_view(item));
                SendDlgItemMessage(dialog, kChoice, CB_ADDSTRING, 0, std::string_view(item));
            }
            // Starts the box in its third state, value 2, so the click test can follow the whole
            // cycle from there: 2, 0, 1, 2.
            CheckDlgButton(dialog, kThree, BST_INDETERMINATE);
            CheckDlgButton(dialog, kRadio1, BST_CHECKED);
            SetFocus(GetDlgItem(dialog, kEdit));
            return TRUE;
        }
        // Keeps the whole lParam, because its high word carries the minimised flag that the
        // caption test reads.
        if (message == WM_ACTIVATE) {
            activations.push_back(lParam);
            return FALSE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        // The low word is the control's id and the high word its notification code; logging comes
        // before EndDialog so that the closing command is in the list too.
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        // Ids 1 and 2 end the dialog with their own id as the result, which is how DialogBox
        // returns 1 for the default button and 2 for Cancel.
        if (LOWORD(wParam) == 1 || LOWORD(wParam) == 2)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    };
}

namespace {

// Base fixture for the plain and the parameterised tests. Each test gets a fresh recorder and
// Windows directory.
class WxBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves the test body out, but gtest still runs TearDown, which therefore has
        // to work with no window open.
        if (!StartGuiForTest())
            GTEST_SKIP() << "No display can be opened";
        RegisterEverything(false);
        RegisterEverything(true);
    }
    void TearDown() override {
        // Puts the arrow back first, so a test that stopped while the hourglass was up does not
        // leave the next one busy.
        SetCursor(LoadCursor(0, IDC_ARROW));
        // The list is taken before the loop, so that destroying a window cannot disturb the
        // iteration.
        const std::vector<HWND> open = TopLevelWindows();
        for (HWND window : open)
            DestroyWindow(window);
        // A condition that is never true makes PumpUntil run for its full time. The tests use this
        // form to let pending events be handled.
        PumpUntil([] { return false; }, 50);
    }

    // A modeless copy of the dialog, shown, for tests that look at it at leisure.
    HWND Open(const char* name = "GUI_EVERYTHING") {
        // CreateDialog returns at once, unlike DialogBox, so the test itself has to pump before
        // the widgets have settled.
        HWND dialog = CreateDialog(nullptr, name, recorder.Proc());
        ShowWindow(dialog, SW_SHOW);
        PumpUntil([] { return false; }, 50);
        return dialog;
    }

    TempWindows windows;
    // Open dialogs call back into this object. TearDown destroys them while it still exists, since
    // members go after TearDown.
    Recorder recorder;
};

TEST_F(WxBackendTest, ControlsSitWhereTheirDialogUnitsSay) {
    HWND dialog = Open();
    wxWindow* frame = WxWindowOf(dialog);
    ASSERT_NE(frame, nullptr);
    // The frame's first child is the panel holding the controls. The conversion is asked of the
    // panel because dialog units depend on a window's own font: with an average character of 8 by
    // 16 pixels, 220 by 150 units become 440 by 300 pixels.
    wxWindow* panel = frame->GetChildren().front();
    EXPECT_EQ(frame->GetClientSize(), panel->ConvertDialogToPixels(wxSize(220, 150)));
    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (int id : {int(kAuto), int(kEdit), int(kList), 1, int(kHelp)}) {
        const DialogRect& r = dialog->Control(id)->rect;
        EXPECT_EQ(Widget(dialog, id)->GetPosition(),
                  panel->ConvertDialogToPixels(wxPoint(r.x, r.y)))
            << "control " << id;
    }
    EXPECT_EQ(frame->GetLabel(), "Every Control");
}

TEST_F(WxBackendTest, WidgetsShowTheModelsState) {
    HWND dialog = Open();
    auto* three = static_cast<wxCheckBox*>(Widget(dialog, kThree));
    // Nothing was clicked yet: these states come from the calls made during WM_INITDIALOG.
    EXPECT_EQ(three->Get3StateValue(), wxCHK_UNDETERMINED);
    EXPECT_TRUE(static_cast<wxRadioButton*>(Widget(dialog, kRadio1))->GetValue());
    EXPECT_FALSE(static_cast<wxRadioButton*>(Widget(dialog, kRadio2))->GetValue());
    auto* list = static_cast<wxListBox*>(Widget(dialog, kList));
    // Stops the test here if items are missing, since the indices below would be out of range.
    ASSERT_EQ(list->GetCount(), 4u);
    // The model keeps the sorted order; the widget shows it as it is.
    EXPECT_EQ(list->GetString(0), "[-c-]");
    EXPECT_EQ(list->GetString(3), "pear");

    // In a wx label a single ampersand marks an access letter, and GetLabelText strips it. The
    // path comes back whole if the label holds a&&b; a bare a&b would read back as ab.
    SetDlgItemText(dialog, kStatus, "c:\\work\\a&b.txt");
    EXPECT_EQ(static_cast<wxStaticText*>(Widget(dialog, kStatus))->GetLabelText(),
              "c:\\work\\a&b.txt");
    SetDlgItemText(dialog, kEdit, "typed");
    EXPECT_EQ(static_cast<wxTextCtrl*>(Widget(dialog, kEdit))->GetValue(), "typed");
    EnableWindow(GetDlgItem(dialog, kHelp), FALSE);
    EXPECT_FALSE(Widget(dialog, kHelp)->IsEnabled());
    // Index 2 counts in the sorted order, [-c-], [..], apple, pear, so this selects apple and not
    // the third item added.
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(list->GetSelection(), 2);
    CheckDlgButton(dialog, kThree, BST_CHECKED);
    EXPECT_EQ(three->Get3StateValue(), wxCHK_CHECKED);
    // WM_INITDIALOG asked for the focus on the field. A desktop that gives the focus to no window
    // of the program is accepted as well.
    EXPECT_TRUE(Widget(dialog, kEdit)->HasFocus() || wxWindow::FindFocus() == nullptr);
}

TEST_F(WxBackendTest, ClicksAndTypingReachTheModel) {
    HWND dialog = Open();
    Click(dialog, kAuto);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kAuto), 1u);
    // An automatic three-state box cycles through its third state.
    Click(dialog, kThree);
    // The box began at 2, so the first click wraps it to 0; the next two take it through 1 back to
    // 2.
    EXPECT_EQ(IsDlgButtonChecked(dialog, kThree), 0u);
    Click(dialog, kThree);
    Click(dialog, kThree);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kThree), 2u);
    EXPECT_EQ(static_cast<wxCheckBox*>(Widget(dialog, kThree))->Get3StateValue(),
              wxCHK_UNDETERMINED);
    // A box only the program sets reports the click and keeps its state.
    Click(dialog, kPlain);
    // Both sides are checked, because a toolkit check box flips by itself when clicked and the
    // widget could drift from the model.
    EXPECT_EQ(IsDlgButtonChecked(dialog, kPlain), 0u);
    EXPECT_FALSE(static_cast<wxCheckBox*>(Widget(dialog, kPlain))->GetValue());
    Click(dialog, kRadio2);
    // The first radio button was set at the start. Choosing the second must clear it in the model
    // as well as on the screen.
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio1), 0u);
    EXPECT_FALSE(static_cast<wxRadioButton*>(Widget(dialog, kRadio1))->GetValue());
    EXPECT_TRUE(static_cast<wxRadioButton*>(Widget(dialog, kRadio2))->GetValue());

    Type(dialog, kEdit, "c:\\work");
    std::string text;
    // The 100 is room for reading the text back, well above the field's own limit, so it cannot
    // cut the text and hide an error.
    GetDlgItemText(dialog, kEdit, text, 100);
    EXPECT_EQ(text, "c:\\work");
    // Typing past the limit never puts more than its ten characters in the field.
    Type(dialog, kEdit, "0123456789abc");
    GetDlgItemText(dialog, kEdit, text, 100);
    EXPECT_LE(text.size(), 10u);
    // Whatever the limit let through, model and widget must hold the same text; here 13 characters
    // were typed at a field of ten.
    EXPECT_EQ(static_cast<wxTextCtrl*>(Widget(dialog, kEdit))->GetValue().utf8_string(), text);

    // A double choice is expected to report the selection twice and then the double click, as the
    // list below shows.
    Choose(dialog, kList, 3, true);
    Choose(dialog, kCombo, 1);
    GetDlgItemText(dialog, kCombo, text, 100);
    EXPECT_EQ(text, "Batch2");
    // The list starts with the first click, so filling the lists and setting the checks during
    // WM_INITDIALOG must not have sent commands for those controls.
    std::vector<std::pair<int, WORD>> expected = {
        {kAuto, BN_CLICKED},  {kThree, BN_CLICKED},   {kThree, BN_CLICKED},
        {kThree, BN_CLICKED}, {kPlain, BN_CLICKED},   {kRadio2, BN_CLICKED},
        {kEdit, EN_CHANGE},   {kList, LBN_SELCHANGE}, {kList, LBN_SELCHANGE},
        {kList, LBN_DBLCLK},  {kCombo, CBN_SELCHANGE}};
    // Typing past the limit may or may not change the text; only the rest is certain.
    std::erase(recorder.commands, std::pair<int, WORD>{kEdit, EN_CHANGE});
    // Edit changes are taken out of both lists, and the order of all the other notifications is
    // still compared.
    std::erase(expected, std::pair<int, WORD>{kEdit, EN_CHANGE});
    EXPECT_EQ(recorder.commands, expected);
}

// One key press and its outcome. A row with result 0 expects a command but no closing of the
// dialog.
struct KeyCase {
    const char* name;
    int key;
    bool alt;
    int focusId; // the control that has the focus, -1 for the dialog's choice
    int result;  // the dialog's result, 0 when it stays open
    int command; // the command the dialog gets
};

// gtest finds this by argument-dependent lookup and prints the row's name in a failure instead of
// its raw bytes.
void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

// Adds a parameter to the same fixture, so each row runs with its own set-up, recorder and
// clean-up.
class WxKeyTest : public WxBackendTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WxKeyTest, KeysActAsInADialog) {
    const KeyCase& key = GetParam();
    GuiScript script;
    script.OnDialog("GUI_EVERYTHING", [&](HWND dialog) {
        // The focus is set on the widget and in the model, so both agree on the starting control
        // before the key arrives.
        if (key.focusId >= 0) {
            Widget(dialog, key.focusId)->SetFocus();
            SetFocus(GetDlgItem(dialog, key.focusId));
        }
        PumpUntil([] { return false; }, 30);
        Press(dialog, key.key, key.alt);
        // A key that closes the dialog may already have destroyed it, hence the IsWindow check.
        // Otherwise 99, which no button returns, ends the modal loop: Alt+H logs kHelp, leaves the
        // dialog open and makes DialogBox return 99.
        if (IsWindow(dialog) && key.result == 0)
            EndDialog(dialog, 99);
    });
    const int result = DialogBox(nullptr, "GUI_EVERYTHING", recorder.Proc());
    EXPECT_EQ(result, key.result == 0 ? 99 : key.result);
    // front() on an empty vector is undefined, so a key that sent nothing has to stop the test
    // here.
    ASSERT_FALSE(recorder.commands.empty());
    EXPECT_EQ(recorder.commands.front().first, key.command);
}

// Enter gives 1 from the edit field but 2 when button 2 has the focus: a focused button goes
// before the default one. The names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, WxKeyTest,
    ::testing::Values(KeyCase{"EscapeCancels", WXK_ESCAPE, false, -1, 2, 2},
                      KeyCase{"EnterPressesTheDefault", WXK_RETURN, false, kEdit, 1, 1},
                      KeyCase{"EnterPressesTheFocusedButton", WXK_RETURN, false, 2, 2, 2},
                      KeyCase{"AltLetterPressesItsButton", 'H', true, kEdit, 0, kHelp},
                      KeyCase{"AltLetterClicksItsCheckBox", 'A', true, kEdit, 0, kAuto}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WxBackendTest, ALabelsLetterMovesTheFocusToItsField) {
    HWND dialog = Open();
    // The field already has the focus from WM_INITDIALOG. Moving it to the list first is what
    // makes its return to the field prove something.
    Widget(dialog, kList)->SetFocus();
    Press(dialog, 'N', true);
    PumpUntil([] { return false; }, 30);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEdit));
}

TEST_F(WxBackendTest, HelpAcceleratorSendsTheHelpCommand) {
    HWND dialog = Open();
    // The event is made by hand and given straight to the frame, which tests the path from menu
    // event to dialog command without a real key press.
    wxCommandEvent accelerator(wxEVT_MENU, 998);
    WxWindowOf(dialog)->HandleWindowEvent(accelerator);
    ASSERT_EQ(recorder.commands.size(), 1u);
    EXPECT_EQ(recorder.commands[0].first, kHelp);
}

TEST_F(WxBackendTest, ModalLoopDisablesOtherWindowsAndNests) {
    HWND owner = Open();
    GuiScript script;
    // Zero is not a button's answer, so the later comparison with IDNO fails if the script never
    // ran.
    int inner = 0;
    // Runs inside DialogBox below, the one time at which the owner can be seen disabled.
    script.OnDialog("GUI_EVERYTHING_BWCC", [&](HWND dialog) {
        EXPECT_FALSE(WxWindowOf(owner)->IsEnabled());
        // A message box inside the modal dialog runs its own loop and comes back to it.
        GuiScript nested;
        nested.OnMessageBox(IDNO, "Go On?");
        inner = MessageBox(dialog, "Go On?", "Question", MB_YESNO | MB_ICONQUESTION);
        // Button 1 ends the dialog, so DialogBox returns 1 only if its loop still works after the
        // nested one has ended.
        Click(dialog, 1);
    });
    EXPECT_EQ(DialogBox(owner, "GUI_EVERYTHING_BWCC", recorder.Proc()), 1);
    EXPECT_EQ(inner, IDNO);
    EXPECT_TRUE(WxWindowOf(owner)->IsEnabled());
}

TEST_F(WxBackendTest, CaptionFollowsTheMinimisedState) {
    HWND dialog = Open();
    // The event is sent by hand, so the test does not need a window manager that really minimises
    // windows.
    wxIconizeEvent minimised(WxWindowOf(dialog)->GetId(), true);
    WxWindowOf(dialog)->HandleWindowEvent(minimised);
    EXPECT_TRUE(IsIconic(dialog));
    ASSERT_FALSE(recorder.activations.empty());
    // The high word of the activation's lParam is nonzero while minimised and zero once restored.
    EXPECT_NE(HIWORD(static_cast<std::uintptr_t>(recorder.activations.back())), 0);
    wxIconizeEvent restored(WxWindowOf(dialog)->GetId(), false);
    WxWindowOf(dialog)->HandleWindowEvent(restored);
    EXPECT_FALSE(IsIconic(dialog));
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(recorder.activations.back())), 0);
}

TEST_F(WxBackendTest, CloseBoxIsTheCancelCommand) {
    HWND dialog = Open();
    // Close() sends the frame a close event, which has to arrive as exactly one command with id 2.
    WxWindowOf(dialog)->Close();
    ASSERT_EQ(recorder.commands.size(), 1u);
    EXPECT_EQ(recorder.commands[0].first, 2);
}

TEST_F(WxBackendTest, HourglassWhileBusy) {
    SetCursor(LoadCursor(0, IDC_WAIT));
    // wxIsBusy holds while calls that begin the busy cursor outnumber those that end it, so this
    // also shows that the two are paired.
    EXPECT_TRUE(wxIsBusy());
    SetCursor(LoadCursor(0, IDC_ARROW));
    EXPECT_FALSE(wxIsBusy());
}

// A status dialog: modeless, without owner, no system menu, a Cancel button.
std::string RegisterStatus() {
    DialogTemplate dialog;
    dialog.name = "GUI_STATUS";
    dialog.caption = "Working";
    dialog.rect = {0, 0, 160, 50};
    dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    // Positions are in dialog units within a width of 160: the button at 55, 50 wide, leaves 55 on
    // its right and so sits in the middle.
    dialog.controls = {
        {161, ControlKind::StaticCenter, "STATIC", "", {4, 8, 152, 8}},
        {2, ControlKind::DefPushButton, "BUTTON", "Cancel", {55, 28, 50, 14}, CF_TABSTOP},
    };
    RegisterDialogTemplate(dialog);
    return dialog.name;
}

TEST_F(WxBackendTest, StatusCancelStopsLongWorkBeforeTheNextItem) {
    HWND main = Open();
    RegisterStatus();
    bool cancelled = false;
    // The procedure takes any command as a cancel, sets the flag the work loop reads, and destroys
    // its own window.
    HWND status =
        CreateDialog(nullptr, "GUI_STATUS", [&](HWND window, UINT message, WPARAM, LPARAM) -> BOOL {
            if (message != WM_COMMAND)
                return FALSE;
            cancelled = true;
            DestroyWindow(window);
            return TRUE;
        });
    // The two flags make the zero position and size count for nothing; just the stacking order
    // changes.
    SetWindowPos(status, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_NE(WxWindowOf(status), nullptr);
    // It floats on the main window and stays on top.
    EXPECT_EQ(WxWindowOf(status)->GetParent(), WxWindowOf(main));
    EXPECT_TRUE(WxWindowOf(status)->HasFlag(wxSTAY_ON_TOP));

    GuiScript script;
    int done = 0;
    // The click waits for the third item and is delivered while the loop below pumps.
    script.When([&] { return done == 3; }, [&] { Click(status, 2); }, "the third item");
    // The long work: one item at a time, pumping between items as the engine does.
    while (done < 50 && !cancelled) {
        SetDlgItemText(status, 161, "item " + std::to_string(done));
        wxMilliSleep(20);
        ++done;
        MSG msg;
        // PM_REMOVE takes each message off the queue; without it the same message would be found
        // again and the loop would not end.
        while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(msg);
    }
    EXPECT_TRUE(cancelled);
    // The click is due at item 3. The slack of two items allows for a late delivery while still
    // proving that the work stopped early.
    EXPECT_LE(done, 5);
    EXPECT_FALSE(IsWindow(status));
}

// A message box style with the button ids in the order they are shown. The last one doubles as the
// answer where Escape does nothing.
struct BoxCase {
    const char* name;
    UINT style;
    std::vector<int> buttons;
    int escapeAnswer; // 0: Escape does nothing
};

void PrintTo(const BoxCase& row, std::ostream* out) {
    *out << row.name;
}

class WxMessageBoxTest : public WxBackendTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(WxMessageBoxTest, ButtonsAndEscapeFollowTheStyle) {
    const BoxCase& box = GetParam();
    GuiScript script;
    // MessageBox below blocks, so the script waits for the box to appear and then acts from within
    // its loop.
    script.When([] { return OpenMessageBox() != nullptr; },
                [&] {
                    wxTopLevelWindow* shown = OpenMessageBox();
                    EXPECT_EQ(MessageBoxButtons(shown), box.buttons);
                    EXPECT_EQ(shown->GetTitle(), "Caption");
                    EXPECT_EQ(MessageBoxText(shown), "Some Text");
                    // wx offers a key to the top-level window as a char hook before normal
                    // handling, so this event reaches the box wherever its focus is.
                    wxKeyEvent escape(wxEVT_CHAR_HOOK);
                    escape.m_keyCode = WXK_ESCAPE;
                    shown->HandleWindowEvent(escape);
                    // With Escape ignored the box is still open and needs a click to end: for
                    // abort, retry, ignore the answer is then IDIGNORE.
                    if (box.escapeAnswer == 0)
                        ClickMessageBox(shown, box.buttons.back());
                },
                "message box");
    const int answer = MessageBox(nullptr, "Some Text", "Caption", box.style);
    EXPECT_EQ(answer, box.escapeAnswer != 0 ? box.escapeAnswer : box.buttons.back());
}

// Escape answers with Cancel where there is one and with OK when that is the sole button. Styles
// with neither ignore it.
INSTANTIATE_TEST_SUITE_P(
    Styles, WxMessageBoxTest,
    ::testing::Values(
        BoxCase{"Ok", MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK},
        BoxCase{"OkCancel", MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDCANCEL},
        BoxCase{
            "AbortRetryIgnore", MB_ABORTRETRYIGNORE | MB_ICONHAND, {IDABORT, IDRETRY, IDIGNORE}, 0},
        BoxCase{
            "YesNoCancel", MB_YESNOCANCEL | MB_ICONEXCLAMATION, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        BoxCase{"YesNo", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, 0},
        BoxCase{"RetryCancel", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {IDRETRY, IDCANCEL}, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WxBackendTest, MessageBoxTakesAnAccessLetter) {
    GuiScript script;
    script.When([] { return OpenMessageBox() != nullptr; },
                [] {
                    wxKeyEvent letter(wxEVT_CHAR_HOOK);
                    // The plain letter without Alt is enough to choose No.
                    letter.m_keyCode = 'N';
                    OpenMessageBox()->HandleWindowEvent(letter);
                },
                "message box");
    EXPECT_EQ(MessageBox(nullptr, "Replace?", "Question", MB_YESNO), IDNO);
}

// Finds the visible help viewer, or null. The shown test matters because wx may keep a closed
// frame in its list until it is deleted later, and the tests wait for null to know that the viewer
// has gone.
wxHtmlHelpFrame* HelpFrame() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(window);
            frame != nullptr && frame->IsShown())
            return frame;
    }
    return nullptr;
}

TEST_F(WxBackendTest, HelpShowsTheBookAndItsOptionsTopic) {
    std::filesystem::copy_file(DSQ_HELP_BOOK, windows.WindowsDir() + "/DIRSYN42.HLP");
    HWND dialog = Open();
    EXPECT_TRUE(WinHelp(dialog, "DIRSYN42.HLP", HELP_INDEX, 0));
    ASSERT_TRUE(PumpUntil([] { return HelpFrame() != nullptr; }));
    // The viewer is already open, so this must turn its page: context number 17 leads to
    // options.htm.
    EXPECT_TRUE(WinHelp(dialog, "DIRSYN42.HLP", HELP_CONTEXT, 17));
    PumpUntil([] { return false; }, 100);
    wxHtmlHelpWindow* help = HelpFrame()->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(help->GetHtmlWindow()->GetOpenedPage().Find("options.htm"), wxNOT_FOUND);
    // The contents: the book's title as the one root, its pages below it and none of them
    // the root again, every title whole in its pane.
    wxTreeCtrl* tree = help->GetTreeCtrl();
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    wxTreeItemIdValue cookie;
    wxTreeItemId book = tree->GetFirstChild(root, cookie);
    // A tree with a hidden root shows the book as that root's first child; otherwise the root is
    // the book itself.
    if (tree->HasFlag(wxTR_HIDE_ROOT) == false)
        book = root;
    ASSERT_TRUE(book.IsOk());
    EXPECT_EQ(tree->GetItemText(book), "DirSynqR Help");
    EXPECT_GE(tree->GetChildrenCount(book, false), 5u);
    // The sash position is the width of the contents pane, against which the titles are measured.
    const int pane = help->GetSplitterWindow()->GetSashPosition();
    wxTreeItemIdValue pages;
    for (wxTreeItemId page = tree->GetFirstChild(book, pages); page.IsOk();
         page = tree->GetNextChild(book, pages)) {
        EXPECT_NE(tree->GetItemText(page), "DirSynqR Help");
        EXPECT_EQ(tree->GetChildrenCount(page, false), 0u) << tree->GetItemText(page);
        // Leaves two indents for the tree's levels. With an indent of 20 and a pane of 240 pixels,
        // a title may be up to 199 wide.
        EXPECT_LT(tree->GetTextExtent(tree->GetItemText(page)).x + 2 * int(tree->GetIndent()), pane)
            << tree->GetItemText(page);
    }
    EXPECT_TRUE(WinHelp(dialog, "DIRSYN42.HLP", HELP_QUIT, 0));
    EXPECT_TRUE(PumpUntil([] { return HelpFrame() == nullptr; }));
}

// The viewer opens without a complaint of the toolkit on standard error, within the
// screen, and each of its navigation pages (contents, index, search) holds its controls
// inside it once shown. It is the first window of the process, as when the program's help
// is asked for before any other framed window was shown.
TEST_F(WxBackendTest, HelpOpensWithoutToolkitComplaints) {
    std::filesystem::copy_file(DSQ_HELP_BOOK, windows.WindowsDir() + "/DIRSYN42.HLP");
    // gtest redirects the file descriptor and not just a C++ stream, so messages the toolkit's C
    // libraries print are caught too.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(WinHelp(nullptr, "DIRSYN42.HLP", HELP_INDEX, 0));
    // Kept in a variable and asserted near the end, since an early return would leave the capture
    // running.
    const bool shown = PumpUntil([] { return HelpFrame() != nullptr; });
    PumpUntil([] { return false; }, 300);
    // Copied now, because the frame is gone by the time its size is compared.
    const wxRect frame = shown ? HelpFrame()->GetRect() : wxRect();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    std::vector<std::string> pagesSeen;
    // Nothing may end the test before the capture of standard error ends.
    auto* pages =
        shown ? dynamic_cast<wxNotebook*>(HelpFrame()->FindWindow(wxID_HTML_NOTEBOOK)) : nullptr;
    if (pages != nullptr) {
        for (std::size_t index = 0; index < pages->GetPageCount(); ++index) {
            // Each page is brought to the front and given time for its layout before it is
            // measured.
            pages->SetSelection(index);
            PumpUntil([] { return false; }, 150);
            wxWindow* page = pages->GetPage(index);
            pagesSeen.push_back(pages->GetPageText(index).utf8_string());
            // The rectangle starts at 0,0 and a child's position is relative to the same client
            // area, so the two compare directly. In a page 200 wide, a control at 150 with a width
            // of 60 ends at 210 and fails.
            const wxRect inside(page->GetClientSize());
            for (wxWindow* control : page->GetChildren()) {
                EXPECT_TRUE(inside.Contains(control->GetRect()))
                    << pagesSeen.back() << ": " << control->GetClassInfo()->GetClassName() << " at "
                    << control->GetRect().x << "," << control->GetRect().y << " "
                    << control->GetRect().width << "x" << control->GetRect().height << " in "
                    << inside.width << "x" << inside.height;
            }
        }
        pages->SetSelection(0);
    }
    EXPECT_TRUE(WinHelp(nullptr, "DIRSYN42.HLP", HELP_QUIT, 0));
    PumpUntil([] { return HelpFrame() == nullptr; });
    const std::string complaints = testing::internal::GetCapturedStderr();
    // Passes the caught text on, so that it still shows in the test's output.
    std::fputs(complaints.c_str(), stderr);
    ASSERT_TRUE(shown);
    // Also fails when no notebook was found, since the list is then empty.
    EXPECT_EQ(pagesSeen.size(), 3u) << "the viewer's contents, index and search pages";
    EXPECT_LE(frame.width, screen.width);
    EXPECT_LE(frame.height, screen.height);
    // GLib puts the library's name before the level, as in Gtk-WARNING, so these prefixes match
    // any level.
    for (const char* source : {"Gtk-", "GLib-", "Gdk-", "wx assertion"})
        EXPECT_EQ(complaints.find(source), std::string::npos) << complaints;
}

TEST_F(WxBackendTest, AMissingHelpBookGivesAMessageAndNothingElse) {
    GuiScript script;
    // WinHelp shows the message before it returns, so the answer has to be queued first.
    script.OnMessageBox(IDOK, "Cannot find the help file NOHELP.HLP.");
    EXPECT_FALSE(WinHelp(nullptr, "NOHELP.HLP", HELP_INDEX, 0));
    EXPECT_EQ(HelpFrame(), nullptr);
}

} // namespace
