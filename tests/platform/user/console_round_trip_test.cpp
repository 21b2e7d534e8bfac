// The console backend end to end: console_demo runs as its own process with answers on its
// standard input (a file, never a terminal), and its whole output is compared.
#include "tests/support/temp_windows.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs console_demo as a child process for each case and compares everything it printed with one
// expected string. Run writes the answer lines to a file, has the shell connect input and output
// to files, and reads the output back. Box, Confirm, kNotice and kMain spell out what one window
// prints, down to its "?" prompt, and a case appends the replies to its input. A rejected line
// adds just another "?", while an accepted edit prints the whole dialog again.
enum class Input { Lines, None }; // None: standard input is /dev/null

struct RoundTrip {
    const char* name;
    // Pasted unquoted into the command, so "yesno confirm notice" reaches the program as three
    // arguments.
    const char* windows; // console_demo's arguments
    Input input;
    const char* lines;
    std::string expected;
};

// Only the button line differs between boxes. The buttons bring their own brackets, and the block
// already ends with the first prompt, so a case adds what follows it.
std::string Box(const char* buttons) {
    return std::string("--- Demo\nReplace the file?\nc:\\one\\a.txt\n") + buttons + "\n?\n";
}

// An empty name leaves not even a space after the colon: "101 Name:" against "101 Name:
// report.doc". The backup argument is the check mark as printed, "[ ]" or "[x]".
std::string Confirm(const char* name, const char* backup) {
    return std::string("--- Confirm File Transfer\n"
                       "Copy c:\\one\\a.txt over d:\\two\\a.txt?\n"
                       "101 Name:") +
           (*name != '\0' ? " " : "") + name + "\n102 Keep a backup: " + backup +
           "\n[OK] [OK To All] [Next File] [Cancel Synq]\n?\n";
}

// Objects in one file are initialised from top to bottom, so these strings exist before the case
// table below is built from them.
const std::string kNotice = "--- Synq Complete\nAll files are in step.\n[OK]\n?\n";
const std::string kMain = "--- DirSynqR\n101 Dir 1: c:\\one\n[Synq] [Exit]\n?\n";

class ConsoleRoundTripTest : public ::testing::TestWithParam<RoundTrip> {
protected:
    std::string Run(const RoundTrip& trip) {
        // The link leads to the running test binary, so console_demo is looked for beside it,
        // whatever the current directory is.
        const fs::path demo = fs::read_symlink("/proc/self/exe").parent_path() / "console_demo";
        if (!fs::exists(demo)) {
            ADD_FAILURE() << "build console_demo first: " << demo;
            return {};
        }
        const fs::path in = fs::path(windows.Root()) / "in.txt";
        const fs::path out = fs::path(windows.Root()) / "out.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the shell opens it.
        std::ofstream(in) << trip.lines;
        // The variable assignment in front applies to the child alone. The quotes keep a path with
        // spaces in one piece.
        const std::string command =
            "DIRSYNQR_UI=console '" + demo.string() + "' " + trip.windows + " < '" +
            (trip.input == Input::None ? std::string("/dev/null") : in.string()) + "' > '" +
            out.string() + "'";
        // A failed status does not stop the test, so the output is still compared and shows how
        // far the program got.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ostringstream text;
        text << std::ifstream(out).rdbuf();
        return text.str();
    }
    TempWindows windows;
};

TEST_P(ConsoleRoundTripTest, PrintsTheBlocksAndReturnsTheAnswer) {
    EXPECT_EQ(Run(GetParam()), GetParam().expected);
}

// DialogBadValuesRepeatPrompt, traced: 102=2 is no state of a check box, 999 is no control and 1=1
// tries to set a button, which gives three "?" lines; the plain 1 then presses OK. At the end of
// input the box cases expect Cancel if there is one, otherwise No, Abort or the single OK.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsoleRoundTripTest,
    ::testing::Values(
        RoundTrip{"BoxButtonText", "yesnocancel", Input::Lines, "no\n",
                  Box("[Yes] [No] [Cancel]") + "= 7\n"},
        RoundTrip{"BoxUnknownLineRepeatsPrompt", "okcancel", Input::Lines, "maybe\n\nC\n",
                  Box("[OK] [Cancel]") + "?\n?\n= 2\n"},
        RoundTrip{"BoxButtonId", "abortretryignore", Input::Lines, " 4 \n",
                  Box("[Abort] [Retry] [Ignore]") + "= 4\n"},
        RoundTrip{"BoxEndOfInputCancel", "yesnocancel", Input::Lines, "",
                  Box("[Yes] [No] [Cancel]") + "(end of input: Cancel)\n= 2\n"},
        RoundTrip{"BoxEndOfInputNo", "yesno", Input::Lines, "perhaps\n",
                  Box("[Yes] [No]") + "?\n(end of input: No)\n= 7\n"},
        RoundTrip{"BoxEndOfInputOnlyButton", "ok", Input::Lines, "",
                  Box("[OK]") + "(end of input: OK)\n= 1\n"},
        RoundTrip{"BoxEndOfInputAbort", "abortretryignore", Input::Lines, "",
                  Box("[Abort] [Retry] [Ignore]") + "(end of input: Abort)\n= 3\n"},
        RoundTrip{"DialogEditThenAccessLetter", "confirm", Input::Lines, "101=report.doc\nzzz\na\n",
                  Confirm("", "[ ]") + Confirm("report.doc", "[ ]") +
                      "?\n= 153 name=report.doc backup=0\n"},
        RoundTrip{"DialogCheckThenButtonText", "confirm", Input::Lines, "102=1\nNEXT FILE\n",
                  Confirm("", "[ ]") + Confirm("", "[x]") + "= 152 name= backup=1\n"},
        RoundTrip{"DialogBadValuesRepeatPrompt", "confirm", Input::Lines, "102=2\n999=1\n1=1\n1\n",
                  Confirm("", "[ ]") + "?\n?\n?\n= 1 name= backup=0\n"},
        RoundTrip{"DialogEndOfInputCancel", "confirm", Input::Lines, "101=x\n",
                  Confirm("", "[ ]") + Confirm("x", "[ ]") +
                      "(end of input: Cancel Synq)\n= 151 name=x backup=0\n"},
        RoundTrip{"DialogEndOfInputOnlyButton", "notice", Input::Lines, "",
                  kNotice + "(end of input: OK)\n= 1\n"},
        RoundTrip{"NoTerminalEveryWindowSafe", "yesno confirm notice", Input::None, "",
                  Box("[Yes] [No]") + "(end of input: No)\n= 7\n" + Confirm("", "[ ]") +
                      "(end of input: Cancel Synq)\n= 151 name= backup=0\n" + kNotice +
                      "(end of input: OK)\n= 1\n"},
        RoundTrip{"IdleMainWindowAndStatusLines", "main", Input::Lines, "s\nx\n",
                  kMain + "--- Transferring Files\nCopying a.txt\nCopying b.txt\n= synq\n" + kMain +
                      "= quit 0 main closed\n"},
        RoundTrip{"IdleMainWindowEndOfInputExits", "main", Input::None, "",
                  kMain + "(end of input: Exit)\n= quit 0 main closed\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
