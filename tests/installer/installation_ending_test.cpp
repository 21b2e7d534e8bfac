// The exit code an installation earns: 0 when every file is placed, 2 when something failed,
// 3 when the directory dialog ended with Exit.
#include "tests/installer/installer_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST_F(InstallerTest, EveryFilePlacedEndsWithZero) {
    WriteDistribution();
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectGroupQuestion(IDNO);
    ExpectPlacedWithoutGroup();
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(installer_.Ending, 0);
}

TEST_F(InstallerTest, AFileThatCannotBeExpandedEndsWithTwo) {
    WriteDistribution();
    std::filesystem::remove(windows_.Host("a:\\REGISTER.TX_"));
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectCannotCopy("REGISTER.TXT");
    ExpectMissingFiles({"REGISTER.TXT"});
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(installer_.Ending, 2);
}

TEST_F(InstallerTest, ExitInTheDirectoryDialogEndsWithThree) {
    ui_.ExpectDialog("DIALOG_SELECTDIRECTORY",
                     [](DialogDriver& dialog) { dialog.Press(IDCANCEL); });
    RunInstallation(installer_);
    EXPECT_EQ(installer_.Ending, 3);
}

} // namespace
