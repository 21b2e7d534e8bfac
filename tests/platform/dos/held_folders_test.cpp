// While a pair runs, the folders resolved on each drive stay held and are used again without
// looking at their paths. What another program changes on the way meanwhile is still seen at
// the next call: nothing is written through a folder that no longer stands where its path
// leads.
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"
#include "tests/support/temp_windows.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

class HeldFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = win.MapDrive('d');
        win.WriteFile(root + "/first.txt", "1");
        win.WriteFile(root + "/sub/inner.txt", "2");
        // Every folder on the way is resolved once, as a pair's first steps do.
        ASSERT_TRUE(Found("d:\\first.txt"));
        ASSERT_TRUE(Found("d:\\sub\\inner.txt"));
        ASSERT_TRUE(Found("d:\\sub\\*.*"));
    }

    static bool Found(const std::string& pattern) {
        SearchRec rec;
        FindFirst(pattern, 0x27, rec);
        return DosError() == DOS_OK;
    }

    // Creates path through the layer and closes it; false when the layer refused.
    static bool Create(const std::string& path) {
        DosHandle handle = kNoHandle;
        if (DosCreate(path, handle) != DOS_OK)
            return false;
        return DosClose(handle) == DOS_OK;
    }

    TempWindows win;
    FolderHolds holds;
    std::string root;
};

TEST_F(HeldFoldersTest, ARootReplacedByAnotherFolderIsTheNewOneAtTheNextCall) {
    ASSERT_EQ(std::rename(root.c_str(), (root + ".old").c_str()), 0);
    fs::create_directories(root + "/sub");
    win.WriteFile(root + "/second.txt", "3");

    EXPECT_FALSE(Found("d:\\first.txt"));
    EXPECT_TRUE(Found("d:\\second.txt"));
    EXPECT_FALSE(Found("d:\\sub\\inner.txt"));
    EXPECT_TRUE(Create("d:\\sub\\new.txt"));
    EXPECT_TRUE(fs::exists(root + "/sub/new.txt"));
    EXPECT_FALSE(fs::exists(root + ".old/sub/new.txt"));
}

TEST_F(HeldFoldersTest, AFolderMovedAsideIsNotWrittenThrough) {
    ASSERT_EQ(std::rename((root + "/sub").c_str(), (root + "/moved").c_str()), 0);
    fs::create_directories(root + "/sub");

    // A staged copy beside a target is made in the folder the path names now.
    std::string temp;
    DosHandle handle = kNoHandle;
    ASSERT_EQ(CreateTempBeside("d:\\sub\\inner.txt", temp, handle), DOS_OK);
    EXPECT_EQ(DosClose(handle), DOS_OK);
    const std::string name = temp.substr(temp.rfind('\\') + 1);
    EXPECT_TRUE(fs::exists(root + "/sub/" + name));
    EXPECT_FALSE(fs::exists(root + "/moved/" + name));
    EXPECT_EQ(DosErase(temp), DOS_OK);
    EXPECT_FALSE(Found("d:\\sub\\inner.txt"));
}

// A volume mounted on the drive's root folder, as root: the next call sees the volume's
// files, and after the unmount the folder's own again. The hold keeps the volume busy, so it
// is taken away as a pulled stick is, detached.
TEST_F(HeldFoldersTest, AVolumeMountedOnTheRootIsSeenAtTheNextCall) {
    const std::string volume = win.Root() + "/volume";
    win.WriteFile(volume + "/onvolume.txt", "4");
    if (mount(volume.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here (needs root and mount rights)";
    EXPECT_TRUE(Found("d:\\onvolume.txt"));
    EXPECT_FALSE(Found("d:\\first.txt"));
    EXPECT_TRUE(Create("d:\\made.txt"));
    ASSERT_EQ(umount2(root.c_str(), MNT_DETACH), 0);
    EXPECT_TRUE(fs::exists(volume + "/made.txt"));
    EXPECT_TRUE(Found("d:\\first.txt"));
    EXPECT_FALSE(Found("d:\\onvolume.txt"));
}

} // namespace
