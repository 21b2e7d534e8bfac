// The Synq command over its selection modes: the subdirectory walk and the batch loop.
#include "engine/batch_run.h"
#include "engine/synq_run.h"
#include "fileops/win32_functions.h"
#include "platform/ascii_case.h"
#include "platform/dos/attributes.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "shell/messages.h"
#include "shell/run_dialogs.h"
#include "tests/engine/engine_scenario.h"
#include "tests/support/sentinel_tree.h"
#include "tests/support/win95_volume.h"

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

struct SplitRow {
    const char* name;
    std::string entry;
    std::string dir1;
    std::string dir2;
};

class DirPairSplit : public ::testing::TestWithParam<SplitRow> {};

TEST_P(DirPairSplit, SplitsAtTheFirstBangElseTheFirstSpace) {
    const DirPairTexts texts = SplitDirPair(GetParam().entry);
    EXPECT_EQ(texts.Dir1Text, GetParam().dir1);
    EXPECT_EQ(texts.Dir2Text, GetParam().dir2);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DirPairSplit,
    ::testing::Values(SplitRow{"Bang", "c:\\work!a:\\work", "c:\\work", "a:\\work"},
                      SplitRow{"Space", "c:\\work a:\\work", "c:\\work", "a:\\work"},
                      SplitRow{"BangBeforeSpace", "c:\\my work!a:\\my work", "c:\\my work",
                               "a:\\my work"},
                      SplitRow{"NoSeparator", "c:\\work", "", "c:\\work"}),
    [](const ::testing::TestParamInfo<SplitRow>& info) { return info.param.name; });

// A stand-in for the main window: the two edit fields and the DirPair list.
class SynqRun : public ::testing::Test, public EngineScenario {
protected:
    SynqRun() {
        DialogTemplate main;
        main.name = "TEST_MAIN_WINDOW";
        main.caption = "DirSynqR";
        main.controls.push_back({105, ControlKind::ListBox, "LISTBOX", "", {}, CF_NONE, 0, 0});
        main.controls.push_back({108, ControlKind::Edit, "EDIT", "", {}, CF_NONE, 0, 0});
        main.controls.push_back({109, ControlKind::Edit, "EDIT", "", {}, CF_NONE, 0, 0});
        RegisterDialogTemplate(main);
        ui.AllowModeless("TEST_MAIN_WINDOW");
        program.mainWindow =
            CreateDialog(nullptr, "TEST_MAIN_WINDOW", [this](HWND, UINT message, WPARAM, LPARAM) {
                if (message == WM_CLOSE)
                    ++closeRequests;
                return FALSE;
            });
        AllowStatusDialogs();
        program.options.ConfirmEveryFile = 1;
        program.options.CreateNewDir = 1;
        SetMode(SynqMode::Add1To2);
    }
    ~SynqRun() override { DestroyWindow(program.mainWindow); }

    void Type(const std::string& dir1, const std::string& dir2) {
        SetDlgItemText(program.mainWindow, 108, dir1);
        SetDlgItemText(program.mainWindow, 109, dir2);
    }

    void UseWalk(bool subOnly) {
        program.options.SelectSeparate = 0;
        program.options.UseDir1And = subOnly ? 0 : 1;
        program.options.UseSubOnly = subOnly ? 1 : 0;
    }

    // Every confirmation is answered OK; the order of the files offered is kept.
    void ExpectOffers(int count) {
        for (int i = 0; i < count; ++i) {
            ui.ExpectDialog("DIALOG_TRANSFERCONF", [this](DialogDriver& dialog) {
                offered.push_back(dialog.Text(161));
                dialog.Press(ConfirmOk);
            });
        }
    }

    void ExpectDone() { ui.ExpectDialog("DIALOG_DONE", Press(1)); }

    std::vector<std::string> offered;
    int closeRequests = 0;
};

