// The directory dialog's checks, in their order, and the directory's creation.
#include "tests/installer/installer_fixture.h"
#include "tests/installer/test_mounts.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One directory typed into the dialog: the drive set-up, and the one message that must stop
// the run (empty: the run goes on to the expansion).
struct DirectoryCase {
    std::string name;
    std::string typed;
    // Prepares the drives before the run. Rows that need nothing leave it empty, and calling an
    // empty std::function would throw, so the test looks first.
    std::function<void(TempWindows&)> setUp;
    std::string caption;
    std::string text;
    // Also decides the answer: a style with MB_YESNO is answered No, others OK.
    UINT style = 0;
};

void PrintTo(const DirectoryCase& row, std::ostream* out) {
    *out << row.name;
}

const std::string kIllegal =
    "Cannot Use Directory Name - Please Verify That The Name Is A Legal Directory Name";
// Names C:\DIRSYNQR outright, so a row that expects this text must type that directory.
const std::string kNoSpace =
    "There Is Not Enough Space On The Disk To Add The Required Files To C:\\DIRSYNQR.  Please "
    "Select A Different Drive Or Make Some Room On The One That You Have Selected.";

// The build's note of the expanded size: 1,000,000 bytes, and 400,000 for the staged copy of
// the largest file.
const std::string kSpaceNote = "[Setwise]\r\nExpandedSize=1000000\r\nLargestFile=400000\r\n";

// Each row brings exactly one message. The checks run one after another and the first that fails
// ends the run, so a row whose set-up breaks two of them also fixes which comes first.
class DirectoryCheckTable : public InstallerTest,
                            public ::testing::WithParamInterface<DirectoryCase> {};

// Runs the installation from the dialog on, with only the dialog and one message queued. Nothing
// is queued for the expansion, and the missing README.TXT confirms that it was not reached.
TEST_P(DirectoryCheckTable, FirstFailingCheckStopsTheRunWithItsMessage) {
    const DirectoryCase& row = GetParam();
    if (row.setUp) {
        row.setUp(windows_);
    }
    ExpectDirectoryDialog(row.typed);
    // MB_YESNO is 4. MB_ICONSTOP, 0x10, does not contain that bit, so the answer is OK; MB_YESNO |
    // MB_ICONINFORMATION, 0x44, does, and No is the answer that stops the run.
    ui_.ExpectMessage(row.caption, row.text, row.style, row.style & MB_YESNO ? IDNO : IDOK);

    RunInstallation(installer_);

    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_FALSE(windows_.Exists("c:\\DIRSYNQR\\README.TXT"));
}

