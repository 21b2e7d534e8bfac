// New Dir2 directories under their Dir1 counterparts' long names and alias numbers.
#include "engine/directory_check.h"
#include "fileops/win32_functions.h"
#include "platform/win32/kernel32_files.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"
#include "tests/support/win95_volume.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class LongDirectoriesTest : public testing::Test {
protected:
    void SetUp() override {
        dir1 = &session.Mount(windows, 'a');
        dir2 = &session.Mount(windows, 'c');
        windows.WriteFile(windows.WindowsDir() + "/DIRSYNQR.INI", "[DIRSYNQR]\r\n");
        windows.MakeDir("a:\\work\\Project Alpha");
        windows.MakeDir("a:\\work\\Project Files\\Sub Folder Two");
        program.flags.IsWin95 = 1;
        program.options.UseLongFileNames = 1;
        program.options.CreateNewDir = 1;
        program.bridge.Start();
        BindWin32Functions(program);
    }
    void TearDown() override { EXPECT_EQ(kernel32::OpenSearchCount(), 0); }

    std::vector<std::string> Names(const std::string& dosFolder) const {
        return HostNames(windows, dosFolder);
    }

    TempWindows windows;
    Windows95Session session;
    Win95Volume* dir1 = nullptr;
    Win95Volume* dir2 = nullptr;
    ScriptedUi ui;
    Program program;
};

// The placeholder directory takes PROJEC~1 on Dir2's side and is removed again.
TEST_F(LongDirectoriesTest, NewFolderGetsItsCounterpartsLongNameAndAliasTwo) {
    ASSERT_EQ(dir1->AliasOf("\\work\\Project Files"), "PROJEC~2");
    windows.MakeDir("c:\\work");
    program.pair.Dir1Path = "a:\\work\\projec~2";
    program.pair.Dir2Path = "c:\\work\\projec~2";

    EXPECT_EQ(CreateDirectoryPath(program, "c:\\work\\projec~2"), 1);

    EXPECT_EQ(Names("c:\\work"), std::vector<std::string>{"Project Files"});
    EXPECT_EQ(dir2->AliasOf("\\work\\Project Files"), "PROJEC~2");
}

TEST_F(LongDirectoriesTest, EveryMissingLevelFollowsItsCounterpart) {
    program.pair.Dir1Path = "a:\\work\\projec~2\\subfol~1";
    program.pair.Dir2Path = "c:\\work\\projec~2\\subfol~1";

    EXPECT_EQ(CreateDirectoryPath(program, "c:\\work\\projec~2\\subfol~1"), 1);

    EXPECT_EQ(Names("c:\\work"), std::vector<std::string>{"Project Files"});
    EXPECT_EQ(Names("c:\\work\\Project Files"), std::vector<std::string>{"Sub Folder Two"});
    EXPECT_EQ(dir2->AliasOf("\\work\\Project Files"), "PROJEC~2");
    EXPECT_EQ(dir2->AliasOf("\\work\\Project Files\\Sub Folder Two"), "SUBFOL~1");
}

// The folder that would hold alias 1 already has it: the placeholder is not needed.
TEST_F(LongDirectoriesTest, AliasOneInUseNeedsNoPlaceholder) {
    windows.MakeDir("c:\\work\\Project Other");
    program.pair.Dir1Path = "a:\\work\\projec~2";
    program.pair.Dir2Path = "c:\\work\\projec~2";

    EXPECT_EQ(CreateDirectoryPath(program, "c:\\work\\projec~2"), 1);

    EXPECT_EQ(Names("c:\\work"), (std::vector<std::string>{"Project Files", "Project Other"}));
    EXPECT_EQ(dir2->AliasOf("\\work\\Project Files"), "PROJEC~2");
}

// Both sides on one drive: there is no counterpart to take a long name from, so the new
// folder is named by its short name.
TEST_F(LongDirectoriesTest, WithoutACounterpartTheShortNameIsTheName) {
    windows.MakeDir("c:\\work");
    program.pair.Dir1Path = "c:\\old\\projec~2";
    program.pair.Dir2Path = "c:\\work\\projec~2";

    EXPECT_EQ(CreateDirectoryPath(program, "c:\\work\\projec~2"), 1);

    EXPECT_EQ(Names("c:\\work"), std::vector<std::string>{"projec~2"});
}

} // namespace
