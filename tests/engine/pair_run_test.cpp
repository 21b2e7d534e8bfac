// A pair run on real directories: the decision table under every Synq mode, the free-space
// check, backups and the entry limit.
#include "engine/describe_file.h"
#include "engine/pair_matching.h"
#include "engine/pair_run.h"
#include "fileops/transfer_group.h"
#include "platform/dos/attributes.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"
#include "platform/user/message_box.h"
#include "shell/run_dialogs.h"
#include "tests/engine/engine_scenario.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Case { Dir1Newer, Dir2Newer, EqualStamps, WarnedBypass, OnlyInDir1, OnlyInDir2 };

const char* CaseName(Case c) {
    switch (c) {
    case Case::Dir1Newer:
        return "Dir1Newer";
    case Case::Dir2Newer:
        return "Dir2Newer";
    case Case::EqualStamps:
        return "EqualStamps";
    case Case::WarnedBypass:
        return "WarnedBypass";
    case Case::OnlyInDir1:
        return "OnlyInDir1";
    case Case::OnlyInDir2:
        return "OnlyInDir2";
    }
    return "";
}

// Unattended behind the status dialog, or file by file (always so under CleanUp).
enum class Confirm { Unattended, EveryFile };

struct DecisionRow {
    Case situation;
    SynqMode mode;
    Confirm confirm;
    std::string dir1After; // contents of a:\work\f.txt afterwards
    std::string dir2After; // contents of c:\work\f.txt afterwards
};

const char* const kDir1File = "a:\\work\\f.txt";
const char* const kDir2File = "c:\\work\\f.txt";

class DecisionTable : public ::testing::TestWithParam<DecisionRow>, public EngineScenario {
protected:
    DecisionTable() { AllowStatusDialogs(); }

    void Arrange(Case situation) {
        switch (situation) {
        case Case::Dir1Newer:
            windows.WriteFile(kDir1File, "new one", Newer());
            windows.WriteFile(kDir2File, "old two", Older());
            break;
        case Case::Dir2Newer:
            windows.WriteFile(kDir1File, "old one", Older());
            windows.WriteFile(kDir2File, "new two", Newer());
            break;
        case Case::EqualStamps:
            windows.WriteFile(kDir1File, "one", Older());
            windows.WriteFile(kDir2File, "longer two", Older());
            break;
        case Case::WarnedBypass:
            windows.WriteFile(kDir1File, "x", Newer());
            windows.WriteFile(kDir2File, "0123456789ab", Older());
            break;
        case Case::OnlyInDir1:
            windows.WriteFile(kDir1File, "only one", Older());
            break;
        case Case::OnlyInDir2:
            windows.WriteFile(kDir2File, "only two", Older());
            break;
        }
    }

    // The dialog the Confirm column names, answered OK; none when nothing is to be done.
    void ExpectConfirmations(const DecisionRow& row) {
        if (row.situation == Case::WarnedBypass) {
            ui.ExpectMessage("Warning",
                             "The New Version Of The File f.txt Is More Than A Factor Of 10 "
                             "Smaller Than The Old Version Of The File.  Do You Wish To ByPass "
                             "This File Pair?",
                             MB_YESNO | MB_ICONEXCLAMATION, IDYES);
        }
        if (row.confirm == Confirm::Unattended)
            return;
        const bool cleanUp = row.mode == SynqMode::CleanUp;
        switch (row.situation) {
        case Case::Dir1Newer:
            ui.ExpectDialog("DIALOG_TRANSFERCONF", PressWithTexts(ConfirmOk, kDir1File, kDir2File));
            break;
        case Case::Dir2Newer:
            if (cleanUp) {
                ui.ExpectDialog("DIALOG_REVERSETRANSFERCONF",
                                PressWithTexts(ConfirmOk, kDir1File, kDir2File));
            } else {
                ui.ExpectDialog("DIALOG_TRANSFERCONF",
                                PressWithTexts(ConfirmOk, kDir2File, kDir1File));
            }
            break;
        case Case::OnlyInDir1:
            if (row.mode != SynqMode::SynqOnly) {
                ui.ExpectDialog("DIALOG_TRANSFERCONF",
                                PressWithTexts(ConfirmOk, kDir1File, kDir2File));
            }
            break;
        case Case::OnlyInDir2:
            if (row.mode == SynqMode::AddBothWays) {
                ui.ExpectDialog("DIALOG_TRANSFERCONF",
                                PressWithTexts(ConfirmOk, kDir2File, kDir1File));
            } else if (cleanUp) {
                // Dir 2's one file would go: the mass deletion question comes first.
                ui.ExpectMessage("Mass Deletion Warning",
                                 "The CleanUp Would Delete The Only File In c:\\work.  Dir 1 May "
                                 "Be Empty, Mistyped Or On A Disk That Is Not Mounted.  Press Yes "
                                 "To Go On (Each Deletion Is Still Confirmed) Or No To Delete "
                                 "Nothing In This Directory Pair.",
                                 MB_YESNO | MB_ICONEXCLAMATION, IDYES);
                ui.ExpectDialog("DIALOG_DELETECONF", [](DialogDriver& dialog) {
                    EXPECT_EQ(dialog.Text(161), kDir2File);
                    dialog.Press(ConfirmOk);
                });
            }
            break;
        default:
            break;
        }
    }
};

