// The question before a mass deletion: a CleanUp or the aged-file deletions that would remove
// every file of a directory, or more than half of more than ten.
#include "engine/mass_deletion.h"
#include "engine/pair_run.h"
#include "platform/user/message_box.h"
#include "shell/run_dialogs.h"
#include "tests/engine/engine_scenario.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// These tests check the mass deletion rule twice: as a bare function of two counts, and through
// whole runs of a directory pair. A run test first writes the files and sets the mode, then queues
// the message boxes and dialogs it expects together with their answers, and only then calls
// RunPairNow. Remaining() must be 0 afterwards, which shows that each queued question was really
// asked. What is left on disk and the counts in program.outcome.Pair then show whether the answer
// was obeyed.
constexpr UINT kQuestion = MB_YESNO | MB_ICONEXCLAMATION;
// Shared ending of both questions. It starts with two spaces because it is appended straight after
// a full stop.
constexpr const char* kChoice = "  Press Yes To Go On (Each Deletion Is Still Confirmed) Or No "
                                "To Delete Nothing In This Directory Pair.";

// share lands in the middle of a sentence, so callers pass the count and the folder without a full
// stop, such as "All 3 Files In c:\\work".
std::string CleanUpQuestion(const std::string& share) {
    return "The CleanUp Would Delete " + share +
           ".  Dir 1 May Be Empty, Mistyped Or On A Disk That Is Not Mounted." + kChoice;
}

// name becomes part of the generated test's name, so it must be unique in the table and hold no
// spaces or punctuation.
struct ShareCase {
    const char* name;
    int deletions;
    int files;
    bool mass;
};

class MassDeletionRule : public ::testing::TestWithParam<ShareCase> {};

TEST_P(MassDeletionRule, AllOfSomeOrMoreThanHalfOfMoreThanTen) {
    EXPECT_EQ(IsMassDeletion(GetParam().deletions, GetParam().files), GetParam().mass);
}

// The rows sit on both sides of each limit. 0 of 0 is not "all", since nothing would be deleted. 9
// of 10 passes because ten files are not more than ten. With twelve files, 6 is exactly half and
// passes, while 7 is over half and asks.
INSTANTIATE_TEST_SUITE_P(Shares, MassDeletionRule,
                         ::testing::Values(ShareCase{"EmptyDirectory", 0, 0, false},
                                           ShareCase{"NothingToDelete", 0, 5, false},
                                           ShareCase{"TheOnlyFile", 1, 1, true},
                                           ShareCase{"AllOfThree", 3, 3, true},
                                           ShareCase{"TwoOfThree", 2, 3, false},
                                           ShareCase{"NineOfTen", 9, 10, false},
                                           ShareCase{"SixOfTwelve", 6, 12, false},
                                           ShareCase{"SevenOfTwelve", 7, 12, true},
                                           ShareCase{"AllOfTwelve", 12, 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class MassDeletionTest : public ::testing::Test, public EngineScenario {
protected:
    // Dir 2 holds files extra files that Dir 1 lacks, and kept files both hold alike.
    void Arrange(int extra, int kept) {
        for (int i = 0; i < extra; ++i)
            windows.WriteFile("c:\\work\\x" + std::to_string(i) + ".txt", "extra", Older());
        // Same contents and same time on both sides, so these files need no copy and no deletion.
        // They only raise the total: Arrange(7, 5) makes 7 deletions out of 12 files.
        for (int i = 0; i < kept; ++i) {
            const std::string name = "k" + std::to_string(i) + ".txt";
            windows.WriteFile("a:\\work\\" + name, "same", Older());
            windows.WriteFile("c:\\work\\" + name, "same", Older());
        }
        SetMode(SynqMode::CleanUp);
        AllowStatusDialogs();
    }

    // Looks for the names Arrange gave out, so extra must be the number passed there; a smaller
    // one would miss files.
    int ExtraLeft(int extra) const {
        int left = 0;
        for (int i = 0; i < extra; ++i)
            left += windows.Exists("c:\\work\\x" + std::to_string(i) + ".txt") ? 1 : 0;
        return left;
    }
};

// Dir 1 is empty: the CleanUp would empty Dir 2. Yes goes on to the deletion dialogs.
TEST_F(MassDeletionTest, EmptyDir1AsksFirstAndYesGoesOnToEachDeletion) {
    Arrange(3, 0);
    ui.ExpectMessage("Mass Deletion Warning", CleanUpQuestion("All 3 Files In c:\\work"), kQuestion,
                     IDYES);
    // One dialog is enough for three deletions, because this answer covers the rest as well.
    ui.ExpectDialog("DIALOG_DELETECONF", Press(ConfirmOkToAllDeletes));
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ExtraLeft(3), 0);
}

// No: nothing is deleted in the pair, and no deletion dialog comes; the copies still run.
TEST_F(MassDeletionTest, NoDeletesNothingButTheCopiesRun) {
    Arrange(3, 0);
    windows.WriteFile("a:\\work\\new.txt", "new", Older());
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));
    // The question says 3 files, not 4: new.txt, which this same run copies into Dir 2, is not
    // counted.
    ui.ExpectMessage("Mass Deletion Warning", CleanUpQuestion("All 3 Files In c:\\work"), kQuestion,
                     IDNO);
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ExtraLeft(3), 3);
    EXPECT_EQ(Contents("c:\\work\\new.txt"), "new");
    EXPECT_EQ(program.outcome.Pair.LeftAsTheyWere, 3);
}

