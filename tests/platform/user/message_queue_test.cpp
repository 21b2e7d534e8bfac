// The message queue: posting, peeking with and without removal, dispatch and quit.
#include "platform/user/dialog.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "test_dialogs.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>
#include <vector>

using namespace user_test;

namespace {

// The dialog procedure notes the wParam of each message from WM_USER up, so tests use wParam as a
// tag and compare received_ with the tags they expect to be dispatched.
class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is not part of the fixture and outlives it; clearing it before and after keeps
        // one test's messages out of the next.
        ClearMessageQueue();
        const std::string name = RegisterTestDialog("QUEUE", WS_VISIBLE);
        ui_.AllowModeless(name);
        dialog_ =
            CreateDialog(nullptr, name, [this](HWND, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                // Lower message numbers belong to the system, such as those sent while the dialog
                // is created, and would blur the record.
                if (message >= WM_USER)
                    received_.push_back(static_cast<int>(wParam));
                return TRUE;
            });
    }
    void TearDown() override {
        DestroyWindow(dialog_);
        ClearMessageQueue();
    }

    ScriptedUi ui_;
    HWND dialog_ = nullptr;
    std::vector<int> received_;
};

TEST_F(MessageQueue, PeekRemovesOnlyWhenAskedAndDispatchReachesTheProcedure) {
    MSG msg;
    EXPECT_FALSE(PeekMessage(msg, nullptr, 0, 0, PM_REMOVE));
    PostMessage(dialog_, WM_USER, 1, 0);
    PostMessage(dialog_, WM_USER + 1, 2, 0);
    ASSERT_TRUE(PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    // The range lets only WM_USER + 1 through, so the second message leaves the queue ahead of the
    // first. It is never dispatched, which is why received_ ends as {1}.
    ASSERT_TRUE(PeekMessage(msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE)); // filtered
    EXPECT_EQ(msg.wParam, 2u);
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    EXPECT_EQ(received_, std::vector<int>{1});
}

TEST_F(MessageQueue, QuitComesAfterWaitingMessagesWithItsExitCode) {
    PostMessage(dialog_, WM_USER, 1, 0);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessage(msg, nullptr, 0, 0));
    DispatchMessage(msg);
    // GetMessage returns FALSE for WM_QUIT but still fills msg, so the exit code can be read from
    // wParam.
    EXPECT_FALSE(GetMessage(msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(received_, std::vector<int>{1});
}

TEST_F(MessageQueue, MessagesForADestroyedWindowAreDropped) {
    PostMessage(dialog_, WM_USER, 1, 0);
    DestroyWindow(dialog_);
    MSG msg;
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_NULL)); // only the wake-up of GetMessage
    }
    EXPECT_FALSE(PostMessage(dialog_, WM_USER, 1, 0));
    // The window is already gone; TearDown must not be handed its old handle.
    dialog_ = nullptr;
}

TEST_F(MessageQueue, IdleScriptRunsWhileGetMessageWaits) {
    // The queue is empty, so GetMessage has to wait; the script that runs meanwhile posts the
    // message which ends the wait.
    ui_.WhenIdle([this] { PostMessage(dialog_, WM_USER, 9, 0); });
    MSG msg;
    ASSERT_TRUE(GetMessage(msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 9u);
}

} // namespace
