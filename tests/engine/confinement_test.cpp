// A Synq never reaches outside its pair: links planted on either side that lead outside their
// drive, an option file that is a link or no option file at all, a folder swapped for a link
// while the run goes on, and a second run at work on the same directories.
#include "fileops/file_step_hook.h"
#include "platform/dos/folder_lock.h"
#include "platform/user/message_box.h"
#include "settings/option_set.h"
#include "shell/run_dialogs.h"
#include "tests/engine/engine_scenario.h"
#include "tests/support/sentinel_tree.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;

class ConfinedRun : public EngineScenario {
protected:
    ConfinedRun() { AllowStatusDialogs(); }

    void Link(const std::string& target, const std::string& dosPath) {
        ASSERT_EQ(symlink(target.c_str(), windows.Host(dosPath).c_str()), 0) << dosPath;
    }

    void ExpectCopyFailure(const std::string& source, const std::string& target) {
        ui.ExpectMessage("Error",
                         "Cannot Execute Copy Of " + source + " To " + target +
                             ".  Press OK To Continue With The Rest Of The Files In This "
                             "Directory Or Press Cancel To Terminate This Synq.",
                         MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);
    }

    bool IsLink(const std::string& dosPath) const {
        struct stat st {};
        return lstat(windows.Host(dosPath).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    SentinelTree sentinel;
};

struct LinkRow {
    const char* name;
    SynqMode mode;
    bool backups;
};

class FileLinksOutside : public ConfinedRun, public ::testing::TestWithParam<LinkRow> {};

// a:\work\f.txt and c:\work\g.txt lead outside; their partners are newer. Neither link is a
// file of the pair, so a copy onto its name fails rather than replace what it leads to.
TEST_P(FileLinksOutside, AreNeitherReadNorWrittenThrough) {
    const LinkRow& row = GetParam();
    SetMode(row.mode);
    program.options.CreateBackup = row.backups ? 1 : 0;
    Link(sentinel.Path("f.txt"), "a:\\work\\f.txt");
    Link(sentinel.Path("inner.txt"), "c:\\work\\g.txt");
    windows.WriteFile("c:\\work\\f.txt", "dir2 f", Newer());
    windows.WriteFile("a:\\work\\g.txt", "dir1 g", Newer());
    const std::string before = sentinel.Snapshot();
    ui.ExpectMessage("Entries Left Out",
                     "These Entries Take No Part In The Synq Of a:\\work And c:\\work:\n"
                     "a:\\work\\f.txt - A Link Leading Outside The Drive\n"
                     "c:\\work\\g.txt - A Link Leading Outside The Drive",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    if (row.mode != SynqMode::SynqOnly)
        ExpectCopyFailure("a:\\work\\g.txt", "c:\\work\\g.txt");
    if (row.mode == SynqMode::AddBothWays)
        ExpectCopyFailure("c:\\work\\f.txt", "a:\\work\\f.txt");
    RunPairNow();
    EXPECT_EQ(sentinel.Snapshot(), before);
    EXPECT_TRUE(IsLink("a:\\work\\f.txt"));
    EXPECT_TRUE(IsLink("c:\\work\\g.txt"));
    EXPECT_EQ(windows.ReadFile("c:\\work\\f.txt"), "dir2 f");
    EXPECT_EQ(windows.ReadFile("a:\\work\\g.txt"), "dir1 g");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FileLinksOutside,
    ::testing::Values(LinkRow{"SynqOnly", SynqMode::SynqOnly, false},
                      LinkRow{"SynqOnlyWithBackups", SynqMode::SynqOnly, true},
                      LinkRow{"Add1To2", SynqMode::Add1To2, false},
                      LinkRow{"Add1To2WithBackups", SynqMode::Add1To2, true},
                      LinkRow{"AddBothWays", SynqMode::AddBothWays, false},
                      LinkRow{"AddBothWaysWithBackups", SynqMode::AddBothWays, true}),
    [](const ::testing::TestParamInfo<LinkRow>& info) { return info.param.name; });

class ConfinedPair : public ConfinedRun, public ::testing::Test {};

// Under CleanUp a folder link on the Dir2 side is no folder of the pair: nothing beneath it is
// offered for deletion.
TEST_F(ConfinedPair, CleanUpNeverDeletesThroughAFolderLink) {
    SetMode(SynqMode::CleanUp);
    program.pair.Dir2Path = "c:\\work\\sub";
    program.pair.Dir1Path = "a:\\work\\sub";
    windows.WriteFile("a:\\work\\sub\\keep.txt", "keep", Older());
    Link(sentinel.Root(), "c:\\work\\sub");
    const std::string before = sentinel.Snapshot();
    ui.ExpectMessage("Directory Path Invalid",
                     "The Directory Path c:\\work\\sub Does Not Exist.  Do You Wish To Create "
                     "This Directory?",
                     MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
    ui.ExpectMessage("Directory Path Invalid",
                     "Cannot Synq This Directory Pair Since One of The Directories Does Not Exist",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(sentinel.Snapshot(), before);
    EXPECT_TRUE(IsLink("c:\\work\\sub"));
}

// The Dir2 folder is swapped for a link to the outside (a rename exchange) after the lists were
// read, while the first file is copied: that copy goes on in the folder it was resolved in, and
// every later copy and deletion finds no folder there.
TEST_F(ConfinedPair, AFolderSwappedForALinkMidRunTakesNothingOutside) {
    SetMode(SynqMode::CleanUp);
    program.pair.Dir1Path = "a:\\work\\sub";
    program.pair.Dir2Path = "c:\\work\\sub";
    windows.WriteFile("a:\\work\\sub\\a.txt", "new a", Newer());
    windows.WriteFile("a:\\work\\sub\\b.txt", "new b", Newer());
    windows.WriteFile("c:\\work\\sub\\a.txt", "old a", Older());
    windows.WriteFile("c:\\work\\sub\\b.txt", "old b", Older());
    windows.WriteFile("c:\\work\\sub\\inner.txt", "mine", Older());
    windows.WriteFile("c:\\work\\sub\\f.txt", "mine", Older());
    Link(sentinel.Root(), "c:\\work\\swap");
    const std::string before = sentinel.Snapshot();
    bool swapped = false;
    SetFileStepHook([&] {
        if (swapped)
            return;
        swapped = true;
        ASSERT_EQ(renameat2(AT_FDCWD, windows.Host("c:\\work\\sub").c_str(), AT_FDCWD,
                            windows.Host("c:\\work\\swap").c_str(), RENAME_EXCHANGE),
                  0);
    });
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOkToAll));
    ui.ExpectMessage("Error",
                     "Cannot Open c:\\work\\sub\\b.txt For Writing.  Press OK To Continue With "
                     "The Rest Of The Files In This Directory Or Press Cancel To Terminate This "
                     "Synq.",
                     MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);
    ui.ExpectDialog("DIALOG_DELETECONF", [](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(161), "c:\\work\\sub\\f.txt");
        dialog.Press(ConfirmOkToAllDeletes);
    });
    for (const char* name : {"f.txt", "inner.txt"}) {
        ui.ExpectMessage("Error",
                         std::string("The File c:\\work\\sub\\") + name + " Cannot Be Located",
                         MB_OK | MB_ICONINFORMATION, IDOK);
    }
    RunPairNow();
    SetFileStepHook({});
    EXPECT_TRUE(swapped);
    EXPECT_EQ(sentinel.Snapshot(), before);
    // The real folder, now under the other name, lost nothing.
    for (const char* name : {"f.txt", "inner.txt"})
        EXPECT_EQ(windows.ReadFile(std::string("c:\\work\\swap\\") + name), "mine");
    EXPECT_EQ(windows.ReadFile("c:\\work\\swap\\b.txt"), "old b");
    EXPECT_EQ(windows.ReadFile("c:\\work\\swap\\a.txt"), "new a");
}

TEST_F(ConfinedPair, AnOptionFileThatIsALinkSkipsThePairAndIsNeverWritten) {
    windows.WriteFile(sentinel.Path("options.ini"), "[DIRSYNQR]\r\nCleanUp=1\r\n");
    Link(sentinel.Path("options.ini"), "a:\\work\\OPTIONS.SYQ");
    windows.WriteFile("a:\\work\\f.txt", "new", Newer());
    windows.WriteFile("c:\\work\\f.txt", "old", Older());
    const std::string before = sentinel.Snapshot();
    ui.ExpectMessage("Error",
                     "File a:\\work\\OPTIONS.SYQ Is Not A Plain Option File Of At Most 64 KB - "
                     "This Directory Pair Was Left As It Is",
                     kExclamation, IDOK);
    RunPairNow();
    EXPECT_EQ(sentinel.Snapshot(), before);
    EXPECT_EQ(windows.ReadFile("c:\\work\\f.txt"), "old");
}

TEST_F(ConfinedPair, AHugeOptionFileSkipsThePairUnread) {
    const std::string host = windows.Host("a:\\work\\OPTIONS.SYQ");
    const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1LL << 30), 0);
    close(fd);
    ui.ExpectMessage("Error",
                     "File a:\\work\\OPTIONS.SYQ Is Not A Plain Option File Of At Most 64 KB - "
                     "This Directory Pair Was Left As It Is",
                     kExclamation, IDOK);
    RunPairNow();
    struct stat st {};
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1LL << 30);
}