// The rows follow the checks from the form of the name to the contents of the directory. A limit
// on space is pinned from both sides together with the accepted rows below: without a note 200,500
// bytes are refused and 201,000 are enough.
INSTANTIATE_TEST_SUITE_P(
    Checks, DirectoryCheckTable,
    ::testing::Values(
        DirectoryCase{"NoBackslashAfterColon", "C:DIRSYNQR", {}, "Error", kIllegal, MB_ICONSTOP},
        DirectoryCase{"NoDrive", "DIRSYNQR", {}, "Error", kIllegal, MB_ICONSTOP},
        DirectoryCase{"DriveNotALetter", "1:\\DIRSYNQR", {}, "Error", kIllegal, MB_ICONSTOP},
        DirectoryCase{"ReadOnlyDriveBeforeSpace", "R:\\DIRSYNQR",
                      [](TempWindows& w) {
                          // Files cannot be created in /proc, and 10 bytes free would fail the
                          // space check as well. The read-only message must win, which proves that
                          // check comes first.
                          w.MapDriveTo('r', "/proc");
                          w.SetFreeSpace('r', 10);
                      },
                      "Read-Only Disk Warning",
                      "The Path R:\\DIRSYNQR Points To A Write-Protected Or Read-Only Disk "
                      "(Perhaps a CDROM). The Program Cannot Be Installed Here.  Please Select "
                      "Another Path For Installing DirSynqR v4.2.",
                      MB_ICONSTOP},
        DirectoryCase{"TooLittleSpace", "C:\\DIRSYNQR",
                      [](TempWindows& w) { w.SetFreeSpace('c', 200500); },
                      "Insufficient Disk Space", kNoSpace, MB_ICONSTOP},
        DirectoryCase{"TooLittleSpaceForWhatTheDistributionNotes", "C:\\DIRSYNQR",
                      [](TempWindows& w) {
                          // The note asks for 1,000,000 + 400,000 = 1,400,000 bytes. The 1,400,500
                          // free here are still refused, so the check wants somewhat more than the
                          // bare sum.
                          w.WriteFile("a:\\SETWISE.INI", kSpaceNote);
                          w.SetFreeSpace('c', 1400500);
                      },
                      "Insufficient Disk Space", kNoSpace, MB_ICONSTOP},
        DirectoryCase{"InstallersOwnDirectory",
                      "A:\\",
                      {},
                      "Error",
                      "Setwise Cannot Install To The Same Directory In Which It Is Located - "
                      "Please Select A Different Directory In Which To Install",
                      MB_ICONSTOP},
        DirectoryCase{"TwoExistingFilesAnsweredNo", "C:\\DIRSYNQR",
                      [](TempWindows& w) {
                          // Two files are the fewest that bring the question; a single one is let
                          // through, as an accepted row below shows.
                          w.WriteFile("c:\\DIRSYNQR\\ONE.TXT", "1");
                          w.WriteFile("c:\\DIRSYNQR\\TWO.TXT", "2");
                      },
                      "Directory Exists",
                      "The Installation Directory Selected Already Contains Files - Are You "
                      "Sure You Want To Put The Files There?",
                      MB_YESNO | MB_ICONINFORMATION}),
    [](const auto& info) { return info.param.name; });

// A directory that passes every check: the run reaches the expansion of the (here empty)
// distribution, which reports each missing file.
struct AcceptedCase {
    std::string name;
    // Called without a look, unlike the one in DirectoryCase, so a row must supply it.
    std::function<void(TempWindows&)> setUp;
};

void PrintTo(const AcceptedCase& row, std::ostream* out) {
    *out << row.name;
}

class DirectoryAcceptedTable : public InstallerTest,
                               public ::testing::WithParamInterface<AcceptedCase> {};

// No message of a check is queued, only the dialog and the reports of the empty distribution.
// DirectoryReady stays true although no file could be placed, because it speaks of the directory
// and not of the files.
TEST_P(DirectoryAcceptedTable, RunGoesOnToTheExpansion) {
    GetParam().setUp(windows_);
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectEmptyDistribution();

    RunInstallation(installer_);

    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_TRUE(installer_.DirectoryReady);
    EXPECT_TRUE(windows_.Exists("c:\\DIRSYNQR"));
}

// These are the near sides of the limits in the table above: just enough space, and one file where
// two would ask.
INSTANTIATE_TEST_SUITE_P(
    Checks, DirectoryAcceptedTable,
    ::testing::Values(
        AcceptedCase{"JustEnoughSpace", [](TempWindows& w) { w.SetFreeSpace('c', 201000); }},
        AcceptedCase{"JustEnoughSpaceForWhatTheDistributionNotes",
                     [](TempWindows& w) {
                         // The same note as in the refused row, with 500 bytes more free:
                         // 1,401,000 against 1,400,500. The limit lies between the two.
                         w.WriteFile("a:\\SETWISE.INI", kSpaceNote);
                         w.SetFreeSpace('c', 1401000);
                     }},
        // 5 GiB: a 32-bit comparison would wrap and refuse this disk.
        AcceptedCase{"MoreThanFourGibibytes",
                     [](TempWindows& w) { w.SetFreeSpace('c', 5LL << 30); }},
        AcceptedCase{"OneExistingFileNeedsNoQuestion",
                     [](TempWindows& w) { w.WriteFile("c:\\DIRSYNQR\\ONE.TXT", "1"); }},
        AcceptedCase{"HiddenFileAndFolderDoNotCount",
                     [](TempWindows& w) {
                         // ONE.TXT is the one file that counts. If the hidden file or the folder
                         // counted too, there would be at least two and the question would come.
                         w.WriteFile("c:\\DIRSYNQR\\ONE.TXT", "1");
                         w.WriteFile("c:\\DIRSYNQR\\.hidden", "h");
                         w.MakeDir("c:\\DIRSYNQR\\SUB");
                     }}),
    [](const auto& info) { return info.param.name; });

