// Window state functions: z-order, minimising, the system menu, version, cursor and help.
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/help.h"
#include "platform/user/messages.h"
#include "platform/user/user_input.h"
#include "platform/user/version.h"
#include "platform/user/window.h"
#include "test_dialogs.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace user_test;

namespace {

// Besides giving each test a visible dialog, the fixture logs the minimised flag of each
// WM_ACTIVATE the dialog receives.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = RegisterTestDialog("WINDOW", WS_VISIBLE);
        ui_.AllowModeless(name);
        dialog_ =
            CreateDialog(nullptr, name, [this](HWND, UINT message, WPARAM, LPARAM lParam) -> BOOL {
                // The high word of lParam is non-zero when the window is minimised, as in 16-bit
                // Windows.
                if (message == WM_ACTIVATE)
                    minimisedFlags_.push_back(HIWORD(static_cast<WPARAM>(lParam)) != 0);
                return FALSE;
            });
    }
    void TearDown() override { DestroyWindow(dialog_); }

    ScriptedUi ui_;
    HWND dialog_ = nullptr;
    std::vector<bool> minimisedFlags_;
};

TEST_F(Window, TopmostKeepsPositionAndSize) {
    // The two flags make the call ignore the four zeros; without them they would be taken as a new
    // position and size.
    EXPECT_TRUE(SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(dialog_->topmost);
    SetWindowPos(dialog_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(dialog_->topmost);
}

TEST_F(Window, MinimisingIsSeenByIsIconicAndTheActivationMessage) {
    UserIconised(dialog_, true);
    EXPECT_TRUE(IsIconic(dialog_));
    ShowWindow(dialog_, SW_SHOWNORMAL);
    EXPECT_FALSE(IsIconic(dialog_));
    UserIconised(dialog_, false);
    // Exactly two activations are expected in the whole test, first minimised and then not;
    // creating the dialog must not log one.
    EXPECT_EQ(minimisedFlags_, (std::vector<bool>{true, false}));
}

TEST_F(Window, SystemMenuLosesMaximizeAndSize) {
    HMENU menu = GetSystemMenu(dialog_, FALSE);
    EXPECT_TRUE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND));
    EXPECT_TRUE(DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND));
    // Deleting by command fails once the entry is gone, so a second call reports FALSE.
    EXPECT_FALSE(DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND)); // already gone
    EXPECT_FALSE(dialog_->menuHasMaximize);
    EXPECT_FALSE(dialog_->menuHasSize);
}

TEST_F(Window, DisabledAndActiveWindows) {
    // FALSE means that the window was enabled before, not that the call failed.
    EXPECT_FALSE(EnableWindow(dialog_, FALSE));
    EXPECT_FALSE(IsWindowEnabled(dialog_));
    // Disabling a window does not take its active state away.
    EXPECT_EQ(GetActiveWindow(), dialog_);
    BringWindowToTop(dialog_);
    EXPECT_EQ(GetActiveWindow(), dialog_);
}

TEST_F(Window, CursorAndHelpReachTheBackend) {
    // SetCursor returns the cursor it replaces, here the arrow, which is kept to be put back
    // below.
    HCURSOR arrow = SetCursor(LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(ui_.CursorShapeShown(), 1);
    EXPECT_EQ(SetCursor(arrow), LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(ui_.CursorShapeShown(), 0);
    WinHelp(dialog_, "DIRSYN42.HLP", HELP_CONTEXT, 17);
    ASSERT_EQ(ui_.HelpCalls().size(), 1u);
    EXPECT_EQ(ui_.HelpCalls()[0].file, "DIRSYN42.HLP");
    EXPECT_EQ(ui_.HelpCalls()[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(ui_.HelpCalls()[0].data, 17u);
}

TEST(Version, IsWindows310UnlessATestSaysOtherwise) {
    // The low byte is the major version and the next the minor: 0x0A03 is 3 and 10.
    EXPECT_EQ(GetVersion() & 0xFFFF, 0x0A03u);
    SetReportedVersion(0x5F03);
    EXPECT_EQ(GetVersion() & 0xFF, 3u);
    // 0x5F is 95, so this value reads as version 3.95.
    EXPECT_EQ((GetVersion() >> 8) & 0xFF, 95u);
    SetReportedVersion(0);
    // Each call returns the mode before it: 0, then the 1 just set. The second call also leaves
    // the mode at 0 again.
    EXPECT_EQ(SetErrorMode(1), 0u);
    EXPECT_EQ(SetErrorMode(0), 1u);
}

} // namespace
