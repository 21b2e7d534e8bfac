// WinExec and GetModuleUsage: programs started without a shell, watched until they end.
#include "platform/user/exec.h"
#include "platform/user/window.h"
#include "tests/support/temp_windows.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits (bounded) for a started program to end; the bound only keeps a broken test from hanging.
bool Ended(HINSTANCE instance) {
    for (int i = 0; i < 500; ++i) {
        if (GetModuleUsage(instance) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(WinExec, MissingProgramGivesTwo) {
    EXPECT_EQ(WinExec("NO_SUCH_PROGRAM_XYZ.EXE c:\\a.txt", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(WinExec("/no/such/dir/prog", SW_SHOWNORMAL), 2u);
    EXPECT_EQ(WinExec("", SW_SHOWNORMAL), 2u);
}

TEST(WinExec, StartedProgramReachesUsageZeroOnceEnded) {
    const HINSTANCE instance = WinExec("/bin/true", SW_SHOWNORMAL);
    ASSERT_GE(instance, 32u);
    EXPECT_TRUE(Ended(instance));
    EXPECT_EQ(GetModuleUsage(instance), 0);
}

TEST(WinExec, RunningProgramHasUsageOne) {
    const HINSTANCE instance = WinExec("/bin/sleep 2", SW_SHOWNORMAL);
    ASSERT_GE(instance, 32u);
    EXPECT_EQ(GetModuleUsage(instance), 1);
}

TEST(WinExec, RestOfTheLineIsOneArgumentNeverSeenByAShell) {
    TempWindows windows;
    const std::string root = windows.MapDrive('d');
    const HINSTANCE instance = WinExec("/usr/bin/touch d:\\a b;rm -rf x", SW_SHOWNORMAL);
    ASSERT_GE(instance, 32u);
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
    ASSERT_EQ(::chdir(root.c_str()), 0);
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string savedDisplay = oldDisplay != nullptr ? oldDisplay : "";
    ::setenv("DISPLAY", ":99", 1);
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

} // namespace