// A is there already and must not be taken for a failure, while B has to exist before C can be
// created in it.
TEST_F(InstallerTest, MissingLevelsAreCreatedOneAfterTheOther) {
    windows_.MakeDir("c:\\A");
    // Set by hand because CreateDirectoryPath is called without the run that leads up to it. The
    // check afterwards shows that the creation did not clear it.
    installer_.DirectoryReady = true;
    CreateDirectoryPath(installer_, "C:\\A\\B\\C");
    EXPECT_TRUE(installer_.DirectoryReady);
    EXPECT_TRUE(windows_.Exists("c:\\A\\B\\C"));
}

// Eleven levels below the root, so the creation may not depend on a fixed, one-digit number of
// them.
TEST_F(InstallerTest, MoreThanNineLevelsAreCreatedToo) {
    installer_.DirectoryReady = true;
    CreateDirectoryPath(installer_, "C:\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11");
    EXPECT_TRUE(installer_.DirectoryReady);
    EXPECT_TRUE(windows_.Exists("c:\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11"));
}

// C:\FILE is a file, so no directory can be made beneath it. The name itself is well formed and
// passes the earlier checks, which leaves the failure to the creation step.
TEST_F(InstallerTest, DirectoryThatCannotBeCreatedIsReportedAndEndsWithTwo) {
    windows_.WriteFile("c:\\FILE", "a file where a folder should go");
    ExpectDirectoryDialog("C:\\FILE\\SUB");
    ui_.ExpectMessage("Error",
                      "Cannot Create Directory - Please Verify That The Name Is A Legal "
                      "Directory Name",
                      MB_ICONSTOP, IDOK);
    RunInstallation(installer_);
    EXPECT_FALSE(installer_.DirectoryReady);
    EXPECT_EQ(installer_.Ending, 2);
}

// No message is queued: leaving the dialog asks nothing more, and the directory is not created.
TEST_F(InstallerTest, ExitInTheDirectoryDialogEndsTheRun) {
    ui_.ExpectDialog("DIALOG_SELECTDIRECTORY",
                     [](DialogDriver& dialog) { dialog.Press(IDCANCEL); });
    RunInstallation(installer_);
    EXPECT_FALSE(windows_.Exists("c:\\DIRSYNQR"));
}

// Both runs share one installer_, so whatever the first leaves behind reaches the second. The
// rejected text must not be among it.
TEST_F(InstallerTest, AfterARejectionTheDialogOffersTheDefaultAgain) {
    ExpectDirectoryDialog("C:DIRSYNQR");
    ui_.ExpectMessage("Error", kIllegal, MB_ICONSTOP, IDOK);
    RunInstallation(installer_);
    ExpectDirectoryDialog("C:DIRSYNQR"); // checks that the field shows the default
    ui_.ExpectMessage("Error", kIllegal, MB_ICONSTOP, IDOK);
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
}

// The user's file has the name of the probe and lies in the root of the drive to be written. Its
// unchanged text shows that the run neither overwrote nor deleted it.
TEST_F(InstallerTest, ExistingProbeFileOfTheUserIsKept) {
    windows_.WriteFile("c:\\X2Y3Z1A4.ZZZ", "the user's own file");
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectEmptyDistribution();
    RunInstallation(installer_);
    EXPECT_EQ(windows_.ReadFile("c:\\X2Y3Z1A4.ZZZ"), "the user's own file");
}

