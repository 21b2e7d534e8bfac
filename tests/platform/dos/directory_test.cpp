/*
 * Checks the current directory kept for each drive, the making and removing of folders, and the
 * search for a file along a list of folders. The fixture maps c: and d: to temporary host folders
 * before each test, and c: starts as the current drive. ChDir changes state that later calls read
 * back through GetDir, CurrentDrive and FullDosPath, so the order of the steps within a test
 * matters.
 */
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = win.MapDrive('c');
        win.MapDrive('d');
    }
    std::string Dir(int drive) {
        std::string dir;
        EXPECT_EQ(GetDir(drive, dir), 0);
        return dir;
    }
    TempWindows win;
    std::string root;
};

TEST_F(DirectoryTest, EachDriveKeepsItsOwnDirectory) {
    win.MakeDir("c:\\work\\sub");
    win.MakeDir("d:\\data");
    EXPECT_EQ(Dir(0), "c:\\");
    ASSERT_EQ(ChDir("c:\\work\\sub"), 0);
    ASSERT_EQ(ChDir("D:\\DATA"), 0);
    EXPECT_EQ(CurrentDrive(), 'd');
    // ChDir keeps the spelling it was given: the folder was made as data, yet the directory reads
    // DATA.
    EXPECT_EQ(Dir(0), "d:\\DATA");
    // Drive 0 means the current drive and 1 means a:, so 3 is c:, whose directory outlived the
    // change to d:.
    EXPECT_EQ(Dir(3), "c:\\work\\sub");
    // A drive letter alone goes back to the directory remembered for that drive, not to its root.
    ASSERT_EQ(ChDir("c:"), 0);
    EXPECT_EQ(Dir(0), "c:\\work\\sub");
    ASSERT_EQ(ChDir(".."), 0);
    EXPECT_EQ(Dir(0), "c:\\work");
    EXPECT_EQ(FullDosPath("a.txt"), "c:\\work\\a.txt");
}

TEST_F(DirectoryTest, ChangeToWhatIsNoFolderFails) {
    win.WriteFile("c:\\file.txt", "x");
    EXPECT_EQ(ChDir("c:\\none"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(ChDir("c:\\file.txt"), DOS_PATH_NOT_FOUND);
    // The same unmapped drive gives two codes: the bare letter is an invalid drive, with a folder
    // behind it the path is not found.
    EXPECT_EQ(ChDir("q:"), DOS_INVALID_DRIVE);
    EXPECT_EQ(ChDir("q:\\x"), DOS_PATH_NOT_FOUND);
    std::string dir;
    EXPECT_EQ(GetDir(17, dir), DOS_INVALID_DRIVE);
    EXPECT_EQ(CurrentDrive(), 'c');
}

TEST_F(DirectoryTest, MakesAndRemovesFolders) {
    EXPECT_EQ(MkDir("c:\\New"), 0);
    EXPECT_TRUE(win.Exists(root + "/New"));
    // Names are compared without regard to case, so NEW collides with the existing New.
    EXPECT_EQ(MkDir("c:\\NEW"), DOS_ACCESS_DENIED);
    EXPECT_EQ(MkDir("c:\\none\\x"), DOS_PATH_NOT_FOUND);
    win.WriteFile("c:\\New\\f.txt", "x");
    EXPECT_EQ(RmDir("c:\\new"), DOS_ACCESS_DENIED);
    win.WriteFile("c:\\New\\f.txt", "");
    // RmDir refuses a folder that still holds something, so the file has to go first.
    std::remove((root + "/New/f.txt").c_str());
    EXPECT_EQ(RmDir("c:\\new"), 0);
    EXPECT_FALSE(win.Exists(root + "/New"));
    EXPECT_EQ(RmDir("c:\\new"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(RmDir("c:\\"), DOS_ACCESS_DENIED);
}

TEST_F(DirectoryTest, FileSearchLooksInTheCurrentDirectoryFirst) {
    win.WriteFile("c:\\work\\Tool.exe", "here");
    win.WriteFile("d:\\bin\\tool.exe", "there");
    win.WriteFile("d:\\lib\\other.dll", "x");
    ASSERT_EQ(ChDir("c:\\work"), 0);
    // The found path ends in the name as it was asked for, TOOL.EXE, not in the spelling on disk,
    // Tool.exe.
    EXPECT_EQ(FileSearch("TOOL.EXE", "d:\\bin"), "c:\\work\\TOOL.EXE");
    EXPECT_EQ(FileSearch("other.dll", "d:\\bin;d:\\lib\\"), "d:\\lib\\other.dll");
    EXPECT_EQ(FileSearch("missing.dll", "d:\\bin;d:\\lib"), "");
    // d:\lib exists, but it is a folder, and the search finds files alone.
    EXPECT_EQ(FileSearch("lib", "d:\\"), "");
    EXPECT_EQ(FileSearch("*.exe", "d:\\bin"), "");
}

} // namespace
