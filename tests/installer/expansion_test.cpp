// Expanding the distribution into C:\DIRSYNQR and providing BWCC.DLL.
#include "platform/profile/profile.h"
#include "tests/installer/installer_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Thirty days, 30 * 86400 = 2,592,000 seconds, before the distribution's own time, so a file
// stamped with it counts as earlier than the copy on A:.
constexpr std::time_t kOlder = InstallerTest::kDistributionTime - 30 * 86400;

// Runs the expansion step alone. A test first lays out A: and the system directory, then queues
// the windows it expects in ui_, and calls Install() last, since the expansion takes its answers
// from that queue while it runs. What lies on the drives afterwards is the result that is checked.
class ExpansionTest : public InstallerTest {
protected:
    // Calls ExpandDistribution directly, so no directory dialog and none of its checks take part.
    // For that reason the target is set and created here by hand.
    void Install() {
        installer_.InstallDirectory = "C:\\DIRSYNQR";
        windows_.MakeDir("c:\\DIRSYNQR");
        ExpandDistribution(installer_);
    }

    // Gives the bare names in the target directory, so a test can show that nothing extra was left
    // there as well as that a file arrived.
    std::vector<std::string> InstalledNames() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(windows_.Host("c:\\DIRSYNQR"))) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no fixed order. Sorting lets the list be
        // compared with a literal one, which must then be written in sorted order too.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ExpansionTest, EveryFileIsExpandedByteIdenticalAndBwccIsInstalled) {
    WriteDistribution();
    Install();

    EXPECT_EQ(ui_.Remaining(), 0);
    for (const auto& [installed, text] : Contents()) {
        EXPECT_EQ(windows_.ReadFile("c:\\DIRSYNQR\\" + installed), text) << installed;
    }
    // The loop above would not notice an extra file. Eight is the program's own files alone:
    // BWCC.DLL belongs in the system directory and must not appear here.
    EXPECT_EQ(InstalledNames().size(), 8u);
    EXPECT_EQ(szdd::ReadAll(SystemFile("BWCC.DLL")), kBwccText);
    EXPECT_TRUE(installer_.InstallComplete);
}

TEST_F(ExpansionTest, UncompressedFileIsCopiedWithItsTime) {
    WriteDistribution();
    // Set after the distribution is written and before the expansion. A copy stamped with the
    // moment of copying would not show this old time.
    windows_.SetMtime("a:\\README.TXT", 1000000000);
    Install();
    EXPECT_EQ(windows_.ReadFile("c:\\DIRSYNQR\\README.TXT"), windows_.ReadFile("a:\\README.TXT"));
    EXPECT_EQ(windows_.Mtime("c:\\DIRSYNQR\\README.TXT"), 1000000000);
}

// One missing source costs one message and one entry in MissingFiles, kept as the full target
// path. The expansion goes on, so 8 - 1 = 7 files arrive.
TEST_F(ExpansionTest, MissingFileIsReportedAloneAndTheOthersFollow) {
    WriteDistribution();
    std::filesystem::remove(windows_.Host("a:\\REGISTER.TX_"));
    ExpectCannotCopy("REGISTER.TXT");
    Install();
    EXPECT_EQ(installer_.MissingFiles, std::vector<std::string>{"C:\\DIRSYNQR\\REGISTER.TXT"});
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(InstalledNames().size(), 7u);
    EXPECT_FALSE(windows_.Exists("c:\\DIRSYNQR\\REGISTER.TXT"));
    EXPECT_TRUE(windows_.Exists("c:\\DIRSYNQR\\DIRSYN42.HLP"));
}

// The source can be opened but ends halfway, so the failure comes from its contents. The whole
// list of names is compared, because a half-written DIRSYN42.EXE or a leftover under some other
// name would both show in it.
TEST_F(ExpansionTest, TruncatedCompressedFileLeavesNoPartialTarget) {
    WriteDistribution();
    std::string packed = windows_.ReadFile("a:\\DIRSYN42.EX_");
    windows_.WriteFile("a:\\DIRSYN42.EX_", packed.substr(0, packed.size() / 2));
    ExpectCannotCopy("DIRSYN42.EXE");
    Install();
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(InstalledNames(),
              (std::vector<std::string>{"DIRSYN42.HLP", "FILE_ID.DIZ", "HELPFILE.WRI", "README.TXT",
                                        "REGISTER.TXT", "VENDINFO.DIZ", "VENDOR.TXT"}));
}

// With BWCC.DL_ gone from A: and no installed copy set up, the run has no BWCC.DLL to offer. That
// clears InstallComplete but does not hold back the eight program files.
TEST_F(ExpansionTest, NoBwccAnywhereIsReportedAndTheFilesAreCopiedAnyway) {
    WriteDistribution();
    std::filesystem::remove(windows_.Host("a:\\BWCC.DL_"));
    ui_.ExpectMessage("Setwise Cannot Complete Installation", kBwccMissing, MB_ICONSTOP, IDOK);
    Install();
    EXPECT_FALSE(installer_.InstallComplete);
    EXPECT_EQ(InstalledNames().size(), 8u);
}

