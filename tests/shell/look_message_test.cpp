// LookMessage in the styled look: the module's box, and the plain one when the module's box
// cannot be shown.
#include "platform/user/message_box.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

int StyledBoxAnswers(HWND, const char*, const char*, UINT) {
    return IDYES;
}
// Zero is none of the ID values a button gives, so LookMessage can tell a box that failed from one
// that was answered.
int StyledBoxFails(HWND, const char*, const char*, UINT) {
    return 0;
}

TEST(LookMessageTest, StyledBoxAnswersItself) {
    ScriptedUi ui;
    Program program;
    program.flags.BwccPresent = 1;
    program.options.UseBorDlg = 1;
    program.bwccMessageBox = StyledBoxAnswers;
    EXPECT_EQ(LookMessage(program, nullptr, "Sure?", "Ask", MB_YESNO), IDYES);
    // No plain box is scripted or shown, so IDYES can only have come from the module's box.
    EXPECT_TRUE(ui.Shown().empty());
}

TEST(LookMessageTest, StyledBoxThatCannotShowFallsBackToThePlainOne) {
    ScriptedUi ui;
    // The module's stub returns 0, so the IDNO expected below can only be the plain box's answer.
    ui.ExpectMessage("Ask", "Sure?", MB_YESNO, IDNO);
    Program program;
    program.flags.BwccPresent = 1;
    program.options.UseBorDlg = 1;
    program.bwccMessageBox = StyledBoxFails;
    EXPECT_EQ(LookMessage(program, nullptr, "Sure?", "Ask", MB_YESNO), IDNO);
}

} // namespace
