// The dialog and application classes: transfer, dispatch by id, Ok/Cancel, the main loop.
#include "platform/owl/application.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog_window.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "test_dialogs.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace user_test;

namespace {

// The dialog is bound to these fields and writes into them on Ok, so a record has to outlive the
// dialog's run. A choice of -1 means that no list item is selected.
struct Record {
    std::string path = "c:\\work";
    WORD flag = 1;
    int choice = -1;
};

// Joins three controls to a Record and counts calls, so tests can see which hooks ran. The sizes
// include the terminating null: an edit size of 6 lets 5 characters be typed, and a transfer width
// of 5 brings 4 of them back.
class RecordDialog : public DialogWindow {
public:
    RecordDialog(HWND parent, const std::string& name, Record& record)
        : DialogWindow(parent, name), edit_(*this, kEdit, 6), check_(*this, kCheck),
          list_(*this, kList) {
        Transfer().BindText(edit_, record.path, 5);
        Transfer().BindCheck(check_, record.flag);
        Transfer().BindSelection(list_, record.choice);
    }

    int actions = 0;
    int setups = 0;
    bool allowClose = true;

protected:
    // The strings can be added only here, once the list's window exists; the constructor runs
    // before that.
    void SetupWindow() override {
        ++setups;
        list_.AddString("one");
        list_.AddString("two");
    }
    // Returning true marks the command as handled. Other ids, Ok and Cancel among them, must go on
    // to the base class or the dialog could not be closed.
    bool Command(int id, int notifyCode) override {
        if (id == kAction) {
            ++actions;
            return true;
        }
        return DialogWindow::Command(id, notifyCode);
    }
    bool CanClose() override { return allowClose; }

private:
    EditControl edit_;
    CheckBox check_;
    ListBox list_;
};

TEST(DialogWindow, RecordGoesIntoTheControlsAndComesBackOnOk) {
    const std::string name = RegisterTestDialog("OWLOK");
    ScriptedUi ui;
    Record record;
    // Execute does not return until the dialog closes, so the script that works the controls has
    // to be registered beforehand.
    ui.ExpectDialog(name, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(kEdit), "c:\\work"); // the program's own value is not cut by the limit
        EXPECT_EQ(d.Check(kCheck), 1u);
        d.SetText(kEdit, "d:\\longer"); // typing stops at the limit of 5
        EXPECT_EQ(d.Text(kEdit), "d:\\lo");
        d.SetCheck(kCheck, 0);
        d.Select(kList, 1);
        d.Press(kAction);
        d.Press(IDOK);
    });
    RecordDialog dialog(nullptr, name, record);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(record.path, "d:\\l"); // a field of width 5 holds 4 characters
    EXPECT_EQ(record.flag, 0);
    // Index 1 is "two", the second string added in SetupWindow.
    EXPECT_EQ(record.choice, 1);
    EXPECT_EQ(dialog.actions, 1);
    EXPECT_EQ(dialog.setups, 1);
}

TEST(DialogWindow, CancelAndEscapeLeaveTheRecord) {
    const std::string name = RegisterTestDialog("OWLCANCEL");
    ScriptedUi ui;
    Record record;
    // Expectations are used up in order: the first dialog presses Cancel, while the second script
    // returns with the dialog still open.
    ui.ExpectDialog(name, [](DialogDriver& d) {
        d.SetText(kEdit, "x");
        d.Press(IDCANCEL);
    });
    ui.ExpectDialog(name, [](DialogDriver& d) { d.SetText(kEdit, "y"); }); // left open: Escape
    RecordDialog first(nullptr, name, record);
    EXPECT_EQ(first.Execute(), IDCANCEL);
    RecordDialog second(nullptr, name, record);
    EXPECT_EQ(second.Execute(), IDCANCEL);
    EXPECT_EQ(record.path, "c:\\work");
}

TEST(DialogWindow, CanCloseKeepsTheDialogOpen) {
    const std::string name = RegisterTestDialog("OWLCANCLOSE");
    ScriptedUi ui;
    Record record;
    RecordDialog dialog(nullptr, name, record);
    dialog.allowClose = false;
    // The script changes the dialog object while Execute is running: the first Ok is refused and
    // the window stays, the second is let through.
    ui.ExpectDialog(name, [&](DialogDriver& d) {
        d.Press(IDOK);
        EXPECT_TRUE(IsWindow(d.Window()));
        dialog.allowClose = true;
        d.Press(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
}

TEST(DialogWindow, MissingTemplate) {
    ScriptedUi ui;
    Record record;
    RecordDialog modal(nullptr, "DIALOG_NONE", record);
    // A missing template gives -1 from Execute, which no button id shares, and false from Create.
    EXPECT_EQ(modal.Execute(), -1);
    EXPECT_FALSE(modal.Create());
}

class TestApplication : public Application {
public:
    explicit TestApplication(std::string name) : name_(std::move(name)) {}

protected:
    void InitMainWindow() override {
        // The application owns the dialog from here on, so tests reach it through MainWindow().
        SetMainWindow(std::make_unique<RecordDialog>(nullptr, name_, record_));
    }

private:
    std::string name_;
    Record record_;
};

TEST(Application, RunsUntilTheMainWindowIsDestroyed) {
    const std::string name = RegisterTestDialog("OWLMAIN", WS_VISIBLE);
    ScriptedUi ui;
    ClearMessageQueue();
    HWND main = nullptr;
    // Keeps the handle for the idle scripts below, which run only later, when the main loop has
    // nothing left to do.
    ui.ExpectModeless(name, [&](DialogDriver& d) { main = d.Window(); });
    // Each idle script is used once and in order, so the action is pressed before Ok closes the
    // window.
    ui.WhenIdle([&] { ui.DriverOf(main)->Press(kAction); });
    ui.WhenIdle([&] { ui.DriverOf(main)->Press(IDOK); }); // Ok destroys a modeless window
    TestApplication application(name);
    EXPECT_EQ(application.Run(), 0);
    EXPECT_FALSE(IsWindow(main));
    // Only the window is destroyed; the dialog object stays with the application, so its counter
    // can still be read. The cast relies on InitMainWindow having made a RecordDialog.
    EXPECT_EQ(static_cast<RecordDialog*>(application.MainWindow())->actions, 1);
}

TEST(Application, QuitMessageEndsTheLoopWithItsCode) {
    const std::string name = RegisterTestDialog("OWLQUIT", WS_VISIBLE);
    ScriptedUi ui;
    ClearMessageQueue();
    ui.AllowModeless(name);
    // The main window is still open here; the quit message alone ends Run, and its code 5 becomes
    // the result.
    ui.WhenIdle([] { PostQuitMessage(5); });
    TestApplication application(name);
    EXPECT_EQ(application.Run(), 5);
}

} // namespace
