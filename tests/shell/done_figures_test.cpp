// The Done dialog's last line: the figures of the run it ends, and "Cancelled" after a
// cancelled one.
#include "shell/run_dialogs.h"
#include "tests/shell/shell_fixture.h"

#include <gtest/gtest.h>

namespace {

// Both directories hold the same two file names with different contents, so a run from Dir 1 to
// Dir 2 has two files to ask about.
class DoneFiguresTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        windows.WriteFile("c:\\one\\a.txt", "new");
        windows.WriteFile("c:\\one\\b.txt", "new");
        windows.WriteFile("d:\\two\\a.txt", "old", 1577836800);
        windows.WriteFile("d:\\two\\b.txt", "old", 1577836800);
        WriteSettings({{"Path1", "c:\\one"}, {"Path2", "d:\\two"}, {"CreateBackup", "0"}});
        // The script is laid down before Run(). Synq is pressed once the main window is idle, so
        // each test only adds its answers to the confirmations.
        ui.ExpectModeless("DIALOG_DIRSYNQSEP");
        ui.WhenIdle([&] { Main().Press(111); });
    }

    // figures is captured by value because the handler runs inside Run(), when the caller's
    // temporary string is gone. The second idle step closes the main window, which lets Run()
    // return.
    void ExpectDoneWith(const std::string& figures) {
        ui.ExpectDialog("DIALOG_DONE", [figures](DialogDriver& d) {
            EXPECT_EQ(d.Text(DoneFigures), figures);
            d.Press(1);
        });
        ui.WhenIdle([&] { Main().Press(1); });
    }
};

TEST_F(DoneFiguresTest, ShowsTheFiguresOfTheRun) {
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [](DialogDriver& d) { d.Press(ConfirmOk); });
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [](DialogDriver& d) { d.Press(ConfirmNextFile); });
    // a.txt is confirmed and counts as copied; b.txt is passed over and counts as unchanged.
    ExpectDoneWith("1 Copied, 0 Backups, 0 Deleted, 1 Unchanged, 0 Failed, 0 Left Out");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(windows.ReadFile("d:\\two\\a.txt"), "new");
    EXPECT_EQ(windows.ReadFile("d:\\two\\b.txt"), "old");
}

TEST_F(DoneFiguresTest, SaysCancelledAfterACancelledRun) {
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [](DialogDriver& d) { d.Press(ConfirmOk); });
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [](DialogDriver& d) { d.Press(ConfirmCancel); });
    // The copy made before the cancel still counts, while b.txt, where the run was cancelled,
    // appears in no figure: 1 Copied but 0 Unchanged.
    ExpectDoneWith("Cancelled - 1 Copied, 0 Backups, 0 Deleted, 0 Unchanged, 0 Failed, 0 "
                   "Left Out");
    EXPECT_EQ(Run(), 0);
}

} // namespace
