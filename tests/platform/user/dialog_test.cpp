// Dialogs from templates: modal results, modeless lifetime, commands as Windows packs them.
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/user_input.h"
#include "platform/user/window.h"
#include "test_dialogs.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>
#include <vector>

using namespace user_test;

namespace {

// A procedure that ends the dialog with the id of the button pressed, as most dialogs do.
BOOL EndOnButton(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // The low word of wParam is the control's id and the high word its notification. Testing both
    // keeps a list selection, or a click on a check box or radio button, from ending the dialog.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kAction)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    // FALSE tells the dialog code that the message was not handled, so its default handling goes
    // ahead.
    return FALSE;
}

// One way for a modal dialog to end. The expected id is checked twice: as the return value of
// DialogBox and as the result the scripted backend recorded.
struct ModalCase {
    const char* name;
    // Plays the user while the dialog is open.
    std::function<void(DialogDriver&)> script;
    DialogProc proc;
    int expected;
};

class ModalResult : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ModalResult, IsTheIdTheDialogEndedWith) {
    const std::string name = RegisterTestDialog("MODAL");
    ScriptedUi ui;
    // The script has to be registered first, because DialogBox does not return until the dialog
    // has ended.
    ui.ExpectDialog(name, GetParam().script);
    EXPECT_EQ(DialogBox(nullptr, name, GetParam().proc), GetParam().expected);
    // An assertion that stops the test, since the lines below index the first entry.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].result, GetParam().expected);
    EXPECT_EQ(ui.Shown()[0].caption, "Test MODAL");
}

// Handles nothing, so in the Escape case IDCANCEL can't come from the test's own procedure; it has
// to come from the default handling.
const DialogProc kIgnoreAll = [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; };

// The Enter and Escape cases send the key to the dialog window, not to a button. The last case has
// an empty script and still expects IDCANCEL: a dialog left open by its script is cancelled
// instead of waiting forever.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ModalResult,
    ::testing::Values(
        ModalCase{"OkButton", [](DialogDriver& d) { d.Press(IDOK); }, EndOnButton, IDOK},
        ModalCase{"CancelButton", [](DialogDriver& d) { d.Press(IDCANCEL); }, EndOnButton,
                  IDCANCEL},
        ModalCase{"OtherButton", [](DialogDriver& d) { d.Press(kAction); }, EndOnButton, kAction},
        ModalCase{"EnterPressesTheDefaultButton",
                  [](DialogDriver& d) { UserKey(d.Window(), VK_RETURN); }, EndOnButton, IDOK},
        ModalCase{"EscapeUnhandledEndsWithCancel",
                  [](DialogDriver& d) { UserKey(d.Window(), VK_ESCAPE); }, kIgnoreAll, IDCANCEL},
        ModalCase{"ScriptLeavingItOpen", [](DialogDriver&) {}, EndOnButton, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

// No script is registered, because a dialog that ends during WM_INITDIALOG must not reach the
// backend at all. DialogBox still returns the value given to EndDialog, here 7.
TEST(Dialogs, EndedWhileSettingUpIsNeverShown) {
    const std::string name = RegisterTestDialog("ENDEDINIT");
    ScriptedUi ui;
    const int result =
        DialogBox(nullptr, name, [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
            if (message == WM_INITDIALOG)
                EndDialog(dialog, 7);
            return FALSE;
        });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(ui.Shown().empty());
}

// The same missing template is reported in two ways: -1 from the modal call, whose result is a
// number, and a null handle from the modeless one.
TEST(Dialogs, MissingTemplateGivesMinusOne) {
    ScriptedUi ui;
    EXPECT_EQ(DialogBox(nullptr, "DIALOG_NOT_THERE", EndOnButton), -1);
    EXPECT_EQ(CreateDialog(nullptr, "DIALOG_NOT_THERE", EndOnButton), nullptr);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST(Dialogs, WindowMirrorsItsTemplate) {
    const std::string name = RegisterTestDialog("MIRROR", WS_VISIBLE);
    ScriptedUi ui;
    // Permits the dialog without a script, so the test itself works on the window after
    // CreateDialog returns.
    ui.AllowModeless(name);
    HWND dialog = CreateDialog(nullptr, "test_mirror", EndOnButton); // names ignore case
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    std::string caption;
    GetWindowText(dialog, caption, 100);
    EXPECT_EQ(caption, "Test MIRROR");
    std::string text;
    GetDlgItemText(dialog, kStatic, text, 100);
    EXPECT_EQ(text, "Label");
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, kList)), kList);
    EXPECT_EQ(GetParent(GetDlgItem(dialog, kList)), dialog);
    // A null argument matches anything, so the window is looked up by class alone and then by
    // title alone. The title is found although its case differs from "Test MIRROR".
    EXPECT_EQ(FindWindow("TESTCLASS", nullptr), dialog);
    EXPECT_EQ(FindWindow(nullptr, "test mirror"), dialog);
    EXPECT_EQ(FindWindow("OtherClass", nullptr), nullptr);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].kind, ShownWindow::Kind::ModelessDialog);
    // The recorded text joins the captions of the controls with line breaks and keeps the "&"
    // marks of the access letters. The list box adds no line.
    EXPECT_EQ(ui.Shown()[0].text,
              "&OK\n&Cancel\n&Check\n&Three\nRadio &A\nRadio &B\nLabel\n&Action");
    DestroyWindow(dialog);
}

