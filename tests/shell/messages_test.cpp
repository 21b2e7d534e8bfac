// The shared helpers: the three message operations, the dialog-variant rule, the message
// pump's quit, and the existence test.
#include "fileops/readable_file.h"
#include "platform/dos/dos_error.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "shell/dialog_variant.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the stand-in for the module's BWCCMessageBox was called with.
struct BwccCall {
    HWND owner;
    // Text and caption are copied into strings, because the pointers passed in need not stay valid
    // after the call.
    std::string text;
    std::string caption;
    UINT style;
};
std::vector<BwccCall>& BwccCalls() {
    static std::vector<BwccCall> calls;
    return calls;
}
int FakeBwccMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    BwccCalls().push_back({owner, text, caption, style});
    // The same answer as the scripted plain box gives, so one expectation serves both looks. Which
    // box was shown is told by the recorded calls.
    return IDRETRY;
}

// Whether the program has the address of the module's message function. This is kept apart from
// bwccPresent because the flag can be set without it.
enum class Module { Missing, Loaded };

struct LookCase {
    const char* name;
    std::int16_t bwccPresent;
    std::int16_t useBorDlg;
    Module module;
    bool styled; // the module's box is the one shown
};

class LookMessageTest : public ::testing::TestWithParam<LookCase> {
protected:
    void SetUp() override { BwccCalls().clear(); }
};

// The module's box needs all three: the present flag, the chosen option and the function's
// address. If one is lacking, the plain box has to appear with the same text, caption and style.
TEST_P(LookMessageTest, ShowsTheBoxOfTheLook) {
    const LookCase& c = GetParam();
    Program program;
    program.flags.BwccPresent = c.bwccPresent;
    program.options.UseBorDlg = c.useBorDlg;
    if (c.module == Module::Loaded)
        program.bwccMessageBox = FakeBwccMessageBox;

    ScriptedUi ui;
    const UINT style = MB_RETRYCANCEL | MB_ICONEXCLAMATION;
    // Scripted only where the plain box is due; in the styled case it would be an unexpected box.
    if (!c.styled)
        ui.ExpectMessage("Error", "Disk Full", style, IDRETRY);
    EXPECT_EQ(LookMessage(program, nullptr, "Disk Full", "Error", style), IDRETRY);

    if (c.styled) {
        // An ASSERT, because the checks below index the first call.
        ASSERT_EQ(BwccCalls().size(), 1u);
        EXPECT_EQ(BwccCalls()[0].text, "Disk Full");
        EXPECT_EQ(BwccCalls()[0].caption, "Error");
        EXPECT_EQ(BwccCalls()[0].style, style);
        EXPECT_TRUE(ui.Shown().empty());
    } else {
        EXPECT_TRUE(BwccCalls().empty());
    }
}

// Only the Styled row meets all three conditions. In StyledButEntryMissing both numbers are 1 and
// the missing address alone decides for the plain box.
INSTANTIATE_TEST_SUITE_P(
    Looks, LookMessageTest,
    ::testing::Values(LookCase{"Plain", 0, 0, Module::Missing, false},
                      LookCase{"StyleChosenWithoutModule", 0, 1, Module::Missing, false},
                      LookCase{"ModulePresentPlainChosen", 1, 0, Module::Loaded, false},
                      LookCase{"Styled", 1, 1, Module::Loaded, true},
                      LookCase{"StyledButEntryMissing", 1, 1, Module::Missing, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Everything the styled look needs is set up here, yet PlainMessage is not given the program and
// shows the system box.
TEST(PlainMessageTest, IsTheSystemBoxWhateverTheLook) {
    Program program;
    program.flags.BwccPresent = 1;
    program.options.UseBorDlg = 1;
    program.bwccMessageBox = FakeBwccMessageBox;
    BwccCalls().clear();
    ScriptedUi ui;
    ui.ExpectMessage("Warning", "Overwrite?", MB_YESNO, IDNO);
    EXPECT_EQ(PlainMessage(nullptr, "Overwrite?", "Warning", MB_YESNO), IDNO);
    EXPECT_TRUE(BwccCalls().empty());
}

TEST(DebugAlertTest, ShowsAnInformationBoxOnlyInDebugMode) {
    Program program;
    {
        ScriptedUi ui; // any box shown here would be unexpected and fail the test
        DebugAlert(program, "  12", "NumberOfFiles1");
        EXPECT_TRUE(ui.Shown().empty());
    }
    program.flags.DebugMode = 1;
    ScriptedUi ui;
    // The text comes before the caption in DebugAlert but after it in the script, so the two
    // strings trade places.
    ui.ExpectMessage("NumberOfFiles1", "  12", MB_OK | MB_ICONINFORMATION, IDOK);
    DebugAlert(program, "  12", "NumberOfFiles1");
    // Nothing left in the script means that the box was really shown.
    EXPECT_EQ(ui.Remaining(), 0);
}

// The option alone is not enough and neither is the module: the suffix appears only while both are
// set, and goes again when the option is cleared.
TEST(DialogVariantTest, AddsTheSuffixOnlyInTheStyledLook) {
    Program program;
    EXPECT_EQ(DialogVariant(program, "DIALOG_TRANSFERCONF"), "DIALOG_TRANSFERCONF");
    program.options.UseBorDlg = 1;
    EXPECT_EQ(DialogVariant(program, "DIALOG_TRANSFERCONF"), "DIALOG_TRANSFERCONF");
    program.flags.BwccPresent = 1;
    EXPECT_EQ(DialogVariant(program, "DIALOG_TRANSFERCONF"), "DIALOG_TRANSFERCONF_BWCC");
    program.options.UseBorDlg = 0;
    EXPECT_EQ(DialogVariant(program, "DIALOG_DONE"), "DIALOG_DONE");
}

// A modeless window that counts the WM_USER messages delivered to it.
class PumpMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared between tests. A message or a quit left over from an earlier one
        // would be pumped here and spoil the counts.
        ClearMessageQueue();
        DialogTemplate dialog;
        dialog.name = "TEST_PUMP";
        dialog.caption = "Pump";
        RegisterDialogTemplate(dialog);
        ui.AllowModeless("TEST_PUMP");
        window = CreateDialog(nullptr, "TEST_PUMP", [this](HWND, UINT message, WPARAM, LPARAM) {
            // Only WM_USER is counted, so messages the window receives on creation do not disturb
            // the number.
            if (message != WM_USER)
                return FALSE;
            ++delivered;
            return TRUE;
        });
        ASSERT_NE(window, nullptr);
        // Records the code and returns, where the pump without this hook would end the test
        // process itself.
        program.endProgram = [this](int code) { exitCodes.push_back(code); };
    }
    void TearDown() override {
        DestroyWindow(window);
        // The quit test leaves a message behind for a window that is now destroyed, so the queue
        // is emptied again.
        ClearMessageQueue();
    }

    ScriptedUi ui;
    Program program;
    HWND window = nullptr;
    int delivered = 0;
    std::vector<int> exitCodes;
};

TEST_F(PumpMessagesTest, DispatchesEveryWaitingMessage) {
    for (int i = 0; i < 3; ++i)
        PostMessage(window, WM_USER, 0, 0);
    PumpMessages(program);
    EXPECT_EQ(delivered, 3);
    EXPECT_TRUE(exitCodes.empty());
    MSG msg;
    // Looks without removing: the pump must have left the queue empty.
    EXPECT_FALSE(PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE));
}

