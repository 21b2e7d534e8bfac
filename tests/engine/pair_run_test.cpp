// A pair run on real directories: the decision table under every Synq mode, the free-space
// check, backups and the entry limit.
#include <gtest/gtest.h>

#include "engine/pair_run.h"
#include "platform/user/message_box.h"
#include "shell/run_dialogs.h"
#include "tests/engine/engine_scenario.h"

namespace {

enum class Case { Dir1Newer, Dir2Newer, EqualStamps, WarnedBypass, OnlyInDir1, OnlyInDir2 };

const char* CaseName(Case c) {
    switch (c) {
    case Case::Dir1Newer: return "Dir1Newer";
    case Case::Dir2Newer: return "Dir2Newer";
    case Case::EqualStamps: return "EqualStamps";
    case Case::WarnedBypass: return "WarnedBypass";
    case Case::OnlyInDir1: return "OnlyInDir1";
    case Case::OnlyInDir2: return "OnlyInDir2";
    }
    return "";
}

struct DecisionRow {
    Case situation;
    SynqMode mode;
    std::string dir1After;  // contents of a:\work\f.txt afterwards
    std::string dir2After;  // contents of c:\work\f.txt afterwards
};

class DecisionTable : public ::testing::TestWithParam<DecisionRow>, public EngineScenario {
protected:
    DecisionTable() { AllowStatusDialogs(); }

    void Arrange(Case situation) {
        switch (situation) {
        case Case::Dir1Newer:
            windows.WriteFile("a:\\work\\f.txt", "new one", Newer());
            windows.WriteFile("c:\\work\\f.txt", "old two", Older());
            break;
        case Case::Dir2Newer:
            windows.WriteFile("a:\\work\\f.txt", "old one", Older());
            windows.WriteFile("c:\\work\\f.txt", "new two", Newer());
            break;
        case Case::EqualStamps:
            windows.WriteFile("a:\\work\\f.txt", "one", Older());
            windows.WriteFile("c:\\work\\f.txt", "longer two", Older());
            break;
        case Case::WarnedBypass:
            windows.WriteFile("a:\\work\\f.txt", "x", Newer());
            windows.WriteFile("c:\\work\\f.txt", "0123456789ab", Older());
            break;
        case Case::OnlyInDir1:
            windows.WriteFile("a:\\work\\f.txt", "only one", Older());
            break;
        case Case::OnlyInDir2:
            windows.WriteFile("c:\\work\\f.txt", "only two", Older());
            break;
        }
    }

