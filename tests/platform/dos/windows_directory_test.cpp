/*
 * Checks where WindowsDirectoryHost looks as environment variables are set and cleared, with
 * ScopedEnv undoing each change at the end of its scope so that one test can step through several
 * fallbacks.
 */
#include "platform/dos/windows_directory.h"
#include "tests/support/temp_windows.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because a later setenv may invalidate what getenv returned; had_
        // tells a variable that was set but empty from one that was unset.
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(WindowsDirectoryTest, TakesTheVariableFirst) {
    TempWindows win;
    EXPECT_EQ(WindowsDirectoryHost(), win.WindowsDir());
}

TEST(WindowsDirectoryTest, FallsBackToTheConfigFolderAndCreatesIt) {
    TempWindows win;
    ScopedEnv winDir("DIRSYNQR_WINDIR", nullptr);
    {
        ScopedEnv config("XDG_CONFIG_HOME", (win.Root() + "/config").c_str());
        EXPECT_EQ(WindowsDirectoryHost(), win.Root() + "/config/dirsynqr");
        EXPECT_TRUE(IsFolder(win.Root() + "/config/dirsynqr/SYSTEM"));
    }
    // A relative XDG_CONFIG_HOME is passed over, so the folder comes from HOME plus /.config.
    ScopedEnv config("XDG_CONFIG_HOME", "relative");
    ScopedEnv home("HOME", (win.Root() + "/home").c_str());
    EXPECT_EQ(WindowsDirectoryHost(), win.Root() + "/home/.config/dirsynqr");
    EXPECT_TRUE(IsFolder(win.Root() + "/home/.config/dirsynqr"));
}

} // namespace
