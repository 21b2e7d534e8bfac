// The scripted backend itself: unexpected or differing windows fail the test and get the
// safe answer; modeless dialogs hear of the program's changes.
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "test_dialogs.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace user_test;

namespace {

// One message box style with the answer an unscripted box must get; the name becomes the suffix of
// the generated test's name.
struct SafeCase {
    const char* name;
    UINT style;
    int answer;
};

class UnexpectedMessage : public ::testing::TestWithParam<SafeCase> {};

TEST_P(UnexpectedMessage, FailsAndGetsTheSafeAnswer) {
    int answer = 0;
    // The macro wants exactly one non-fatal failure containing the given text. ScriptedUi lives
    // inside the block so that its destructor is covered too and must not add a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            answer = MessageBox(nullptr, "Overwrite c:\\a.txt?", "Confirm", GetParam().style);
        },
        "Overwrite c:\\a.txt?");
    EXPECT_EQ(answer, GetParam().answer);
}

// The expected answer is the one that declines: No or Cancel where offered, Abort for the
// three-way box. A box with only Ok leaves no choice. The question icon in the YesNo case shows
// that icon bits do not affect the answer.
INSTANTIATE_TEST_SUITE_P(
    ScriptedUi, UnexpectedMessage,
    ::testing::Values(SafeCase{"Ok", MB_OK, IDOK}, SafeCase{"OkCancel", MB_OKCANCEL, IDCANCEL},
                      SafeCase{"YesNo", MB_YESNO | MB_ICONQUESTION, IDNO},
                      SafeCase{"YesNoCancel", MB_YESNOCANCEL, IDCANCEL},
                      SafeCase{"RetryCancel", MB_RETRYCANCEL, IDCANCEL},
                      SafeCase{"AbortRetryIgnore", MB_ABORTRETRYIGNORE, IDABORT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedUi, ExpectedMessageIsAnsweredAndRecorded) {
    ScriptedUi ui;
    // Expectations chain and are met in the order given; each names the button that MessageBox
    // will return.
    ui.ExpectMessage("Error", "Disk Full", MB_OK | MB_ICONEXCLAMATION, IDOK)
        .ExpectMessage("Confirm", "Go On?", MB_YESNO, IDYES);
    EXPECT_EQ(MessageBox(nullptr, "Disk Full", "Error", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Go On?", "Confirm", MB_YESNO), IDYES);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[1].caption, "Confirm");
    EXPECT_EQ(ui.Shown()[1].result, IDYES);
    EXPECT_EQ(ui.Remaining(), 0);
}

TEST(ScriptedUi, MessageWithOtherTextFailsShowingBoth) {
    // Declared outside the block so the answer can be checked after the macro has collected the
    // failure.
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.ExpectMessage("Error", "Disk Full", MB_OK, IDOK);
            answer = MessageBox(nullptr, "Disk  Full", "Error", MB_YESNO);
        },
        "expected: message box, caption \"Error\", text \"Disk Full\"");
    EXPECT_EQ(answer, IDNO);
}

// The failure comes from the destructor of ScriptedUi, so the object has to end inside the macro's
// block; outside it the failure would count against this test.
TEST(ScriptedUi, ExpectationNeverMetFailsAtTheEnd) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.ExpectDialog("DIALOG_TRANSFERCONF", [](DialogDriver& d) { d.Press(IDOK); });
        },
        "never shown: DIALOG_TRANSFERCONF");
}

TEST(ScriptedUi, UnexpectedDialogFailsWithItsTextsAndIsCancelled) {
    const std::string name = RegisterTestDialog("UNEXPECTED");
    int result = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            result = DialogBox(nullptr, name,
                               [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                                   // Ends with 42 rather than IDCANCEL, so the result proves that
                                   // this procedure ran and the backend did not close the dialog
                                   // by itself.
                                   if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
                                       EndDialog(dialog, 42);
                                   return message == WM_COMMAND;
                               });
        },
        "Unexpected modal dialog TEST_UNEXPECTED, caption \"Test UNEXPECTED\"");
    EXPECT_EQ(result, 42); // Escape reached the dialog's own Cancel handling
}

TEST(ScriptedUi, ModelessHearsProgramChangesAndCanCancelMidRun) {
    const std::string name = RegisterTestDialog("STATUS", WS_VISIBLE);
    ScriptedUi ui;
    std::vector<int> changedIds;
    bool cancelled = false;
    // The first callback runs when the dialog appears, the second after each change the program
    // makes to an item, with that item's id.
    ui.ExpectModeless(
        name, [](DialogDriver& d) { EXPECT_EQ(d.Text(kStatic), "Label"); },
        [&](DialogDriver& d, int id) {
            changedIds.push_back(id);
            // Pressing Cancel here calls the dialog procedure before SetDlgItemText returns, so
            // the loop below sees the flag at its next check.
            if (d.Text(kStatic) == "file 2")
                d.Press(IDCANCEL);
        });
    HWND status =
        CreateDialog(nullptr, name, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> BOOL {
            if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
                cancelled = true;
            return TRUE;
        });
    // "file 1" is only noted, "file 2" triggers Cancel, and "file 3" is never set. That is why
    // changedIds holds kStatic exactly twice.
    for (int file = 1; file <= 3 && !cancelled; ++file) {
        SetDlgItemText(status, kStatic, "file " + std::to_string(file));
    }
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(changedIds, (std::vector<int>{kStatic, kStatic}));
    DestroyWindow(status);
    // The driver goes away with its window, so callers have to expect null for a destroyed one.
    EXPECT_EQ(ui.DriverOf(status), nullptr);
}

TEST(ScriptedUi, DriverRefusesDisabledItems) {
    const std::string name = RegisterTestDialog("DISABLED");
    ScriptedUi ui;
    ui.ExpectDialog(name, [](DialogDriver& d) {
        EXPECT_FALSE(d.Enabled(kAction));
        // The inner macro takes up the driver's failure, so the refusal is what passes the test.
        EXPECT_NONFATAL_FAILURE(d.Press(kAction), "is disabled");
        d.Press(IDOK);
    });
    DialogBox(nullptr, name, [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        // The item is disabled during initialisation, before the script gets to look at it.
        if (message == WM_INITDIALOG)
            EnableWindow(GetDlgItem(dialog, kAction), FALSE);
        // Second check on the refusal: the press must not reach the procedure either.
        if (message == WM_COMMAND && LOWORD(wParam) == kAction)
            ADD_FAILURE() << "pressed";
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
            EndDialog(dialog, IDOK);
        return TRUE;
    });
}

} // namespace