TEST_F(SynqRun, WalkGoesLevelByLevelAndCreatesFoldersInTheirSpelling) {
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    windows.WriteFile("a:\\work\\Beta\\f.txt", "beta", Older());
    windows.WriteFile("a:\\work\\alpha\\deep\\f.txt", "deep", Older());
    windows.WriteFile("a:\\work\\alpha\\f.txt", "alpha", Older());
    windows.WriteFile("a:\\work\\.hidden\\f.txt", "hidden", Older());
    windows.WriteFile("a:\\work\\locked\\f.txt", "locked", Older());
    windows.WriteFile("a:\\work\\archived\\f.txt", "archived", Older());
    windows.WriteFile("a:\\work\\system\\f.txt", "system", Older());
    windows.WriteFile("a:\\work\\shown\\f.txt", "shown", Older());
    ASSERT_EQ(SetFAttr("a:\\work\\locked", faReadOnly), 0);
    ASSERT_EQ(SetFAttr("a:\\work\\archived", faArchive), 0);
    ASSERT_EQ(SetFAttr("a:\\work\\system", faSysFile), 0);
    ASSERT_EQ(SetFAttr("a:\\work\\shown", faHidden), 0);
    UseWalk(false);
    Type("a:\\work", "c:\\work");
    ExpectOffers(4);
    ExpectDone();
    RunSynqNow();
    // Byte order puts "Beta" before "alpha".
    EXPECT_EQ(offered,
              (std::vector<std::string>{"a:\\work\\f.txt", "a:\\work\\beta\\f.txt",
                                        "a:\\work\\alpha\\f.txt", "a:\\work\\alpha\\deep\\f.txt"}));
    EXPECT_TRUE(windows.Exists("c:\\work\\Beta\\f.txt"));
    EXPECT_FALSE(windows.Exists("c:\\work\\.hidden"));
    EXPECT_FALSE(windows.Exists("c:\\work\\locked"));
    EXPECT_FALSE(windows.Exists("c:\\work\\archived"));
    EXPECT_FALSE(windows.Exists("c:\\work\\system"));
    EXPECT_FALSE(windows.Exists("c:\\work\\shown"));
}

// Next Directory leaves the rest of a pair and goes on; Cancel Synq ends the walk.
TEST_F(SynqRun, WalkGoesOnAfterNextDirectoryAndEndsAtCancelSynq) {
    windows.WriteFile("a:\\work\\f.txt", "top f", Older());
    windows.WriteFile("a:\\work\\g.txt", "top g", Older());
    windows.WriteFile("a:\\work\\one\\f.txt", "one", Older());
    windows.WriteFile("a:\\work\\two\\f.txt", "two", Older());
    UseWalk(false);
    Type("a:\\work", "c:\\work");
    ui.ExpectDialog("DIALOG_TRANSFERCONF",
                    PressWithTexts(ConfirmNextDirectory, "a:\\work\\f.txt", "c:\\work\\f.txt"));
    ui.ExpectDialog("DIALOG_TRANSFERCONF",
                    PressWithTexts(ConfirmCancel, "a:\\work\\one\\f.txt", "c:\\work\\one\\f.txt"));
    ExpectDone();
    RunSynqNow();
    EXPECT_FALSE(windows.Exists("c:\\work\\f.txt"));
    EXPECT_FALSE(windows.Exists("c:\\work\\g.txt"));
    EXPECT_FALSE(windows.Exists("c:\\work\\one\\f.txt"));
    EXPECT_FALSE(windows.Exists("c:\\work\\two"));
    EXPECT_EQ(program.run.CancelRun, 1);
}

// Under AutoStart the main window is asked to close instead of the Done dialog.
TEST_F(SynqRun, AutoStartClosesTheMainWindowInsteadOfDone) {
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    program.flags.AutoStart = 1;
    program.options.ConfirmEveryFile = 0;
    Type("a:\\work", "c:\\work");
    RunSynqNow();
    PumpMessages(program);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(Contents("c:\\work\\f.txt"), "top");
}

// A folder made for Dir1's structure on Dir2's drive.
struct SpellingRow {
    const char* name;
    std::string folder;    // Dir1's folder as spelled on disk, below a:\work
    std::string neighbour; // another folder beside it, or ""
    std::string typed;     // the path typed, below \work on both drives
};

class FolderSpelling : public SynqRun, public ::testing::WithParamInterface<SpellingRow> {};

