// WinExec and GetModuleUsage: programs started without a shell, watched until they end.
#include "platform/user/exec.h"
#include "platform/user/window.h"
#include "tests/support/temp_windows.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Waits (bounded) for a started program to end; the bound only keeps a broken test from hanging.
bool Ended(HINSTANCE instance) {
    // 500 rounds of 10 ms make a limit of about 5 seconds, after which the caller gets false.
    for (int i = 0; i < 500; ++i) {
        if (GetModuleUsage(instance) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The three forms are a bare name with an argument, a full path and an empty command line. Each
// gives 2, the code for a file that was not found.
TEST(WinExec, MissingProgramGivesTwo) {
    EXPECT_EQ(WinExec("NO_SUCH_PROGRAM_XYZ.EXE c:\\a.txt", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(WinExec("/no/such/dir/prog", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(WinExec("", SW_SHOWNORMAL), 2u);
}

TEST(WinExec, StartedProgramReachesUsageZeroOnceEnded) {
    const HINSTANCE instance = WinExec("/bin/true", SW_SHOWNORMAL);
    // Values below 32 are error codes, not instances, so the test stops here before it asks for
    // the usage of one.
    ASSERT_GE(instance, 32u);
    EXPECT_TRUE(Ended(instance));
    // Asking again after the end must still give 0.
    EXPECT_EQ(GetModuleUsage(instance), 0);
}

TEST(WinExec, RunningProgramHasUsageOne) {
    // The two seconds keep the program alive until its usage is read; the test does not wait for
    // it to end.
    const HINSTANCE instance = WinExec("/bin/sleep 2", SW_SHOWNORMAL);
    ASSERT_GE(instance, 32u);
    EXPECT_EQ(GetModuleUsage(instance), 1);
}

TEST(WinExec, RestOfTheLineIsOneArgumentNeverSeenByAShell) {
    TempWindows windows;
    const std::string root = windows.MapDrive('d');
    // The line is split at the first space: touch gets "d:\a b;rm -rf x" as a single file name. A
    // shell would have cut it at the semicolon and run a second command.
    const HINSTANCE instance = WinExec("/usr/bin/touch d:\\a b;rm -rf x", SW_SHOWNORMAL);
    ASSERT_GE(instance, 32u);
    // The program runs alongside the test, so its file can be looked for only after it has ended.
    ASSERT_TRUE(Ended(instance));
    struct stat info {};
    EXPECT_EQ(::stat((root + "/a b;rm -rf x").c_str(), &info), 0); // a DOS path, made a host path
}

TEST(WinExec, EditorArgumentThatLooksLikeAnOptionStaysAFileName) {
    TempWindows windows;
    const std::string root = windows.MapDrive('d');
    ::setenv("VISUAL", "/usr/bin/touch", 1);
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    // "-rf" is a relative name, so the file appears in the current directory. That directory and
    // the environment belong to the whole process, which is why both are put back at the end.
    ASSERT_EQ(::chdir(root.c_str()), 0);
    const char* oldDisplay = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string savedDisplay = oldDisplay != nullptr ? oldDisplay : "";
    ::setenv("DISPLAY", ":99", 1);
    // Taken as an option, "-rf" would tell touch to use the times of a file named f, and no file
    // called "-rf" would appear.
    const HINSTANCE instance = WinExec("NOTEPAD.EXE -rf", SW_SHOWNORMAL);
    ASSERT_GE(instance, 32u);
    EXPECT_TRUE(Ended(instance));
    struct stat info {};
    EXPECT_EQ(::stat((root + "/-rf").c_str(), &info), 0);
    ASSERT_EQ(::chdir(old), 0);
    ::unsetenv("VISUAL");
    if (oldDisplay != nullptr) {
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

TEST(WinExec, FailureIsTheExitStatusOrASignal) {
    const HINSTANCE good = WinExec("/bin/true", SW_SHOWNORMAL);
    const HINSTANCE bad = WinExec("/bin/false", SW_SHOWNORMAL);
    const HINSTANCE killed = WinExec("/bin/sh -c kill\\ -9\\ $$", SW_SHOWNORMAL);
    // How a program ended is known only after it has ended, so the waits come before the
    // questions.
    ASSERT_TRUE(Ended(good));
    ASSERT_TRUE(Ended(bad));
    ASSERT_TRUE(Ended(killed));
    EXPECT_FALSE(ProgramEndedInFailure(good));
    EXPECT_TRUE(ProgramEndedInFailure(bad));
    EXPECT_TRUE(ProgramEndedInFailure(killed));
}

// The editor a desktop offers: a PATH holding only the test's own xdg-mime and editor, a
// data folder with the desktop entry, a display, and no terminal (the tests have none).
class DesktopEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the variables that would let the machine's own setup decide the editor, after
        // saving each one for TearDown.
        for (const char* name :
             {"PATH", "VISUAL", "EDITOR", "DISPLAY", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const char* value = std::getenv(name);
            // An unset variable is stored as an empty optional, which keeps it apart from one set
            // to an empty string.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value)
                                                       : std::nullopt);
            ::unsetenv(name);
        }
        // MapDrive returns the host path of the drive, so "d:\bin" and root_ + "/bin" name the
        // same directory.
        root_ = windows_.MapDrive('d');
        windows_.MakeDir("d:\\bin");
        windows_.MakeDir("d:\\data");
        windows_.MakeDir("d:\\data\\applications");
        ::setenv("PATH", (root_ + "/bin:/usr/bin:/bin").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root_ + "/nothing").c_str(), 1);
        ::setenv("DISPLAY", ":99", 1);
        // Answers pad.desktop whatever it is asked. The test's bin directory stands first in PATH,
        // so this script is found before an installed xdg-mime; the system directories stay behind
        // it for commands such as touch.
        Script("xdg-mime", "#!/bin/sh\necho pad.desktop\n");
        // Leaves its arguments in pad-ran, so the file shows both that pad ran and what it was
        // given.
        Script("pad", "#!/bin/sh\necho \"$@\" > " + root_ + "/pad-ran\n");
    }
    void TearDown() override {
        // Variables that were unset before are removed again, so later tests in the same process
        // see the environment as it was.
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // Writes a script into the directory that leads PATH and makes it executable. SetUp must have
    // created the bin directory first.
    void Script(const std::string& name, const std::string& body) {
        const std::string path = root_ + "/bin/" + name;
        windows_.WriteFile(path, body);
        ::chmod(path.c_str(), 0755);
    }
    // The second section carries an Exec line of its own, so a reader that ignored section
    // headings could pick up "pad --other".
    void Entry(const std::string& exec) {
        windows_.WriteFile(root_ + "/data/applications/pad.desktop",
                           "[Desktop Entry]\nType=Application\nName=Pad\nExec=" + exec +
                               "\n[Desktop Action New]\nExec=pad --other\n");
    }

    TempWindows windows_;
    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopEditorTest, TheDefaultApplicationRunsByItsExecLine) {
    // "%%" stands for a plain percent sign and "%U" for the file, which is passed as a host path.
    // pad therefore records --new-window --title=% plain and then the path of notes.ini.
    Entry("pad --new-window \"--title=%% plain\" %U");
    const HINSTANCE instance = WinExec("NOTEPAD.EXE d:\\notes.ini", SW_SHOWNORMAL);
    ASSERT_GE(instance, 32u);
    ASSERT_TRUE(Ended(instance));
    EXPECT_EQ(windows_.ReadFile(root_ + "/pad-ran"),
              "--new-window --title=% plain " + root_ + "/notes.ini\n");
}

// xdg-open hands the file on and ends; $EDITOR has no terminal to show it in: neither runs.
TEST_F(DesktopEditorTest, NeitherXdgOpenNorEditorWithoutATerminal) {
    Entry("xdg-open %U");
    Script("xdg-open", "#!/bin/sh\ntouch " + root_ + "/opened\n");
    ::setenv("EDITOR", (root_ + "/bin/pad").c_str(), 1);
    // With a terminal on standard input $EDITOR could be used, and the expected failure would not
    // occur.
    if (::isatty(STDIN_FILENO) != 0)
        GTEST_SKIP() << "Standard input is a terminal, where $EDITOR is the editor";
    // An installed graphical editor would be another candidate, so the result 2 could not be
    // expected.
    if (::access("/usr/bin/gedit", X_OK) == 0 || ::access("/usr/bin/mousepad", X_OK) == 0)
        GTEST_SKIP() << "A known graphical editor is installed";
    EXPECT_EQ(WinExec("NOTEPAD.EXE d:\\notes.ini", SW_SHOWNORMAL), 2u);
    // The return value alone would not show that a program had been started, so the traces of both
    // scripts are checked too.
    EXPECT_FALSE(windows_.Exists(root_ + "/opened"));
    EXPECT_FALSE(windows_.Exists(root_ + "/pad-ran"));
}

// $VISUAL comes before the desktop's choice.
TEST_F(DesktopEditorTest, VisualComesFirst) {
    // This entry is usable by itself, so a missing pad-ran shows that $VISUAL was preferred and
    // not that the desktop's choice had failed.
    Entry("pad %F");
    Script("mine", "#!/bin/sh\necho mine > " + root_ + "/mine-ran\n");
    ::setenv("VISUAL", (root_ + "/bin/mine").c_str(), 1);
    const HINSTANCE instance = WinExec("NOTEPAD.EXE d:\\notes.ini", SW_SHOWNORMAL);
    ASSERT_TRUE(Ended(instance));
    EXPECT_TRUE(windows_.Exists(root_ + "/mine-ran"));
    EXPECT_FALSE(windows_.Exists(root_ + "/pad-ran"));
}

} // namespace