TEST(Dialogs, ModelessWithoutVisibleStyleStaysHiddenUntilShown) {
    const std::string name = RegisterTestDialog("HIDDEN");
    ScriptedUi ui;
    ui.AllowModeless(name);
    HWND dialog = CreateDialog(nullptr, name, EndOnButton);
    EXPECT_FALSE(IsWindowVisible(dialog));
    // ShowWindow returns whether the window was visible before the call, so FALSE is the right
    // answer here and not a failure.
    EXPECT_FALSE(ShowWindow(dialog, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
}

// The dialog destroys itself while its own WM_COMMAND is still being handled. The code that sent
// the message must therefore not touch the dialog or the button once the procedure returns.
TEST(Dialogs, ModelessDestroyedFromItsOwnCommandIsGoneSafely) {
    const std::string name = RegisterTestDialog("SELFDESTROY", WS_VISIBLE);
    ScriptedUi ui;
    std::vector<UINT> messages;
    HWND dialog = nullptr;
    // The script runs inside CreateDialog, before it returns; the comparison with the returned
    // handle below relies on that.
    ui.ExpectModeless(name, [&](DialogDriver& d) { dialog = d.Window(); });
    HWND made =
        CreateDialog(nullptr, name, [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> BOOL {
            // Recorded before it is handled, because DestroyWindow sends WM_DESTROY from within
            // this call; recording afterwards would put WM_DESTROY ahead of WM_COMMAND.
            messages.push_back(message);
            if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
                DestroyWindow(window);
                return TRUE;
            }
            return FALSE;
        });
    ASSERT_EQ(made, dialog);
    // Fetched while the dialog still exists, to have a handle that goes stale with the press.
    HWND cancel = GetDlgItem(made, IDCANCEL);
    UserPressed(cancel);
    EXPECT_FALSE(IsWindow(made));
    EXPECT_FALSE(IsWindow(cancel));
    EXPECT_EQ(messages, (std::vector<UINT>{WM_INITDIALOG, WM_COMMAND, WM_DESTROY}));
    UserPressed(cancel); // a late report of a click on a window that is gone does nothing
    // Destroying a window that is already gone reports FALSE.
    EXPECT_FALSE(DestroyWindow(made));
}

TEST(Dialogs, DestroyingAnOwnerDestroysWhatItOwns) {
    const std::string name = RegisterTestDialog("OWNER", WS_VISIBLE);
    ScriptedUi ui;
    ui.AllowModeless(name);
    HWND owner = CreateDialog(nullptr, name, EndOnButton);
    // The first dialog is passed as the owner, and it alone is destroyed below; the second has to
    // go with it.
    HWND owned = CreateDialog(owner, name, EndOnButton);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
}

TEST(Dialogs, CommandsCarryIdAndNotificationAsWindowsPacksThem) {
    const std::string name = RegisterTestDialog("COMMANDS");
    ScriptedUi ui;
    std::vector<std::pair<int, int>> commands;
    // Four actions give five commands, since the double click reports a selection change first and
    // then the double click itself. IDOK has to come last because it ends the dialog.
    ui.ExpectDialog(name, [](DialogDriver& d) {
        d.Press(kAction);
        d.DoubleClick(kList, 0);
        d.Select(kDropList, 0);
        d.Press(IDOK);
    });
    int result = DialogBox(
        nullptr, name, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
            // The lists are filled here so that index 0 exists when the script selects it. Adding
            // items sends no command, as the expected list shows.
            if (message == WM_INITDIALOG) {
                SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, "item");
                SendDlgItemMessage(dialog, kDropList, CB_ADDSTRING, 0, "choice");
            }
            if (message != WM_COMMAND)
                return FALSE;
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            // For a command from a control, lParam carries the window handle of that control,
            // which must be the one its id leads to.
            EXPECT_EQ(reinterpret_cast<HWND>(lParam), GetDlgItem(dialog, LOWORD(wParam)));
            if (LOWORD(wParam) == IDOK)
                EndDialog(dialog, IDOK);
            return TRUE;
        });
    EXPECT_EQ(result, IDOK);
    const std::vector<std::pair<int, int>> expected{{kAction, BN_CLICKED},
                                                    {kList, LBN_SELCHANGE},
                                                    {kList, LBN_DBLCLK},
                                                    {kDropList, CBN_SELCHANGE},
                                                    {IDOK, BN_CLICKED}};
    EXPECT_EQ(commands, expected);
}

// No ScriptedUi is created, so there is no backend to show anything. The failure values cannot be
// taken for a button: -1 from DialogBox and 0 from MessageBox, whose button ids start at 1.
TEST(Dialogs, WithoutBackendNothingIsShown) {
    const std::string name = RegisterTestDialog("NOBACKEND");
    EXPECT_EQ(DialogBox(nullptr, name, EndOnButton), -1);
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OK), 0);
}

} // namespace