// C: itself can be written, so a check of the drive's root alone would let this directory through.
// The check has to reach the directory that was typed.
TEST_F(InstallerTest, ReadOnlyInstallationDirectoryOnAWritableDriveIsRefused) {
    windows_.MakeDir("c:\\ROINST");
    // A bind mount needs an existing directory, hence the MakeDir before it. Where the mount
    // cannot be made, the test is skipped with the reason and does not fail.
    TestMount mount = TestMount::ReadOnlyBind(windows_.Host("c:\\ROINST"));
    if (!mount.Ready()) {
        GTEST_SKIP() << mount.Why();
    }
    WriteDistribution();
    ExpectDirectoryDialog("C:\\ROINST");
    ui_.ExpectMessage("Read-Only Disk Warning",
                      "The Path C:\\ROINST Points To A Write-Protected Or Read-Only Disk (Perhaps "
                      "a CDROM). The Program Cannot Be Installed Here.  Please Select Another Path "
                      "For Installing DirSynqR v4.2.",
                      MB_ICONSTOP, IDOK);
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_FALSE(installer_.DirectoryReady);
    // The refusal must come before anything is placed, with nothing of the check itself left
    // behind.
    EXPECT_TRUE(std::filesystem::is_empty(windows_.Host("c:\\ROINST")));
}

// The folder behind A: is typed by its host path under Z:, so a host folder /tmp/x would become
// Z:\tmp\x. The text has nothing in common with A:\, so comparing the two names would not be
// enough: the folders themselves must be recognised as one.
TEST_F(InstallerTest, InstallersOwnFolderThroughAnotherDriveIsRefused) {
    std::string typed = "Z:" + distRoot_;
    std::replace(typed.begin(), typed.end(), '/', '\\');
    ExpectDirectoryDialog(typed);
    ui_.ExpectMessage("Error",
                      "Setwise Cannot Install To The Same Directory In Which It Is Located - "
                      "Please Select A Different Directory In Which To Install",
                      MB_ICONSTOP, IDOK);
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_FALSE(installer_.DirectoryReady);
}

// One file that cannot be replaced is reported twice, first when its copy fails and again in the
// closing list. The other files still arrive, but no DDE command for a program group is sent.
TEST_F(InstallerTest, FileThatCannotBePlacedIsNamedAndNoGroupIsOffered) {
    WriteDistribution();
    // The only file in the directory beforehand, so the question about existing files does not
    // come and is not queued.
    windows_.WriteFile("c:\\DIRSYNQR\\README.TXT", "an old copy the user made read-only");
    std::filesystem::permissions(windows_.Host("c:\\DIRSYNQR\\README.TXT"),
                                 std::filesystem::perms::owner_read);
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectCannotCopy("README.TXT");
    ExpectMissingFiles({"README.TXT"});
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_TRUE(dde_test::ExecutedCommands().empty());
    EXPECT_EQ(windows_.ReadFile("c:\\DIRSYNQR\\README.TXT"), "an old copy the user made read-only");
    EXPECT_TRUE(windows_.Exists("c:\\DIRSYNQR\\DIRSYN42.EXE"));
}

// The counterpart of the test above: with MissingFiles empty the group question does come. No is
// answered, which leads to the closing message for files placed without a group.
TEST_F(InstallerTest, RunThatPlacesEveryFileOffersTheGroup) {
    WriteDistribution();
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectGroupQuestion(IDNO);
    ExpectPlacedWithoutGroup();
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_TRUE(installer_.MissingFiles.empty());
}

// The cursor is read twice, from inside the wait window and after the run. The second reading
// matters as much as the first, because an hourglass left on would show as something other than 0.
TEST_F(InstallerTest, HourglassShowsForTheWholeExpansion) {
    WriteDistribution();
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    // Starts at a value that is not the expected 1, so the test also fails if the wait window
    // never opens and the callback does not run.
    int shapeWhileWaiting = -1;
    ui_.ExpectModeless("DIALOG_WAITUNZIP",
                       [&](DialogDriver&) { shapeWhileWaiting = ui_.CursorShapeShown(); });
    ExpectGroupQuestion(IDNO);
    ExpectPlacedWithoutGroup();
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(shapeWhileWaiting, 1);
    EXPECT_EQ(ui_.CursorShapeShown(), 0);
    EXPECT_FALSE(installer_.ExpandingFiles);
}

} // namespace