// An installed BWCC.DLL of some age against the distribution's, and what must follow.
struct BwccCase {
    std::string name;
    // Modification time given to the BWCC.DLL already in the system directory, in seconds.
    std::time_t installedTime;
    int answer; // 0: no question may come
    // True where the distribution's copy must take the name and the former one must survive as
    // BWCC.SYQ.
    bool replaced;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in a
// failure instead of the object's bytes.
void PrintTo(const BwccCase& row, std::ostream* out) {
    *out << row.name;
}

// ExpansionTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second ::testing::Test base.
class BwccUpdateTable : public ExpansionTest, public ::testing::WithParamInterface<BwccCase> {};

// Builds the expected question from the installed path. The last four characters are cut for the
// new name, so a path ending in BWCC.DLL gives one ending in BWCC.SYQ; the path must therefore end
// in a dot and three letters.
std::string UpdateQuestion(const std::string& installed) {
    return "The File " + installed +
           " In Your \\WINDOWS\\SYSTEM Directory Is Older Than The One Included With DirSynqR "
           "v4.2.  Do You Wish To Upate To The Later Version?  If You Don't UpdateThis File, "
           "DirSynqR v4.2 _MAY_ Not Run Properly.  If You Select Yes, " +
           installed + " Will Be Renamed To " + installed.substr(0, installed.size() - 4) + ".SYQ";
}

// The question is queued only for rows with an answer. Remaining() then proves it was asked, and
// the two system files show whether the old module stayed, or moved to BWCC.SYQ and made room for
// the new one.
TEST_P(BwccUpdateTable, OlderCopyIsReplacedOnlyAfterYes) {
    const BwccCase& row = GetParam();
    WriteDistribution();
    windows_.WriteFile(SystemFile("BWCC.DLL"), "installed module", row.installedTime);
    // The same file in its DOS form, as the messages name it. SystemFile() gives the form that the
    // host's file functions can open.
    std::string installed = GetWindowsDirectory() + "\\SYSTEM\\BWCC.DLL";
    if (row.answer != 0) {
        ui_.ExpectMessage("Update " + installed + "?", UpdateQuestion(installed),
                          MB_YESNO | MB_ICONQUESTION, row.answer);
    }
    Install();

    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(szdd::ReadAll(SystemFile("BWCC.DLL")), row.replaced ? kBwccText : "installed module");
    EXPECT_EQ(std::filesystem::exists(SystemFile("BWCC.SYQ")), row.replaced);
    if (row.replaced) {
        EXPECT_EQ(szdd::ReadAll(SystemFile("BWCC.SYQ")), "installed module");
    }
}

// An equal time is not older, so only the rows thirty days back ask anything. The row names become
// part of the test names and must stay unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Ages, BwccUpdateTable,
    ::testing::Values(BwccCase{"NewerIsKept", InstallerTest::kDistributionTime + 86400, 0, false},
                      BwccCase{"SameAgeIsKept", InstallerTest::kDistributionTime, 0, false},
                      BwccCase{"OlderAnsweredYesIsReplaced", kOlder, IDYES, true},
                      BwccCase{"OlderAnsweredNoIsKept", kOlder, IDNO, false}),
    [](const auto& info) { return info.param.name; });

// After Yes the old module must first move to BWCC.SYQ. That name is taken, so the update stops
// there: neither file changes, and the eight program files still arrive.
TEST_F(ExpansionTest, BwccThatCannotBeRenamedIsKeptAndTheUserIsTold) {
    WriteDistribution();
    windows_.WriteFile(SystemFile("BWCC.DLL"), "installed module", kOlder);
    windows_.WriteFile(SystemFile("BWCC.SYQ"), "an earlier backup");
    std::string installed = GetWindowsDirectory() + "\\SYSTEM\\BWCC.DLL";
    std::string renamed = GetWindowsDirectory() + "\\SYSTEM\\BWCC.SYQ";
    ui_.ExpectMessage("Update " + installed + "?", UpdateQuestion(installed),
                      MB_YESNO | MB_ICONQUESTION, IDYES);
    ui_.ExpectMessage("Error",
                      "Cannot Rename " + installed + " To " + renamed + " - " + installed +
                          " Was Not Updated",
                      MB_ICONEXCLAMATION, IDOK);
    Install();
    EXPECT_EQ(szdd::ReadAll(SystemFile("BWCC.DLL")), "installed module");
    EXPECT_EQ(szdd::ReadAll(SystemFile("BWCC.SYQ")), "an earlier backup");
    EXPECT_EQ(InstalledNames().size(), 8u);
}