    // Under CleanUp every operation is confirmed; OK is given to each.
    void ExpectConfirmations(Case situation, SynqMode mode) {
        if (situation == Case::WarnedBypass) {
            ui.ExpectMessage("Warning",
                             "The New Version Of The File f.txt Is More Than A Factor Of 10 "
                             "Smaller Than The Old Version Of The File.  Do You Wish To ByPass "
                             "This File Pair?",
                             MB_YESNO | MB_ICONEXCLAMATION, IDYES);
        }
        if (mode != SynqMode::CleanUp) return;
        switch (situation) {
        case Case::Dir1Newer:
        case Case::OnlyInDir1:
            ui.ExpectDialog("DIALOG_TRANSFERCONF",
                            PressWithTexts(ConfirmOk, "a:\\work\\f.txt", "c:\\work\\f.txt"));
            break;
        case Case::Dir2Newer:
            ui.ExpectDialog("DIALOG_REVERSETRANSFERCONF",
                            PressWithTexts(ConfirmOk, "a:\\work\\f.txt", "c:\\work\\f.txt"));
            break;
        case Case::OnlyInDir2:
            ui.ExpectDialog("DIALOG_DELETECONF", [](DialogDriver& dialog) {
                EXPECT_EQ(dialog.Text(161), "c:\\work\\f.txt");
                dialog.Press(ConfirmOk);
            });
            break;
        default:
            break;
        }
    }
};

TEST_P(DecisionTable, CarriesOutThePlan) {
    const DecisionRow& row = GetParam();
    SetMode(row.mode);
    Arrange(row.situation);
    ExpectConfirmations(row.situation, row.mode);

    RunPairNow();

    EXPECT_EQ(Contents("a:\\work\\f.txt"), row.dir1After);
    EXPECT_EQ(Contents("c:\\work\\f.txt"), row.dir2After);
    EXPECT_EQ(program.run.CancelRun, 0);
    EXPECT_EQ(program.run.StopBatch, 0);
    EXPECT_FALSE(program.pair.Files1.Allocated);
    EXPECT_FALSE(program.pair.Files2.Allocated);
}

std::vector<DecisionRow> DecisionRows() {
    const std::string none = "<none>";
    std::vector<DecisionRow> rows;
    for (SynqMode mode : {SynqMode::SynqOnly, SynqMode::Add1To2, SynqMode::AddBothWays,
                          SynqMode::CleanUp}) {
        const bool cleanUp = mode == SynqMode::CleanUp;
        const bool adds1 = mode != SynqMode::SynqOnly;
        rows.push_back({Case::Dir1Newer, mode, "new one", "new one"});
        rows.push_back(cleanUp ? DecisionRow{Case::Dir2Newer, mode, "old one", "old one"}
                               : DecisionRow{Case::Dir2Newer, mode, "new two", "new two"});
        rows.push_back({Case::EqualStamps, mode, "one", "longer two"});
        rows.push_back({Case::WarnedBypass, mode, "x", "0123456789ab"});
        rows.push_back({Case::OnlyInDir1, mode, "only one", adds1 ? "only one" : none});
        if (mode == SynqMode::AddBothWays) {
            rows.push_back({Case::OnlyInDir2, mode, "only two", "only two"});
        } else {
            rows.push_back({Case::OnlyInDir2, mode, none, cleanUp ? none : "only two"});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndCase, DecisionTable, ::testing::ValuesIn(DecisionRows()),
                         [](const ::testing::TestParamInfo<DecisionRow>& info) {
                             return std::string(ModeName(info.param.mode)) + "_" +
                                    CaseName(info.param.situation);
                         });

class PairRun : public ::testing::Test, public EngineScenario {
protected:
    PairRun() { AllowStatusDialogs(); }
};

const char* kSpaceOnC =
    "The C Drive Has Insufficient Space For The File Operations Related To The A:\\WORK "
    "Directory.  This Directory Will Not Be Synqed.  Press OK To Continue With Other "
    "Directories Or Cancel To End This Synq.";

// 980 bytes planned for c: need at least 1000 free bytes there.
TEST_F(PairRun, FreeSpaceBoundary) {
    windows.WriteFile("a:\\work\\f.txt", std::string(980, 'n'), Newer());
    windows.WriteFile("c:\\work\\f.txt", "", Older());
    windows.SetFreeSpace('c', 999);
    ui.ExpectMessage("Insufficient Disk Space", kSpaceOnC, MB_OKCANCEL | MB_ICONEXCLAMATION,
                     IDOK);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\f.txt"), "");
    EXPECT_EQ(program.pair.Need2, 980);
    EXPECT_EQ(program.run.StopBatch, 0);

    windows.SetFreeSpace('c', 1000);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\f.txt"), std::string(980, 'n'));
}

TEST_F(PairRun, CancelInTheFreeSpaceMessageStopsTheBatch) {
    windows.WriteFile("a:\\work\\f.txt", std::string(980, 'n'), Newer());
    windows.SetFreeSpace('c', 10);
    program.options.Add1To2 = 1;
    program.options.SynqOnly = 0;
    ui.ExpectMessage("Insufficient Disk Space", kSpaceOnC, MB_OKCANCEL | MB_ICONEXCLAMATION,
                     IDCANCEL);
    RunPairNow();
    EXPECT_EQ(program.run.StopBatch, 1);
    EXPECT_FALSE(windows.Exists("c:\\work\\f.txt"));
}

// Backups come first, also for a pair the user then skips.
TEST_F(PairRun, BackupsAreMadeBeforeAnyCopyAlsoForSkippedPairs) {
    program.options.CreateBackup = 1;
    program.options.ConfirmEveryFile = 1;
    windows.WriteFile("a:\\work\\a.txt", "new a", Newer());
    windows.WriteFile("c:\\work\\a.txt", "old a", Older());
    windows.WriteFile("a:\\work\\b.txt", "new b", Newer());
    windows.WriteFile("c:\\work\\b.txt", "old b", Older());
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [this](DialogDriver& dialog) {
        // Both targets are already kept under their backup names.
        EXPECT_FALSE(windows.Exists("c:\\work\\a.txt"));
        EXPECT_FALSE(windows.Exists("c:\\work\\b.txt"));
        dialog.Press(ConfirmNextFile);
    });
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));
    RunPairNow();
    EXPECT_FALSE(windows.Exists("c:\\work\\a.txt"));
    EXPECT_EQ(Contents("c:\\work\\b.txt"), "new b");
}

class EntryLimit : public ::testing::TestWithParam<int>, public EngineScenario {
protected:
    EntryLimit() { AllowStatusDialogs(); }
};

// The limit counts directory entries before the filters; files the filters leave out count.
TEST_P(EntryLimit, CountsEntriesBeforeFiltering) {
    const int entries = GetParam();
    program.options.Incl = 1;
    program.options.Excl = 0;
    program.options.ExtString = "TXT";
    for (int i = 0; i < entries; ++i) {
        windows.WriteFile("a:\\work\\f" + std::to_string(i) + (i == 0 ? ".txt" : ".doc"), "x",
                          Older());
    }
    program.options.Add1To2 = 1;
    program.options.SynqOnly = 0;
    if (entries > 300) {
        ui.ExpectMessage("Capacity Exceeded",
                         "SynqR Cannot Handle More Than 300 Files in Any Directory",
                         MB_OK | MB_ICONSTOP, IDOK);
    }
    RunPairNow();
    EXPECT_EQ(windows.Exists("c:\\work\\f0.txt"), entries <= 300);
    EXPECT_FALSE(windows.Exists("c:\\work\\f1.doc"));
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimit, EntryLimit, ::testing::Values(300, 301),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Entries" + std::to_string(info.param);
                         });

TEST_F(PairRun, MissingDirectoryTwoIsReportedAsInvalid) {
    program.pair.Dir2Path = "q:\\nowhere";
    ui.ExpectMessage("Directory Path Invalid",
                     "The Directory Path q:\\nowhere Does Not Exist.  Do You Wish To Create This "
                     "Directory?",
                     MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
    ui.ExpectMessage("Directory Path Invalid",
                     "Cannot Synq This Directory Pair Since One of The Directories Does Not Exist",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(program.run.AbortPair, 1);
}

// Names that differ only in case are one file, so the newer one wins.
TEST_F(PairRun, NamesMatchIgnoringCase) {
    windows.WriteFile("a:\\work\\Notes.txt", "new", Newer());
    windows.WriteFile("c:\\work\\notes.txt", "old", Older());
    program.options.AddBothWays = 1;
    program.options.SynqOnly = 0;
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\notes.txt"), "new");
    EXPECT_EQ(Contents("a:\\work\\Notes.txt"), "new");
}

}  // namespace