TEST_P(DecisionTable, CarriesOutThePlan) {
    const DecisionRow& row = GetParam();
    SetMode(row.mode);
    program.options.ConfirmEveryFile = row.confirm == Confirm::EveryFile ? 1 : 0;
    Arrange(row.situation);
    ExpectConfirmations(row);

    RunPairNow();

    EXPECT_EQ(Contents(kDir1File), row.dir1After);
    EXPECT_EQ(Contents(kDir2File), row.dir2After);
    EXPECT_EQ(program.run.CancelRun, 0);
    EXPECT_EQ(program.run.StopBatch, 0);
    EXPECT_FALSE(StatusOpen(program));
    EXPECT_FALSE(program.pair.Files1.Allocated);
    EXPECT_FALSE(program.pair.Files2.Allocated);
}

std::vector<DecisionRow> DecisionRows() {
    const std::string none = "<none>";
    std::vector<DecisionRow> rows;
    for (SynqMode mode :
         {SynqMode::SynqOnly, SynqMode::Add1To2, SynqMode::AddBothWays, SynqMode::CleanUp}) {
        const bool cleanUp = mode == SynqMode::CleanUp;
        const bool adds1 = mode != SynqMode::SynqOnly;
        for (Confirm confirm : {Confirm::Unattended, Confirm::EveryFile}) {
            if (cleanUp && confirm == Confirm::Unattended)
                continue;
            rows.push_back({Case::Dir1Newer, mode, confirm, "new one", "new one"});
            rows.push_back(cleanUp
                               ? DecisionRow{Case::Dir2Newer, mode, confirm, "old one", "old one"}
                               : DecisionRow{Case::Dir2Newer, mode, confirm, "new two", "new two"});
            rows.push_back({Case::EqualStamps, mode, confirm, "one", "longer two"});
            rows.push_back({Case::WarnedBypass, mode, confirm, "x", "0123456789ab"});
            rows.push_back(
                {Case::OnlyInDir1, mode, confirm, "only one", adds1 ? "only one" : none});
            if (mode == SynqMode::AddBothWays) {
                rows.push_back({Case::OnlyInDir2, mode, confirm, "only two", "only two"});
            } else {
                rows.push_back(
                    {Case::OnlyInDir2, mode, confirm, none, cleanUp ? none : "only two"});
            }
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndCase, DecisionTable, ::testing::ValuesIn(DecisionRows()),
                         [](const ::testing::TestParamInfo<DecisionRow>& info) {
                             return std::string(ModeName(info.param.mode)) + "_" +
                                    (info.param.confirm == Confirm::EveryFile ? "Confirmed_"
                                                                              : "Unattended_") +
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
    ui.ExpectMessage("Insufficient Disk Space", kSpaceOnC, MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\f.txt"), "");
    EXPECT_EQ(program.pair.Need2, 980);
    EXPECT_EQ(program.run.StopBatch, 0);

    windows.SetFreeSpace('c', 1000);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\f.txt"), std::string(980, 'n'));
}

// With backups the replaced bytes count too: 970 of growth and 10 kept make 980 on a:.
TEST_F(PairRun, FreeSpaceOfDir1DriveCountsTheBackups) {
    windows.WriteFile("a:\\work\\f.txt", std::string(10, 'o'), Older());
    windows.WriteFile("c:\\work\\f.txt", std::string(980, 'n'), Newer());
    program.options.CreateBackup = 1;
    windows.SetFreeSpace('a', 999);
    ui.ExpectMessage("Insufficient Disk Space",
                     "The A Drive Has Insufficient Space For The File Operations Related To The "
                     "C:\\WORK Directory.  This Directory Will Not Be Synqed.  Press OK To "
                     "Continue With Other Directories Or Cancel To End This Synq.",
                     MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(program.pair.Need1, 980);
    EXPECT_EQ(Contents("a:\\work\\f.txt"), std::string(10, 'o'));
    EXPECT_FALSE(windows.Exists("a:\\work\\f.~tx"));
}

// A drive root is searched as a:\*.*; its folders never enter the table.
TEST_F(PairRun, DriveRootsArePairedLikeAnyDirectory) {
    windows.WriteFile("a:\\f.txt", "root file", Older());
    program.pair.Dir1Path = "a:\\";
    program.pair.Dir2Path = "c:\\";
    SetMode(SynqMode::Add1To2);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\f.txt"), "root file");
    EXPECT_FALSE(windows.Exists("c:\\work\\work"));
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

// Backups come first, also for a pair the user then skips; every target keeps its name and
// its old contents until its copy replaces it whole.
TEST_F(PairRun, BackupsAreMadeBeforeAnyCopyAndLeaveEveryTargetInPlace) {
    program.options.CreateBackup = 1;
    program.options.ConfirmEveryFile = 1;
    ArrangeTwoUpdates();
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [this](DialogDriver& dialog) {
        EXPECT_EQ(Contents("c:\\work\\a.~tx"), "old a");
        EXPECT_EQ(Contents("c:\\work\\b.~tx"), "old b");
        EXPECT_EQ(Contents("c:\\work\\a.txt"), "old a");
        EXPECT_EQ(Contents("c:\\work\\b.txt"), "old b");
        dialog.Press(ConfirmNextFile);
    });
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "old a");
    EXPECT_EQ(Contents("c:\\work\\a.~tx"), "old a");
    EXPECT_EQ(Contents("c:\\work\\b.~tx"), "old b");
    EXPECT_EQ(Contents("c:\\work\\b.txt"), "new b");
}

// Names that differ only in their last character share one backup name. The second backup
// must not replace the first one, made moments before in the same pair, and the second file
// is not overwritten without the backup the user asked for: it is named and left as it is.
TEST_F(PairRun, ABackupNameTakenInThisPairIsNotReplaced) {
    program.options.CreateBackup = 1;
    AllowStatusDialogs();
    windows.WriteFile("a:\\work\\chapter1", "new 1", Newer());
    windows.WriteFile("c:\\work\\chapter1", "old 1", Older());
    windows.WriteFile("a:\\work\\chapter2", "new 2", Newer());
    windows.WriteFile("c:\\work\\chapter2", "old 2", Older());
    ui.ExpectMessage("Error", "Cannot Back Up File c:\\work\\chapter2.  The File Is Left As It Is.",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\chapt~er"), "old 1");
    EXPECT_EQ(Contents("c:\\work\\chapter1"), "new 1");
    EXPECT_EQ(Contents("c:\\work\\chapter2"), "old 2");
    EXPECT_EQ(Contents("a:\\work\\chapter2"), "new 2");
}

// With Add both ways and backups, from the second run on each side has a backup of the same
// name. The backup made in this pair is never overwritten by the other side's backup file:
// each side keeps its own.
TEST_F(PairRun, AFreshBackupIsNotOverwrittenByTheOtherSidesBackup) {
    program.options.CreateBackup = 1;
    AllowStatusDialogs();
    SetMode(SynqMode::AddBothWays);
    windows.WriteFile("a:\\work\\report.doc", "version 1", Older());
    windows.WriteFile("c:\\work\\report.doc", "version 0", Older() - 60);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\report.doc"), "version 1");
    EXPECT_EQ(Contents("c:\\work\\report.~do"), "version 0");
    EXPECT_FALSE(windows.Exists("a:\\work\\report.~do"));

    // Dir2's copy is edited; the next run backs up Dir1's file and brings the edit over.
    windows.WriteFile("c:\\work\\report.doc", "version 2", Newer());
    RunPairNow();
    EXPECT_EQ(Contents("a:\\work\\report.doc"), "version 2");
    EXPECT_EQ(Contents("a:\\work\\report.~do"), "version 1");
    EXPECT_EQ(Contents("c:\\work\\report.~do"), "version 0");

    // Dir1's copy is edited: Dir2's file is backed up again, and Dir1's own backup, unmatched
    // or older, never lands on the backup just made.
    windows.WriteFile("a:\\work\\report.doc", "version 3", Newer() + 60);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\report.doc"), "version 3");
    EXPECT_EQ(Contents("c:\\work\\report.~do"), "version 2");
    EXPECT_EQ(Contents("a:\\work\\report.~do"), "version 1");
}

class UnattendedStatus : public ::testing::Test, public EngineScenario {};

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

} // namespace

namespace {

// The status dialog shows each file and its counterpart with their descriptions before the
// copy; the copy carries its source's stamp.
TEST_F(UnattendedStatus, ShowsEachFileBeforeItIsCopied) {
    windows.WriteFile("a:\\work\\a.txt", "new a", Newer());
    windows.WriteFile("c:\\work\\a.txt", "old a!", Older());
    windows.WriteFile("a:\\work\\n.txt", "new n", Older());
    SetMode(SynqMode::Add1To2);
    const DescriptionFormat intl;
    const std::string describedNewA = FormatDescription(PackedFromHostTime(Newer()), 5, intl);
    const std::string describedOldA = FormatDescription(PackedFromHostTime(Older()), 6, intl);
    const std::string describedN = FormatDescription(PackedFromHostTime(Older()), 5, intl);
    std::vector<std::vector<std::string>> shown;
    ui.ExpectModeless("DIALOG_TRANSFERSTATUS", {}, [this, &shown](DialogDriver& dialog, int id) {
        if (id != StatusTargetInfo)
            return;
        shown.push_back({dialog.Text(StatusSource), dialog.Text(StatusSourceInfo),
                         dialog.Text(StatusTarget), dialog.Text(StatusTargetInfo),
                         Contents(dialog.Text(StatusTarget))});
    });
    RunPairNow();
    EXPECT_EQ(shown,
              (std::vector<std::vector<std::string>>{
                  {"a:\\work\\a.txt", describedNewA, "c:\\work\\a.txt", describedOldA, "old a!"},
                  {"a:\\work\\n.txt", describedN, "c:\\work\\n.txt", describedN, "<none>"}}));
    EXPECT_EQ(windows.Mtime("c:\\work\\a.txt"), Newer());
    EXPECT_EQ(windows.Mtime("c:\\work\\n.txt"), Older());
    EXPECT_FALSE(StatusOpen(program));
}

// A source rewritten after the tables were loaded is shown as it is when it is copied, not as
// it was listed, and that is what is copied.
TEST_F(UnattendedStatus, DescribesAFileChangedSinceItWasListedAsItIsCopied) {
    windows.WriteFile("a:\\work\\a.txt", "new a", Newer());
    windows.WriteFile("c:\\work\\a.txt", "old a!", Older());
    const std::string rewritten = "rewritten after the listing";
    const DescriptionFormat intl;
    std::vector<std::string> shown;
    ui.ExpectModeless(
        "DIALOG_TRANSFERSTATUS",
        [&](DialogDriver&) { windows.WriteFile("a:\\work\\a.txt", rewritten, Newer()); },
        [&shown](DialogDriver& dialog, int id) {
            if (id == StatusTargetInfo)
                shown = {dialog.Text(StatusSourceInfo), dialog.Text(StatusTargetInfo)};
        });
    RunPairNow();
    EXPECT_EQ(shown, (std::vector<std::string>{
                         FormatDescription(PackedFromHostTime(Newer()),
                                           static_cast<std::int64_t>(rewritten.size()), intl),
                         FormatDescription(PackedFromHostTime(Older()), 6, intl)}));
    EXPECT_EQ(Contents("c:\\work\\a.txt"), rewritten);
}

// The next files may be copied while one is shown; a file rewritten meanwhile, even with its old
// size and stamp, is copied as it is at its own turn.
TEST_F(UnattendedStatus, CopiesALaterFileAsItIsAtItsTurn) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        windows.WriteFile(std::string("a:\\work\\") + name, "new contents", Newer());
        windows.WriteFile(std::string("c:\\work\\") + name, "old contents", Older());
    }
    // Only files left alone for a moment are copied ahead.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    bool rewritten = false;
    ui.ExpectModeless(
        "DIALOG_TRANSFERSTATUS", [](DialogDriver&) {},
        [&](DialogDriver&, int id) {
            if (id != StatusTargetInfo || rewritten)
                return;
            rewritten = true;
            for (const char* name : {"b.txt", "c.txt"})
                windows.WriteFile(std::string("a:\\work\\") + name, "NEW CONTENTS", Newer());
        });
    RunPairNow();
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "new contents");
    EXPECT_EQ(Contents("c:\\work\\b.txt"), "NEW CONTENTS");
    EXPECT_EQ(Contents("c:\\work\\c.txt"), "NEW CONTENTS");
}

// Identical directories: in debug mode every step says what it found, then that nothing needs
// doing; nothing else is shown.
TEST_F(PairRun, IdenticalDirectoriesInDebugMode) {
    windows.WriteFile("a:\\work\\f.txt", "same", Older());
    program.pair.Dir2Path = "a:\\work";
    program.flags.DebugMode = 1;
    const UINT info = MB_OK | MB_ICONINFORMATION;
    for (const auto& [caption, text] : std::vector<std::pair<std::string, std::string>>{
             {"Debug Info", "No OPTIONS.SYQ File"},
             {"NumExtensions", "  0"},
             {"Debug Info", "LoadFileArrays Starting"},
             {"Number Of Files In Dir 1", "   1"},
             {"Debug Info", "FileDates and FileSizes Loaded"},
             {"Number Of Files In Dir 2", "   1"},
             {"Debug Info", "FileDates and FileSizes Loaded"},
             {"Debug Info", "LoadFileArrays Completed"},
             {"NumberOfFiles1", "  1"},
             {"NumberOfFiles2", "  1"},
             {"Debug Info", "GenerateFileIndices Completed"},
             {"CreateBackup1", " 3"},
             {"CreateBackup2", " 3"},
             {"Synq Status",
              "Under current option set, no files need updating between a:\\work and a:\\work"}}) {
        ui.ExpectMessage(caption, text, info, IDOK);
    }
    RunPairNow();
    EXPECT_EQ(program.run.AbortPair, 1);
    EXPECT_EQ(Contents("a:\\work\\f.txt"), "same");
}

// EXCLUDE.SYQ in Dir1 skips the pair without a word, yet a missing Dir2 is still offered.
TEST_F(PairRun, ExcludedDirectoryIsSkippedButDir2IsStillVerified) {
    windows.WriteFile("a:\\work\\EXCLUDE.SYQ", "", Older());
    windows.WriteFile("a:\\work\\f.txt", "one", Older());
    program.pair.Dir2Path = "c:\\other";
    program.options.CreateBackup = 1;
    SetMode(SynqMode::Add1To2);
    ui.ExpectMessage("Directory Path Invalid",
                     "The Directory Path c:\\other Does Not Exist.  Do You Wish To Create This "
                     "Directory?",
                     MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
    RunPairNow();
    EXPECT_TRUE(windows.Exists("c:\\other"));
    EXPECT_FALSE(windows.Exists("c:\\other\\f.txt"));
    EXPECT_EQ(program.run.AbortPair, 1);
}

struct WarningRow {
    const char* name;
    std::int64_t newerSize;
    std::int64_t olderSize;
    bool dir2Newer;
    bool warns;
};

class SizeWarning : public ::testing::TestWithParam<WarningRow>, public EngineScenario {
protected:
    SizeWarning() { AllowStatusDialogs(); }
};

// More than ten times smaller warns; the answer No copies all the same.
TEST_P(SizeWarning, FiresOnlyBeyondAFactorOfTen) {
    const WarningRow& row = GetParam();
    const std::string newer(static_cast<std::size_t>(row.newerSize), 'n');
    const std::string older(static_cast<std::size_t>(row.olderSize), 'o');
    const char* newerPath = row.dir2Newer ? "c:\\work\\f.txt" : "a:\\work\\f.txt";
    const char* olderPath = row.dir2Newer ? "a:\\work\\f.txt" : "c:\\work\\f.txt";
    windows.WriteFile(newerPath, newer, Newer());
    windows.WriteFile(olderPath, older, Older());
    if (row.warns) {
        ui.ExpectMessage("Warning",
                         "The New Version Of The File f.txt Is More Than A Factor Of 10 Smaller "
                         "Than The Old Version Of The File.  Do You Wish To ByPass This File "
                         "Pair?",
                         MB_YESNO | MB_ICONEXCLAMATION, IDNO);
    }
    RunPairNow();
    EXPECT_EQ(Contents(olderPath), newer);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, SizeWarning,
    ::testing::Values(WarningRow{"ExactlyTenTimes", 100, 1000, false, false},
                      WarningRow{"OneByteMore", 100, 1001, false, true},
                      WarningRow{"EmptyNewer", 0, 1, false, true},
                      WarningRow{"Dir2NewerOneByteMore", 100, 1001, true, true},
                      WarningRow{"Dir2NewerExactlyTenTimes", 100, 1000, true, false}),
    [](const ::testing::TestParamInfo<WarningRow>& info) { return info.param.name; });

TEST(SizeWarningTest, CannotOverflow) {
    EXPECT_TRUE(MuchSmaller(0, 1));
    EXPECT_FALSE(MuchSmaller(100, 1000));
    EXPECT_TRUE(MuchSmaller(100, 1001));
    EXPECT_FALSE(MuchSmaller(INT64_MAX / 10 + 1, INT64_MAX));
    EXPECT_TRUE(MuchSmaller(INT64_MAX / 10 - 1, INT64_MAX));
    EXPECT_FALSE(MuchSmaller(INT64_MAX, 0));
}

} // namespace

namespace {

class VanishedSource : public ::testing::TestWithParam<int>, public EngineScenario {};

// A source gone between loading and copying is reported; OK goes on with the next file,
// Cancel ends the pair but not the run. The old target stays as it was.
TEST_P(VanishedSource, IsReportedAndTheAnswerDecidesThePair) {
    const int answer = GetParam();
    ArrangeTwoUpdates();
    const std::string vanishing = windows.Host("a:\\work\\a.txt");
    // The status opens after the tables are loaded and before the first file is opened.
    ui.ExpectModeless("DIALOG_TRANSFERSTATUS",
                      [vanishing](DialogDriver&) { std::filesystem::remove(vanishing); });
    ui.ExpectMessage("Error",
                     "Cannot Open a:\\work\\a.txt For Reading.  Press OK To Continue With The "
                     "Rest Of The Files In This Directory Or Press Cancel To Terminate This "
                     "Synq.",
                     MB_OKCANCEL | MB_ICONEXCLAMATION, answer);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "old a");
    EXPECT_EQ(Contents("c:\\work\\b.txt"), answer == IDOK ? "new b" : "old b");
    EXPECT_EQ(program.run.AbortPair, answer == IDOK ? 0 : 1);
    EXPECT_EQ(program.run.CancelRun, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, VanishedSource, ::testing::Values(IDOK, IDCANCEL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == IDOK ? "Ok" : "Cancel";
                         });

} // namespace

namespace {

class BadNames : public ::testing::Test, public EngineScenario {};

// Names the DOS view cannot show take part in nothing; the pair names them in one message,
// and the rest of the pair goes ahead.
TEST_F(BadNames, NamesTheDosViewCannotShowAreLeftAloneAndNamed) {
    windows.WriteFile("a:\\work\\good.txt", "good", Older());
    windows.WriteFile(windows.Host("a:\\work") + "/back\\slash.txt", "hidden", Older());
    windows.WriteFile(windows.Host("a:\\work") + "/meeting 10:30.txt", "hidden", Older());
    windows.WriteFile(windows.Host("a:\\work") + "/tab\tname.txt", "hidden", Older());
    ASSERT_EQ(mkfifo((windows.Host("c:\\work") + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("nowhere", (windows.Host("c:\\work") + "/gone.txt").c_str()), 0);
    SetMode(SynqMode::Add1To2);
    AllowStatusDialogs();
    ui.ExpectMessage("Entries Left Out",
                     "These Entries Take No Part In The Synq Of a:\\work And c:\\work:\n"
                     "a:\\work\\back\\slash.txt - Its Name Holds A Colon, A Backslash Or A "
                     "Control Character\n"
                     "a:\\work\\meeting 10:30.txt - Its Name Holds A Colon, A Backslash Or A "
                     "Control Character\n"
                     "a:\\work\\tab?name.txt - Its Name Holds A Colon, A Backslash Or A Control "
                     "Character\n"
                     "c:\\work\\gone.txt - A Link Leading Nowhere\n"
                     "c:\\work\\pipe - Not A File Or Folder (A FIFO, Socket Or Device)",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\good.txt"), "good");
    std::vector<std::string> copied;
    for (const auto& entry : std::filesystem::directory_iterator(windows.Host("c:\\work"))) {
        copied.push_back(entry.path().filename().string());
    }
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"gone.txt", "good.txt", "pipe"}));
}

} // namespace

namespace {

// Of two names in one folder that differ only in case, the DOS view shows the first in byte
// order; a copy onto the pair matched with it reaches that file, not the other one, which an
// exact spelling would name.
TEST_F(BadNames, ACopyReachesTheFileItWasMatchedWith) {
    windows.WriteFile("a:\\work\\a.txt", "new", Newer());
    windows.WriteFile(windows.Host("c:\\work") + "/A.txt", "old upper", Older());
    windows.WriteFile(windows.Host("c:\\work") + "/a.txt", "lower, not shown", Newer());
    AllowStatusDialogs();
    ui.ExpectMessage("Entries Left Out",
                     "These Entries Take No Part In The Synq Of a:\\work And c:\\work:\n"
                     "c:\\work\\a.txt - Another Name Differs From It Only In Case",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(windows.ReadFile(windows.Host("c:\\work") + "/A.txt"), "new");
    EXPECT_EQ(windows.ReadFile(windows.Host("c:\\work") + "/a.txt"), "lower, not shown");
}

// "?" and "*" are wildcards of the directory search, yet may stand in a host file name; such a
// name still names only its own file, in the copy and in the descriptions.
TEST_F(BadNames, WildcardCharactersInANameNameOnlyThatFile) {
    windows.WriteFile("a:\\work\\x1.txt", "new one", Newer());
    windows.WriteFile("c:\\work\\x1.txt", "old one", Older());
    windows.WriteFile("a:\\work\\x?.txt", "new question", Newer());
    windows.WriteFile("c:\\work\\x?.txt", "old question", Older());
    const DescriptionFormat intl;
    std::vector<std::string> described;
    ui.ExpectModeless("DIALOG_TRANSFERSTATUS", {}, [&described](DialogDriver& dialog, int id) {
        if (id == StatusTargetInfo && dialog.Text(StatusSource) == "a:\\work\\x?.txt") {
            described = {dialog.Text(StatusSourceInfo), dialog.Text(StatusTargetInfo)};
        }
    });
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\x1.txt"), "new one");
    EXPECT_EQ(Contents("c:\\work\\x?.txt"), "new question");
    EXPECT_EQ(described,
              (std::vector<std::string>{FormatDescription(PackedFromHostTime(Newer()), 12, intl),
                                        FormatDescription(PackedFromHostTime(Older()), 12, intl)}));
}

} // namespace

namespace {

// A folder into which another program writes a file between the counting and the loading
// pass of the table: the second listing of \work finds one entry more than the first.
class GrowingVolume : public HostVolume {
public:
    GrowingVolume(std::string root, std::function<void()> grow)
        : HostVolume(std::move(root)), grow_(std::move(grow)) {}
    int List(std::string_view folder, std::vector<VolumeEntry>& entries) override {
        if (folder == "\\work" && ++listings_ == 2)
            grow_();
        return HostVolume::List(folder, entries);
    }

private:
    std::function<void()> grow_;
    int listings_ = 0;
};

class LoadingRace : public ::testing::Test, public EngineScenario {
protected:
    LoadingRace() { AllowStatusDialogs(); }
};

// A file that comes between the two passes takes its place in directory order; the file it
// pushes out of the table must not pass for missing, or the older copy on the other side would
// be copied over it.
TEST_F(LoadingRace, AFileThatComesBetweenThePassesPushesNoFileOutOfTheTable) {
    const std::string root = windows.MapDrive('e');
    MountVolume('e', std::make_shared<GrowingVolume>(
                         root, [this] { windows.WriteFile("e:\\work\\a.txt", "a", Older()); }));
    windows.WriteFile("e:\\work\\z.txt", "new z", Newer());
    windows.WriteFile("c:\\work\\z.txt", "old z", Older());
    program.pair.Dir1Path = "e:\\work";
    SetMode(SynqMode::AddBothWays);
    RunPairNow();
    EXPECT_EQ(Contents("e:\\work\\z.txt"), "new z");
    EXPECT_EQ(Contents("c:\\work\\z.txt"), "new z");
}

// The limit holds for the loading pass too: 300 files counted and one more by the time they
// are loaded is more than a table takes, and nothing of the pair is done.
TEST_F(LoadingRace, TheLimitHoldsForFilesThatComeBetweenThePasses) {
    const std::string root = windows.MapDrive('e');
    MountVolume('e', std::make_shared<GrowingVolume>(
                         root, [this] { windows.WriteFile("e:\\work\\new.txt", "n", Older()); }));
    for (int i = 0; i < 300; ++i)
        windows.WriteFile("e:\\work\\f" + std::to_string(i) + ".txt", "x", Older());
    program.pair.Dir1Path = "e:\\work";
    SetMode(SynqMode::Add1To2);
    ui.ExpectMessage("Capacity Exceeded",
                     "SynqR Cannot Handle More Than 300 Files in Any Directory",
                     MB_OK | MB_ICONSTOP, IDOK);
    RunPairNow();
    EXPECT_EQ(program.run.AbortPair, 1);
    EXPECT_FALSE(windows.Exists("c:\\work\\f0.txt"));
}

} // namespace

namespace {

class LongPaths : public ::testing::Test, public EngineScenario {};

// Directories of 243 characters: a 32-character name makes a path longer than a path may be,
// so that file is refused before anything is done with it and named in the pair's message;
// a shorter name beside it is offered with its whole path and copied.
TEST_F(LongPaths, AreRefusedUpFrontNeverCut) {
    const std::string tail = "\\" + std::string(100, 'x') + "\\" + std::string(139, 'y');
    program.pair.Dir1Path = "a:" + tail;
    program.pair.Dir2Path = "c:" + tail;
    ASSERT_EQ(program.pair.Dir1Path.size(), 243u);
    const std::string longName = std::string(28, 'n') + ".txt";
    windows.WriteFile(program.pair.Dir1Path + "\\" + longName, "new long", Newer());
    windows.WriteFile(program.pair.Dir2Path + "\\" + longName, "old long", Older());
    windows.WriteFile(program.pair.Dir1Path + "\\short.txt", "new short", Newer());
    windows.WriteFile(program.pair.Dir2Path + "\\short.txt", "old short", Older());
    program.options.ConfirmEveryFile = 1;
    ui.ExpectMessage("Entries Left Out",
                     "These Entries Take No Part In The Synq Of " + program.pair.Dir1Path +
                         " And " + program.pair.Dir2Path + ":\n" + program.pair.Dir1Path + "\\" +
                         longName + " - Its Path Would Be Longer Than 259 Characters\n" +
                         program.pair.Dir2Path + "\\" + longName +
                         " - Its Path Would Be Longer Than 259 Characters",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    ui.ExpectDialog("DIALOG_TRANSFERCONF",
                    PressWithTexts(ConfirmOk, program.pair.Dir1Path + "\\short.txt",
                                   program.pair.Dir2Path + "\\short.txt"));
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(Contents(program.pair.Dir2Path + "\\short.txt"), "new short");
    EXPECT_EQ(windows.ReadFile(windows.Host(program.pair.Dir2Path) + "/" + longName), "old long");
}

} // namespace

namespace {

class StagingRoom : public ::testing::Test, public EngineScenario {
protected:
    StagingRoom() { AllowStatusDialogs(); }
};

// A same-size update stages the whole new file beside the old one, and the copies of one
// group stay staged together until the group is flushed and put in place. With room for the
// plan's growth (none) but not for that, the one question comes before anything is written,
// instead of a failed copy for every file.
TEST_F(StagingRoom, TooLittleRoomForStagingIsAskedUpFront) {
    windows.WriteFile("a:\\work\\a.txt", std::string(1000, 'n'), Newer());
    windows.WriteFile("c:\\work\\a.txt", std::string(1000, 'o'), Older());
    windows.WriteFile("a:\\work\\b.txt", std::string(400, 'n'), Newer());
    windows.WriteFile("c:\\work\\b.txt", std::string(400, 'o'), Older());
    // Room for the largest file alone is not enough: both are staged at once.
    windows.SetFreeSpace('c', 1021);
    ui.ExpectMessage("Insufficient Disk Space", kSpaceOnC, MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(program.pair.Need2, 1400);
    EXPECT_EQ(Contents("c:\\work\\a.txt"), std::string(1000, 'o'));
    EXPECT_EQ(Contents("c:\\work\\b.txt"), std::string(400, 'o'));

    // Room for the group staged at once is enough.
    windows.SetFreeSpace('c', 1429);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\a.txt"), std::string(1000, 'n'));
    EXPECT_EQ(Contents("c:\\work\\b.txt"), std::string(400, 'n'));
}

// A group holds at most 64 files, and takes files while it holds fewer than 64 MiB; while one
// is staged, the files the one before it replaced may still take their room: the peak a drive
// must have room for, whichever files come together.
TEST(GroupStagingPeak, IsTheLargestGroupThatCanForm) {
    constexpr std::int64_t MiB = std::int64_t(1) << 20;
    struct Case {
        const char* name;
        std::vector<std::int64_t> sizes;
        std::int64_t peak;
    };
    const std::vector<std::int64_t> sixtyFour(64, 1000);
    std::vector<std::int64_t> twoHundred(200, 1000);
    twoHundred[7] = 5000;
    const Case cases[] = {
        {"none", {}, 0},
        {"one file", {700}, 700},
        {"a few files, all of them", {300, 100, 200}, 600},
        {"a full group, one group", sixtyFour, 64 * 1000},
        {"more than a group's count: two groups of the largest", twoHundred, 127 * 1000 + 5000},
        {"large files, each group within the limit and the largest beyond it",
         {40 * MiB, 30 * MiB, 50 * MiB, 45 * MiB, 60 * MiB, 35 * MiB},
         2 * (64 * MiB + 60 * MiB)},
        {"large files, all of them where that is less", {40 * MiB, 30 * MiB, 50 * MiB}, 120 * MiB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupStagingPeak(c.sizes), c.peak) << c.name;
}

} // namespace

namespace {

class LeftOutUnattended : public ::testing::Test, public EngineScenario {};

// Under /A the entries left out are lines of the run's output, not a box that would wait.
TEST_F(LeftOutUnattended, GoToTheRunsOutput) {
    windows.WriteFile(windows.Host("a:\\work") + "/meeting 10:30.txt", "hidden", Older());
    program.flags.AutoStartSwitch = 1;
    ::testing::internal::CaptureStdout();
    RunPairNow();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("These Entries Take No Part In The Synq Of a:\\work And c:\\work:\n"
                          "  a:\\work\\meeting 10:30.txt - Its Name Holds A Colon, A Backslash "
                          "Or A Control Character\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(ui.Remaining(), 0);
}

} // namespace

namespace {

class BackupAttributes : public ::testing::Test, public EngineScenario {
protected:
    BackupAttributes() { AllowStatusDialogs(); }
};

// Under /O a read-only target is cleared to be replaced; its backup, a second name of the old
// file, keeps the read-only attribute the file had.
TEST_F(BackupAttributes, AReplacedReadOnlyTargetsBackupStaysReadOnly) {
    program.options.CreateBackup = 1;
    program.options.OverwriteReadOnly = 1;
    program.flags.OverwriteSwitch = 1;
    program.options.ReadOnlyFilter = 2; // read-only files take part
    windows.WriteFile("a:\\work\\a.txt", "new a", Newer());
    windows.WriteFile("c:\\work\\a.txt", "old a", Older());
    ASSERT_EQ(SetFAttr("c:\\work\\a.txt", faReadOnly | faArchive), 0);
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "new a");
    EXPECT_EQ(Contents("c:\\work\\a.~tx"), "old a");
    WORD backup = 0;
    ASSERT_EQ(GetFAttr("c:\\work\\a.~tx", backup), 0);
    EXPECT_EQ(backup & faReadOnly, faReadOnly);
    WORD target = 0;
    ASSERT_EQ(GetFAttr("c:\\work\\a.txt", target), 0);
    EXPECT_EQ(target & faReadOnly, 0);
}

} // namespace
