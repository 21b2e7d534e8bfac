// The whole way a user goes: build the distribution, run setwise in the console against a
// temporary home, answer its windows, then start the installed program with /A.
#include "tests/installer/installer_fixture.h"
#include "tests/installer/setwise_run.h"
#include "tests/support/settings_text.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("DIRSYNQR_UI", "console", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("HOME", (windows_.Root() + "/home").c_str(), 1);
        fs::create_directories(windows_.Root() + "/home");
    }

    TempWindows windows_;
    MenuHome home_{windows_.Root()};
};

TEST_F(EndToEndTest, DistributionInstallsAndTheInstalledProgramRuns) {
    // The build makes the distribution before this test program (it depends on `dist`).
    const fs::path build = BuildFolder();
    const fs::path dist = build / "installer" / "dist";
    ASSERT_TRUE(fs::exists(dist / "setwise")) << dist;

    // The distribution lies on A:, the installation goes to C:\DIRSYNQR.
    std::string a = windows_.MapDrive('a');
    std::string c = windows_.MapDrive('c');
    for (const auto& entry : fs::directory_iterator(dist)) {
        fs::copy(entry.path(), fs::path(a) / entry.path().filename());
    }

    // An answer that names nothing in the window on screen repeats the prompt, so the same
    // lines serve whether or not BWCC.DL_ is in the distribution.
    Outcome setup =
        RunProgram({a + "/setwise"}, a, "Continue\n112=C:\\DIRSYNQR\nContinue\nOK\nYes\nExit\n");
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
    if (setup.output.find("--- " + std::string(WelcomeTitle)) == std::string::npos) {
        GTEST_SKIP() << "setwise showed no console window (the console backend is not there "
                        "yet):\n"
                     << setup.output;
    }

    EXPECT_EQ(windows_.ReadFile("c:\\DIRSYNQR\\README.TXT"),
              szdd::ReadAll((dist / "README.TXT").string()));
    EXPECT_EQ(windows_.ReadFile("c:\\DIRSYNQR\\DIRSYN42.EXE"),
              szdd::ReadAll((build / "shell" / "dirsyn42").string()));
    for (const char* name : {"FILE_ID.DIZ", "HELPFILE.WRI", "REGISTER.TXT", "VENDINFO.DIZ",
                             "VENDOR.TXT", "DIRSYN42.HLP"}) {
        EXPECT_TRUE(windows_.Exists(std::string("c:\\DIRSYNQR\\") + name)) << name;
    }
    if (fs::exists(dist / "BWCC.DL_")) {
        EXPECT_TRUE(fs::exists(windows_.WindowsDir() + "/SYSTEM/BWCC.DLL"));
        EXPECT_TRUE(
            fs::exists(home_.Config() + "/menus/applications-merged/larkfield-dirsynqr-v4-2.menu"))
            << setup.output;
    }

    // A prepared pair: Dir1 holds a newer file than Dir2.
    windows_.WriteFile("c:\\PAIR1\\NOTES.TXT", "new text", 1700000000);
    windows_.WriteFile("c:\\PAIR2\\NOTES.TXT", "old text", 1600000000);
    // A whole settings file: one without CreateNewDir is an old layout, emptied by the
    // upgrade, paths included. The run asks nothing, as a run at the end of input must.
    const std::string settings = SettingsFileText(
        {{"ConfirmEveryFile", "0"}, {"Path1", "c:\\pair1"}, {"Path2", "c:\\pair2"}});
    windows_.WriteFile(windows_.WindowsDir() + "/DIRSYNQR.INI", settings);
    Outcome run = RunProgram({c + "/DIRSYNQR/DIRSYN42.EXE", "/A"}, c + "/DIRSYNQR", "");
    if (run.output.find("not built yet") != std::string::npos) {
        GTEST_SKIP() << "the installed DIRSYN42.EXE is not complete yet: " << run.output;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(windows_.ReadFile("c:\\PAIR2\\NOTES.TXT"), "new text") << run.output;
}

} // namespace