TEST_F(MassDeletionTest, MoreThanHalfOfMoreThanTenAsks) {
    Arrange(7, 5);
    // When some files would stay, the text gives both counts and a whole percentage: 7 of 12 is
    // 58.3, shown as 58.
    ui.ExpectMessage("Mass Deletion Warning",
                     CleanUpQuestion("7 Of The 12 Files In c:\\work (58%)"), kQuestion, IDNO);
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ExtraLeft(7), 7);
}

// Half of twelve, and two of three, are no mass deletion: the deletions are asked as ever.
TEST_F(MassDeletionTest, ASmallCleanUpAsksNothingMore) {
    // Two of three is over half, but three files are too few for that limit, and the kept file
    // means it is not all of them.
    Arrange(2, 1);
    ui.ExpectDialog("DIALOG_DELETECONF", Press(ConfirmOkToAllDeletes));
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ExtraLeft(2), 0);
}

TEST_F(MassDeletionTest, HalfOfTwelveAsksNothingMore) {
    Arrange(6, 6);
    ui.ExpectDialog("DIALOG_DELETECONF", Press(ConfirmOkToAllDeletes));
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ExtraLeft(6), 0);
}

// Every file of Dir 2 is older than the day count: one question before the first aged one.
class AgedMassDeletionTest : public MassDeletionTest {
protected:
    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            windows.WriteFile(std::string("c:\\work\\") + name, "aged", Older());
        // The day count and the drive are set as text, and the same text appears in the expected
        // messages: "5" in both questions, "[-c-]" in the one for each file.
        program.options.ExclDays = 1;
        program.options.ExclDaysString = "5";
        program.options.ExclDaysDriveString = "[-c-]";
        // The files exist only in Dir 2, and this mode neither copies nor deletes such files, so
        // any deletion here comes from their age.
        SetMode(SynqMode::SynqOnly);
    }
    std::string Question() const {
        return std::string("Deleting The Files Older Than 5 Days Would Remove All 3 Files In "
                           "c:\\work.") +
               kChoice;
    }
};

TEST_F(AgedMassDeletionTest, YesGoesOnToEachAgedFilesQuestion) {
    ui.ExpectMessage("Mass Deletion Warning", Question(), kQuestion, IDYES);
    // Aged files get a message box each, so three answers are queued here, where the CleanUp tests
    // need one.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        ui.ExpectMessage("Deleting Old File",
                         std::string("c:\\work\\") + name +
                             " Is Older Than 5 Days And Will Be Deleted From Drive [-c-].  Press "
                             "OK To Delete - Cancel To Prevent Deletion.",
                         MB_OKCANCEL | MB_ICONINFORMATION, IDOK);
    }
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_FALSE(windows.Exists("c:\\work\\a.txt"));
    EXPECT_EQ(program.outcome.Pair.Deleted, 3);
}

TEST_F(AgedMassDeletionTest, NoOffersNoAgedFile) {
    ui.ExpectMessage("Mass Deletion Warning", Question(), kQuestion, IDNO);
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_TRUE(windows.Exists("c:\\work\\a.txt"));
    EXPECT_TRUE(windows.Exists("c:\\work\\c.txt"));
    // The count also covers b.txt, which is not looked up on disk above.
    EXPECT_EQ(program.outcome.Pair.LeftAsTheyWere, 3);
}

} // namespace