// The quit takes effect at its place in the queue: the message before it is delivered and the one
// after it is not, so the count is 1 and not 2.
TEST_F(PumpMessagesTest, QuitEndsTheProgramWithCodeZeroBeforeLaterMessages) {
    PostMessage(window, WM_USER, 0, 0);
    PostQuitMessage(3); // whatever the quit carries, the program ends with 0
    PostMessage(window, WM_USER, 0, 0);
    PumpMessages(program);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST(PumpMessagesDeathTest, QuitWithoutHookExitsTheProcessWithCodeZero) {
    // The threadsafe style starts the test program afresh for the child process, so the child does
    // not inherit the state of a running parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Program program;
    // With no endProgram hook the pump has to end the process itself. If it returned, abort would
    // end the child by a signal and the expected code 0 would not be met.
    EXPECT_EXIT(
        {
            PostQuitMessage(0);
            PumpMessages(program);
            std::abort(); // not reached when the pump ends the program
        },
        ::testing::ExitedWithCode(0), "");
}

class CanOpenForReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // MapDrive gives the host directory behind the drive, which the permission test needs to
        // reach the file directly.
        root = windows.MapDrive('d');
        windows.WriteFile("d:\\present.txt", "data");
        windows.MakeDir("d:\\folder");
    }
    TempWindows windows;
    std::string root;
};

// The rows cover a name in other case, a missing file, a missing directory, a directory instead of
// a file and an unmapped drive. Only the first two rows name a file that opens.
TEST_F(CanOpenForReadingTest, TrueOnlyForAFileThatOpensAndLeavesNoErrorPending) {
    struct Row {
        const char* path;
        bool expected;
    };
    for (const Row& row :
         {Row{"d:\\present.txt", true}, Row{"d:\\PRESENT.TXT", true}, Row{"d:\\missing.txt", false},
          Row{"d:\\nowhere\\a.txt", false}, Row{"d:\\folder", false}, Row{"q:\\a.txt", false}}) {
        // An error is set before every call, so the DOS_OK checked afterwards must come from the
        // call, on success as well as on failure.
        SetDosError(DOS_WRITE_FAULT);
        EXPECT_EQ(CanOpenForReading(row.path), row.expected) << row.path;
        EXPECT_EQ(DosError(), DOS_OK) << row.path;
    }
}

TEST_F(CanOpenForReadingTest, FalseForAFileWithoutReadPermission) {
    windows.WriteFile("d:\\locked.txt", "secret");
    const std::filesystem::path host = root + "/locked.txt";
    std::filesystem::permissions(host, std::filesystem::perms::none);
    // Tries the file directly first, because a user to whom permissions do not apply would open it
    // and the test would prove nothing.
    if (std::ifstream(host).is_open()) {
        std::filesystem::permissions(host, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this user reads files without permission (root)";
    }
    EXPECT_FALSE(CanOpenForReading("d:\\locked.txt"));
    EXPECT_EQ(DosError(), DOS_OK);
    // The checks above are EXPECTs, so a failure still reaches this line and the file gets its
    // permissions back.
    std::filesystem::permissions(host, std::filesystem::perms::owner_all);
}

} // namespace