// The question names the lower-case path; the folder made takes Dir1's spelling. A name
// holding a wildcard of the directory search is spelled as itself, not as the first folder
// the name matches as a pattern.
TEST_P(FolderSpelling, FolderMadeForDir1StructureTakesDir1Spelling) {
    const SpellingRow& row = GetParam();
    if (!row.neighbour.empty())
        windows.MakeDir(windows.Host("a:\\work") + "/" + row.neighbour);
    windows.WriteFile(windows.Host("a:\\work") + "/" + row.folder + "/f.txt", "report", Older());
    program.options.SelectSeparate = 0;
    program.options.UseDir1 = 1;
    program.options.CreateNewDir = 0;
    Type("a:\\WORK\\" + row.typed, "c:\\WORK\\" + row.typed);
    const std::string lower = AsciiLower(row.typed);
    ui.ExpectMessage("Directory Path Invalid",
                     "The Directory Path c:\\work\\" + lower +
                         " Does Not Exist.  Do You Wish To Create This Directory?",
                     MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
    ExpectOffers(1);
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(windows.ReadFile(windows.Host("c:\\work") + "/" + row.folder + "/f.txt"), "report");
    EXPECT_EQ(offered, (std::vector<std::string>{"a:\\work\\" + lower + "\\f.txt"}));
    if (!row.neighbour.empty()) {
        EXPECT_FALSE(windows.Exists(windows.Host("c:\\work") + "/" + row.neighbour));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, FolderSpelling,
                         ::testing::Values(SpellingRow{"Case", "Reports", "", "reports"},
                                           SpellingRow{"Wildcard", "Q?", "Q1", "q?"}),
                         [](const ::testing::TestParamInfo<SpellingRow>& info) {
                             return info.param.name;
                         });

// A relative path names a folder below the current directory of its drive, as in DOS; its
// counterpart on Dir2's drive is that folder's full path there, not the typed text with its
// first letter replaced, and a relative Dir 2 text gives its drive, not its first letter.
struct RelativeRow {
    const char* name;
    const char* current; // the current directory made before the run
    const char* dir1;
    const char* dir2;
};

class RelativePaths : public SynqRun, public ::testing::WithParamInterface<RelativeRow> {};

TEST_P(RelativePaths, AreTakenInFull) {
    const RelativeRow& row = GetParam();
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    windows.WriteFile("a:\\work\\sub\\g.txt", "sub", Older());
    ASSERT_EQ(ChDir(row.current), 0);
    UseWalk(false);
    Type(row.dir1, row.dir2);
    ExpectOffers(2);
    ExpectDone();
    RunSynqNow();
    ResetCurrentDirectories();
    EXPECT_EQ(offered, (std::vector<std::string>{"a:\\work\\f.txt", "a:\\work\\sub\\g.txt"}));
    EXPECT_EQ(Contents("c:\\work\\f.txt"), "top");
    EXPECT_EQ(Contents("c:\\work\\sub\\g.txt"), "sub");
    EXPECT_FALSE(windows.Exists("a:\\cork"));
}

INSTANTIATE_TEST_SUITE_P(Texts, RelativePaths,
                         ::testing::Values(RelativeRow{"Dir1", "a:\\", "work", "c:\\work"},
                                           RelativeRow{"Dir2", "c:\\", "a:\\work", "work"}),
                         [](const ::testing::TestParamInfo<RelativeRow>& info) {
                             return info.param.name;
                         });

// Under Dir1's directory structure Dir2 is Dir1's path on Dir2's drive, whatever else the
// Dir 2 field still shows (a path typed into Dir 1 does not change it).
TEST_F(SynqRun, Dir1StructureTakesOnlyTheDriveOfDir2) {
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    program.options.SelectSeparate = 0;
    program.options.UseDir1 = 1;
    Type("a:\\work", "c:\\stale");
    ui.ExpectDialog("DIALOG_TRANSFERCONF",
                    PressWithTexts(ConfirmOk, "a:\\work\\f.txt", "c:\\work\\f.txt"));
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(Contents("c:\\work\\f.txt"), "top");
    EXPECT_FALSE(windows.Exists("c:\\stale"));
}

// Host paths typed into the fields are taken in their DOS form.
TEST_F(SynqRun, TypedHostPathsBecomeDosPaths) {
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    Type(windows.Host("a:\\work"), windows.Host("c:\\work"));
    ExpectOffers(1);
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(offered, (std::vector<std::string>{"a:\\work\\f.txt"}));
    EXPECT_EQ(Contents("c:\\work\\f.txt"), "top");
}

class WalkLimit : public SynqRun, public ::testing::WithParamInterface<int> {};

// Dir1 counts toward the 20 directories of a walk.
TEST_P(WalkLimit, TwentyDirectoriesInAllAtMost) {
    const int subdirs = GetParam();
    for (int i = 0; i < subdirs; ++i)
        windows.MakeDir("a:\\work\\d" + std::to_string(100 + i));
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    UseWalk(false);
    Type("a:\\work", "c:\\work");
    if (subdirs >= 20) {
        ui.ExpectMessage("Capacity Exceeded",
                         "SynqR Cannot Handle More Than 20 SubDirectories Per Synq",
                         MB_OK | MB_ICONSTOP, IDOK);
    } else {
        ExpectOffers(1);
    }
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(windows.Exists("c:\\work\\d118"), subdirs < 20);
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimit, WalkLimit, ::testing::Values(19, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Subdirectories" + std::to_string(info.param);
                         });

// A folder whose path the DOS view cannot hold is refused by name of its side, never cut;
// the other folders of the walk are handled.
TEST_F(SynqRun, WalkRefusesAFolderWhosePathIsTooLong) {
    const std::string longName(255, 'x');
    windows.WriteFile("a:\\work\\" + longName + "\\f.txt", "deep", Older());
    windows.WriteFile("a:\\work\\short\\f.txt", "short", Older());
    UseWalk(true);
    Type("a:\\work", "c:\\work");
    ExpectOffers(1);
    ui.ExpectMessage("Error", "Directory Path 1 is invalid - please respecify",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    ui.ExpectMessage("Error", "Directory Path 2 is invalid - please respecify",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(offered, (std::vector<std::string>{"a:\\work\\short\\f.txt"}));
}

TEST_F(SynqRun, SubdirectoriesOnlyWithoutAnyRunsNoPair) {
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    UseWalk(true);
    Type("a:\\work", "c:\\work");
    ExpectDone();
    RunSynqNow();
    EXPECT_FALSE(windows.Exists("c:\\work\\f.txt"));
}

// Cancel Synq ends one batch entry only; Cancel in the free-space message ends the batch.
TEST_F(SynqRun, BatchGoesOnAfterCancelRunButNotAfterStopBatch) {
    program.options.SelectSeparate = 0;
    program.options.UseBatchFile = 1;
    windows.WriteFile("a:\\one\\f.txt", "one", Older());
    windows.WriteFile("a:\\two\\f.txt", std::string(2000, 't'), Older());
    windows.WriteFile("a:\\three\\f.txt", "three", Older());
    windows.MakeDir("c:\\one");
    windows.MakeDir("c:\\two");
    windows.MakeDir("c:\\three");
    for (const char* entry :
         {"a:\\one!c:\\one", "c:\\alone", "a:\\two c:\\two", "a:\\three!c:\\three"}) {
        SendDlgItemMessage(program.mainWindow, 105, LB_ADDSTRING, 0, std::string_view(entry));
    }
    windows.SetFreeSpace('c', 100);
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmCancel));
    ui.ExpectMessage("Error",
                     "The Directory  Associated With DirPair  2 Does Not Exist.  All Top Level "
                     "Entries In DirPairs Must Be Existing Directories When Using Batch File "
                     "Mode In Combination With Select Each Directory Separately.",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    ui.ExpectMessage("Insufficient Disk Space",
                     "The C Drive Has Insufficient Space For The File Operations Related To The "
                     "A:\\TWO Directory.  This Directory Will Not Be Synqed.  Press OK To "
                     "Continue With Other Directories Or Cancel To End This Synq.",
                     MB_OKCANCEL | MB_ICONEXCLAMATION, IDCANCEL);
    ExpectDone();
    RunSynqNow();
    EXPECT_FALSE(windows.Exists("c:\\one\\f.txt"));
    EXPECT_FALSE(windows.Exists("c:\\three\\f.txt"));
}

// Long names in use: typed long paths are made short before the run.
class LongNameSynq : public SynqRun {
protected:
    LongNameSynq() {
        session.Mount(windows, 'd');
        session.Mount(windows, 'e');
        program.flags.IsWin95 = 1;
        program.options.UseLongFileNames = 1;
        program.bridge.Start();
        BindWin32Functions(program);
    }

    Windows95Session session;
};

TEST_F(LongNameSynq, TypedLongPathsAreMadeShort) {
    windows.WriteFile("d:\\My Documents\\f.txt", "mine", Older());
    windows.MakeDir("e:\\Backup Folder");
    Type("d:\\My Documents", "e:\\Backup Folder");
    ui.ExpectDialog("DIALOG_TRANSFERCONF",
                    PressWithTexts(ConfirmOk, "d:\\mydocu~1\\f.txt", "e:\\backup~1\\f.txt"));
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(Contents("e:\\Backup Folder\\f.txt"), "mine");
}

TEST_F(LongNameSynq, ALongPathThatCannotBeEnteredIsInvalid) {
    windows.MakeDir("e:\\Backup Folder");
    Type("d:\\No Such Folder", "e:\\Backup Folder");
    ui.ExpectMessage("Error", "Directory Path 1 is invalid - please respecify",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    ExpectDone();
    RunSynqNow();
}

struct TypedRow {
    const char* name;
    std::string dir1;
    std::string dir2;
    std::vector<std::string> messages;
};

class TypedPaths : public SynqRun, public ::testing::WithParamInterface<TypedRow> {};

// An empty path would name whatever folder is current, a long one would be cut: both are
// refused, and no pair runs.
TEST_P(TypedPaths, UnusablePathsAreRefused) {
    const TypedRow& row = GetParam();
    windows.WriteFile("a:\\work\\f.txt", "top", Older());
    Type(row.dir1, row.dir2);
    for (const std::string& text : row.messages) {
        ui.ExpectMessage("Error", text, MB_OK | MB_ICONEXCLAMATION, IDOK);
    }
    ExpectDone();
    RunSynqNow();
    EXPECT_FALSE(windows.Exists("c:\\work\\f.txt"));
}

const std::string kInvalid1 = "Directory Path 1 is invalid - please respecify";
const std::string kInvalid2 = "Directory Path 2 is invalid - please respecify";

INSTANTIATE_TEST_SUITE_P(
    Refused, TypedPaths,
    ::testing::Values(
        TypedRow{"Dir1TooLong", "a:\\" + std::string(300, 'x'), "c:\\work", {kInvalid1}},
        TypedRow{"Dir1Empty", "", "c:\\work", {kInvalid1}},
        TypedRow{"BothUnusable", "", "c:\\" + std::string(260, 'y'), {kInvalid1, kInvalid2}}),
    [](const ::testing::TestParamInfo<TypedRow>& info) { return info.param.name; });

} // namespace

namespace {

struct WalkLinkRow {
    const char* name;
    bool subOnly;
    bool backups;
    SynqMode mode;
};

class WalkOverLinks : public SynqRun, public ::testing::WithParamInterface<WalkLinkRow> {};

// a:\work\out leads outside the drive, a:\work\loop back up to a:\work, a:\work\docs to a
// folder elsewhere on the drive. The walk never enters the first, enters the second's folder
// once only, and walks the third as a folder of its own.
TEST_P(WalkOverLinks, NeverLeavesTheDriveAndWalksEachFolderOnce) {
    const WalkLinkRow& row = GetParam();
    SetMode(row.mode);
    program.options.CreateBackup = row.backups ? 1 : 0;
    SentinelTree sentinel;
    const std::string root = windows.Host("a:\\");
    ASSERT_EQ(symlink(sentinel.Root().c_str(), (root + "/work/out").c_str()), 0);
    windows.WriteFile("a:\\work\\sub\\s.txt", "new s", Newer());
    ASSERT_EQ(symlink("..", (root + "/work/sub/loop").c_str()), 0);
    windows.WriteFile("a:\\archive\\docs\\d.txt", "doc", Newer());
    ASSERT_EQ(symlink((root + "/archive/docs").c_str(), (root + "/work/docs").c_str()), 0);
    windows.WriteFile("c:\\work\\sub\\s.txt", "old s", Older());
    // Dir2's files under the name of the link leading out are newer than what it leads to.
    windows.WriteFile("c:\\work\\out\\inner.txt", "dir2 inner", Newer());
    windows.WriteFile("c:\\work\\out\\new.txt", "dir2 new", Newer());
    const std::string before = sentinel.Snapshot();
    UseWalk(row.subOnly);
    Type("a:\\work", "c:\\work");
    if (!row.subOnly) {
        ui.ExpectMessage("Entries Left Out",
                         "These Entries Take No Part In The Synq Of a:\\work And c:\\work:\n"
                         "a:\\work\\out - A Link Leading Outside The Drive",
                         MB_OK | MB_ICONINFORMATION, IDOK);
    }
    ExpectOffers(row.mode == SynqMode::SynqOnly ? 1 : 2);
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(sentinel.Snapshot(), before);
    const std::vector<std::string> expected =
        row.mode == SynqMode::SynqOnly
            ? std::vector<std::string>{"a:\\work\\sub\\s.txt"}
            : std::vector<std::string>{"a:\\work\\docs\\d.txt", "a:\\work\\sub\\s.txt"};
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(windows.ReadFile("c:\\work\\sub\\s.txt"), "new s");
    EXPECT_EQ(windows.ReadFile("c:\\work\\out\\inner.txt"), "dir2 inner");
    EXPECT_FALSE(windows.Exists("c:\\work\\sub\\loop"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WalkOverLinks,
    ::testing::Values(WalkLinkRow{"AllSynqOnly", false, false, SynqMode::SynqOnly},
                      WalkLinkRow{"AllAdd1To2", false, false, SynqMode::Add1To2},
                      WalkLinkRow{"AllAddBothWaysWithBackups", false, true, SynqMode::AddBothWays},
                      WalkLinkRow{"SubOnlyAdd1To2", true, false, SynqMode::Add1To2},
                      WalkLinkRow{"SubOnlySynqOnlyWithBackups", true, true, SynqMode::SynqOnly},
                      WalkLinkRow{"SubOnlyAddBothWays", true, false, SynqMode::AddBothWays}),
    [](const ::testing::TestParamInfo<WalkLinkRow>& info) { return info.param.name; });

} // namespace

namespace {

// A host volume that counts how often it was flushed to its medium.
class CountedFlushVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    int Flush() override {
        ++flushes;
        return HostVolume::Flush();
    }
    int flushes = 0;
};

// Done means on the disk: the drive written to is flushed before the Done dialog shows, the
// one only read is left alone.
TEST_F(SynqRun, TheDriveWrittenIsFlushedBeforeDone) {
    auto dir1 = std::make_shared<CountedFlushVolume>(windows.Host("a:\\"));
    auto dir2 = std::make_shared<CountedFlushVolume>(windows.Host("c:\\"));
    MountVolume('a', dir1);
    MountVolume('c', dir2);
    program.options.ConfirmEveryFile = 0;
    windows.WriteFile("a:\\work\\f.txt", "new", Newer());
    windows.WriteFile("c:\\work\\f.txt", "old", Older());
    Type("a:\\work", "c:\\work");
    ui.ExpectDialog("DIALOG_DONE", [&](DialogDriver& dialog) {
        EXPECT_EQ(dir2->flushes, 1);
        EXPECT_EQ(Contents("c:\\work\\f.txt"), "new");
        dialog.Press(1);
    });
    RunSynqNow();
    EXPECT_EQ(dir1->flushes, 0);
    EXPECT_EQ(dir2->flushes, 1);
}

// An AutoStart run ends without Done: its drive is flushed before the main window is asked to
// close, so a job that ends tells the truth about the disk.
TEST_F(SynqRun, TheDriveWrittenIsFlushedBeforeAnAutoStartRunEnds) {
    auto dir2 = std::make_shared<CountedFlushVolume>(windows.Host("c:\\"));
    MountVolume('c', dir2);
    program.flags.AutoStart = 1;
    program.options.ConfirmEveryFile = 0;
    windows.WriteFile("a:\\work\\f.txt", "new", Newer());
    windows.WriteFile("c:\\work\\f.txt", "old", Older());
    Type("a:\\work", "c:\\work");
    RunSynqNow();
    EXPECT_EQ(dir2->flushes, 1);
    EXPECT_EQ(closeRequests, 0) << "the close request is still queued";
    PumpMessages(program);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(Contents("c:\\work\\f.txt"), "new");
}

} // namespace

namespace {

// A drive whose disk does not take the data written to it when the run ends.
class UnflushableVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    int Flush() override { return DOS_WRITE_FAULT; }
};

// Done after a disk refused its data would tell the user it is safe to pull the stick.
TEST_F(SynqRun, ADiskThatCannotBeFlushedIsReportedBeforeDone) {
    windows.WriteFile("a:\\work\\f.txt", "new", Newer());
    MountVolume('c', std::make_shared<UnflushableVolume>(windows.Host("c:\\")));
    program.options.SelectSeparate = 1;
    Type("a:\\work", "c:\\work");
    ExpectOffers(1);
    ui.ExpectMessage("Error",
                     "The Files Of This Synq Could Not All Be Written Through To Their Disks - "
                     "Check A Disk Before You Remove It",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    ExpectDone();
    RunSynqNow();
    EXPECT_EQ(windows.ReadFile("c:\\work\\f.txt"), "new");
    EXPECT_EQ(program.outcome.Run.Failed, 1);
}

} // namespace
