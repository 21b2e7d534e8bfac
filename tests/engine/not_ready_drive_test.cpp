// A Synq with a drive that has no disk in it (a mount folder with nothing mounted): the run
// says the directory is not there, creates nothing on the drive, and a CleanUp from it
// deletes nothing on the other side.
#include "platform/dos/mount_table.h"
#include "platform/user/message_box.h"
#include "tests/engine/engine_scenario.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class NotReadySynq : public ::testing::Test, public EngineScenario {
protected:
    NotReadySynq() {
        AllowStatusDialogs();
        stick = windows.Root() + "/stick";
        fs::create_directories(stick);
        MountTablePaths paths;
        paths.fstab = windows.Root() + "/fstab";
        paths.media = {windows.Root() + "/media"};
        std::ofstream(paths.fstab) << "LABEL=STICK " << stick << " vfat noauto,user 0 0\n";
        SetMountTablePaths(paths);
    }

    std::string stick;
};

TEST_F(NotReadySynq, NothingIsCreatedOnTheEmptyMountFolder) {
    windows.MapDriveTo('c', stick);
    windows.WriteFile("a:\\work\\f.txt", "one", Older());
    program.options.CreateNewDir = 1;
    SetMode(SynqMode::Add1To2);
    ui.ExpectMessage("Error", "Cannot Create Directory", MB_OK | MB_ICONEXCLAMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_TRUE(fs::is_empty(stick));
}

TEST_F(NotReadySynq, ACleanUpFromTheEmptyMountFolderDeletesNothing) {
    windows.MapDriveTo('a', stick);
    windows.WriteFile("c:\\work\\kept.txt", "kept", Older());
    SetMode(SynqMode::CleanUp);
    program.options.ConfirmEveryFile = 1;
    // The user who says yes to making the directory meets the failure, not an empty folder.
    ui.ExpectMessage("Directory Path Invalid",
                     "The Directory Path a:\\work Does Not Exist.  Do You Wish To Create This "
                     "Directory?",
                     MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
    ui.ExpectMessage("Error", "Cannot Create Directory", MB_OK | MB_ICONEXCLAMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(Contents("c:\\work\\kept.txt"), "kept");
    EXPECT_TRUE(fs::is_empty(stick));
}

} // namespace