TEST_F(ConfinedPair, AnExcludeFileThatIsALinkStillSkipsThePair) {
    Link("/nowhere/EXCLUDE.SYQ", "a:\\work\\EXCLUDE.SYQ");
    windows.WriteFile("a:\\work\\f.txt", "new", Newer());
    windows.WriteFile("c:\\work\\f.txt", "old", Older());
    RunPairNow();
    EXPECT_EQ(windows.ReadFile("c:\\work\\f.txt"), "old");
}

// Another copy of the program, with a Windows directory and drive map of its own, holds the
// folder of c:\work under another letter: this run leaves the pair alone and says so.
TEST_F(ConfinedPair, ADirectoryHeldByAnotherRunIsLeftAlone) {
    windows.WriteFile("a:\\work\\f.txt", "new", Newer());
    windows.WriteFile("c:\\work\\f.txt", "old", Older());
    // The other run has a Windows directory of its own, whose drive map names the same
    // folder by another letter.
    const std::string otherWindows = windows.Root() + "/other-windows";
    windows.WriteFile(otherWindows + "/WIN.INI",
                      "[Drives]\r\nDefaults=0\r\nq=" + windows.Host("c:\\") + "\r\n");
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DIRSYNQR_WINDIR", otherWindows.c_str(), 1);
        FolderLocks locks;
        std::string which;
        char byte = locks.Take({"q:\\work"}, which) == FolderLocks::Outcome::Taken ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    ui.ExpectMessage("Directory In Use",
                     "Directory c:\\work Is Being Synqed By Another Copy Of SynqR - This "
                     "Directory Pair Was Left As It Is",
                     kExclamation, IDOK);
    RunPairNow();
    EXPECT_EQ(windows.ReadFile("c:\\work\\f.txt"), "old");

    (void)!write(release[1], &byte, 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
    // Once the other run is gone the pair runs.
    RunPairNow();
    EXPECT_EQ(windows.ReadFile("c:\\work\\f.txt"), "new");
}

} // namespace
