// The switches: exact forms after the cut to three characters, their order, the /O caution
// and the debug alerts.
#include "platform/user/message_box.h"
#include "shell/program.h"
#include "shell/switches.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kCaution =
    "You Are Running With The /O Switch Set - All Target Files, EVEN READ ONLY FILES, Will Be "
    "Overwritten And Their Attributes Reset To The Values Of The Source File's Attributes";
// Both alert kinds, from /D and from the switches read after it, share this style, while the /O
// caution has an exclamation icon instead.
constexpr UINT kAlertStyle = MB_OK | MB_ICONINFORMATION;

struct Box {
    const char* caption;
    const char* text;
    UINT style;
};

// One row gives a command line and the state it has to leave. An empty boxes list means that the
// switches are read without a message.
struct SwitchCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Box> boxes; // in the order shown
    int debug, quiet, autoStart, overwrite;
};

class SwitchesTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchesTest, SetsFlagsAndShowsBoxesInArgumentOrder) {
    const SwitchCase& row = GetParam();
    ScriptedUi ui;
    // The boxes are scripted before ReadSwitches runs, because it shows them while it reads; each
    // is answered with OK.
    for (const Box& box : row.boxes)
        ui.ExpectMessage(box.caption, box.text, box.style, IDOK);
    Program program;
    ReadSwitches(program, row.arguments);
    EXPECT_EQ(program.flags.DebugMode, row.debug);
    EXPECT_EQ(program.flags.QuietMode, row.quiet);
    EXPECT_EQ(program.flags.AutoStart, row.autoStart);
    EXPECT_EQ(program.flags.OverwriteSwitch, row.overwrite);
    // /O has to reach two places, the flag and the option, so one column of the row checks both.
    EXPECT_EQ(program.options.OverwriteReadOnly, row.overwrite);
}

const Box kCautionBox{"Caution!", kCaution, MB_OK | MB_ICONEXCLAMATION};

// The four numbers that end a row are debug, quiet, autoStart and overwrite. A switch affects only
// the boxes of those after it: /q before /o hides the caution, /o before /q shows it, and /a hides
// it too because it also sets quiet. With /D first, /Q still announces itself; with /Q first, only
// the debug alert appears. Q, O and A count in either case, D only as a capital. "/QUIET" cut to
// "/QU" is still not "/Q", so it matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SwitchesTest,
    ::testing::Values(
        SwitchCase{"QuietBeforeOverwrite", {"/q", "/o"}, {}, 0, 1, 0, 1},
        SwitchCase{"OverwriteBeforeQuiet", {"/o", "/q"}, {kCautionBox}, 0, 1, 0, 1},
        SwitchCase{"AutoStartBeforeOverwrite", {"/a", "/o"}, {}, 0, 1, 1, 1},
        SwitchCase{"UpperCaseOverwrite", {"/O"}, {kCautionBox}, 0, 0, 0, 1},
        SwitchCase{"LowerCaseDebugIsNoSwitch", {"/d"}, {}, 0, 0, 0, 0},
        SwitchCase{"DebugThenQuietAlerts",
                   {"/D", "/Q"},
                   {{"Debug Alert", "Debug Mode Is ON", kAlertStyle},
                    {"Quiet", "Quiet Mode Is ON", kAlertStyle}},
                   1,
                   1,
                   0,
                   0},
        SwitchCase{"QuietThenDebugAlertsOnce",
                   {"/Q", "/D"},
                   {{"Debug Alert", "Debug Mode Is ON", kAlertStyle}},
                   1,
                   1,
                   0,
                   0},
        SwitchCase{"DebugThenAutoStart",
                   {"/D", "/A"},
                   {{"Debug Alert", "Debug Mode Is ON", kAlertStyle},
                    {"AutoStart", "AutoStart Is ON", kAlertStyle}},
                   1,
                   1,
                   1,
                   0},
        SwitchCase{
            "LongerArgumentsMatchNothing", {"/Qx", "/QUIET", "/ox", "-Q", "Q", ""}, {}, 0, 0, 0, 0},
        SwitchCase{"UnknownSwitchesIgnored", {"/X", "/Z", "c:\\work"}, {}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