// An update whose new copy cannot be made: the old BWCC.DLL goes back under its name, and
// where something took that name meanwhile, the user learns where the old copy is kept.
struct FailedUpdateCase {
    std::string name;
    // True to have the callback put a directory at BWCC.DLL while the copy error is on screen.
    bool nameTakenMeanwhile;
};

void PrintTo(const FailedUpdateCase& row, std::ostream* out) {
    *out << row.name;
}

class BwccFailedUpdateTable : public ExpansionTest,
                              public ::testing::WithParamInterface<FailedUpdateCase> {};

// The order under test is: Yes, the old module moves to BWCC.SYQ, the expansion of the cut source
// fails and is reported, then the old module moves back. If its name is occupied by then, a second
// message tells where it stays.
TEST_P(BwccFailedUpdateTable, TheOldCopyIsPutBackOrTheUserIsToldWhereItIs) {
    const bool taken = GetParam().nameTakenMeanwhile;
    WriteDistribution();
    const std::string packed = windows_.ReadFile("a:\\BWCC.DL_");
    // The cut file gets the distribution's time again, so it still counts as later than the
    // installed module and the update question comes.
    windows_.WriteFile("a:\\BWCC.DL_", packed.substr(0, packed.size() / 2), kDistributionTime);
    windows_.WriteFile(SystemFile("BWCC.DLL"), "installed module", kOlder);
    const std::string installed = GetWindowsDirectory() + "\\SYSTEM\\BWCC.DLL";
    const std::string renamed = GetWindowsDirectory() + "\\SYSTEM\\BWCC.SYQ";
    ui_.ExpectMessage("Update " + installed + "?", UpdateQuestion(installed),
                      MB_YESNO | MB_ICONQUESTION, IDYES);
    ui_.ExpectMessage("Error", "Cannot Copy File a:\\BWCC.DL_ To " + installed,
                      MB_OK | MB_ICONEXCLAMATION, IDOK, [&] {
                          // At this moment the old module has already left the name BWCC.DLL, so a
                          // directory can be created there, and the move back that follows finds
                          // the name occupied.
                          if (taken)
                              std::filesystem::create_directory(SystemFile("BWCC.DLL"));
                      });
    if (taken) {
        ui_.ExpectMessage("Error",
                          "Cannot Rename " + renamed + " Back To " + installed +
                              " - The Previous Copy Is Kept As " + renamed,
                          MB_OK | MB_ICONEXCLAMATION, IDOK);
    }
    Install();

    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(szdd::ReadAll(SystemFile(taken ? "BWCC.SYQ" : "BWCC.DLL")), "installed module");
    // The backup name remains only when the move back was blocked. A successful one uses it up.
    EXPECT_EQ(std::filesystem::exists(SystemFile("BWCC.SYQ")), taken);
    EXPECT_EQ(InstalledNames().size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Ends, BwccFailedUpdateTable,
                         ::testing::Values(FailedUpdateCase{"PutBack", false},
                                           FailedUpdateCase{"NameTakenMeanwhile", true}),
                         [](const auto& info) { return info.param.name; });

struct JoinCase {
    std::string name;
    std::string directory;
    std::string expected;
};

void PrintTo(const JoinCase& row, std::ostream* out) {
    *out << row.name;
}

// JoinPath works on text alone, so this table needs no drives or queued windows.
class JoinPathTable : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTable, BackslashOnlyAfterMoreThanARoot) {
    EXPECT_EQ(JoinPath(GetParam().directory, "DIRSYN42.EX_"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, JoinPathTable,
                         ::testing::Values(JoinCase{"Root", "A:\\", "A:\\DIRSYN42.EX_"},
                                           JoinCase{"Directory", "C:\\DIRSYNQR",
                                                    "C:\\DIRSYNQR\\DIRSYN42.EX_"}),
                         [](const auto& info) { return info.param.name; });

// The result describes the first file as seen from the second, so swapping the arguments turns
// StampLater into StampEarlier. A missing file has a result of its own and is not taken for an old
// one.
TEST_F(ExpansionTest, StampsCompareFieldByFieldAndAMissingFileIsUnreadable) {
    windows_.WriteFile("c:\\OLD", "o", kOlder);
    windows_.WriteFile("c:\\NEW", "n", kDistributionTime);
    EXPECT_EQ(CompareFileStamps("C:\\NEW", "C:\\OLD"), StampLater);
    EXPECT_EQ(CompareFileStamps("C:\\OLD", "C:\\NEW"), StampEarlier);
    EXPECT_EQ(CompareFileStamps("C:\\OLD", "C:\\OLD"), StampEqual);
    EXPECT_EQ(CompareFileStamps("C:\\OLD", "C:\\MISSING"), StampUnreadable);
}

} // namespace
