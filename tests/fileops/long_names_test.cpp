// Long file names on the simulated Windows 95 volume: transfers that keep the alias, the
// refusals with their messages, long-name backups, and no 32-bit call under Windows 3.1.
#include "fileops/backup.h"
#include "fileops/long_names.h"
#include "fileops/transfer.h"
#include "fileops/win32_functions.h"
#include "platform/dos/attributes.h"
#include "platform/dos/find.h"
#include "platform/user/message_box.h"
#include "platform/win32/generic_thunks.h"
#include "platform/win32/kernel32_files.h"
#include "platform/win32/system_exports.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"
#include "tests/support/win95_volume.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives TransferFile and BackUpFile over a simulated Windows 95 volume on drive d, where files
// whose long names share a stem get numbered short aliases. The fixture mounts the volume, writes
// the settings file that making a placeholder needs, and binds the 32-bit functions. The tests
// write long-named files, pass in their short paths, and compare the long names, aliases, contents
// and times found afterwards. Refusals are matched with the message builders, and the scripted
// answer to a message decides whether the pair goes on.
constexpr UINT kErrorStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;
constexpr std::time_t kOldTime = 1'500'000'000;
constexpr std::time_t kNewTime = 1'600'000'000;

const std::string kOnlyWhenBothMatch =
    "SynqR Will Only Process Long File Name Operations When BOTH The Long And Short File Names "
    "Match.  See \"Using Win'95 LongFile Names\" In The \"Tips\" Section Of The Online Help "
    "File.   Press OK To";
const std::string kRestOfFiles =
    "Continue With The Rest Of The Files In This Directory Or Press Cancel To Terminate This "
    "Synq.";
// Ends in spaces because the builders append kOnlyWhenBothMatch directly to it.
const std::string kTerminated =
    "In Order To Prevent Potential Problems When Using This File With 16-Bit Applications, "
    "This Operation Was Terminated.    ";

// The source is named by its short path, as it was passed to TransferFile. Two spaces stand before
// kRestOfFiles here, where the other two builders put one; the spacing is part of the expected
// text.
std::string LongNamesDiffer(const std::string& source) {
    return "While The Short Path Names DO Match For The File Pair Whose Source File Is " + source +
           ", The Long File Names Do Not.  " + kOnlyWhenBothMatch + "  " + kRestOfFiles;
}
// The target is named by its short path, since it is the short name that was found taken.
std::string ShortNameInUse(const std::string& target) {
    return "When Processing The New File " + target +
           ", The Short File Name Assigned By Win '95 To The Source File Was Already In Use In "
           "The Target Directory.  " +
           kTerminated + kOnlyWhenBothMatch + " " + kRestOfFiles;
}
// The new file is named by its long path. The same text serves a copy that is deleted after its
// alias turned out wrong and a copy refused because its long name was taken.
std::string AliasMismatch(const std::string& newFile) {
    return "When Creating The New File " + newFile +
           ", The Short File Name Assigned By Win '95 Did Not Match The Short File Name Of The "
           "Source File.  " +
           kTerminated + kOnlyWhenBothMatch + " " + kRestOfFiles;
}

std::string ToLower(std::string text) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class LongNamesTest : public testing::Test {
protected:
    void SetUp() override {
        volume = &session.Mount(windows, 'd');
        windows.WriteFile(windows.WindowsDir() + "/DIRSYNQR.INI", "[DIRSYNQR]\r\n");
        windows.MakeDir("d:\\src");
        windows.MakeDir("d:\\dst");
        // The long-name way needs IsWin95 as well as the option:
        // UnderWindows31NoBoundFunctionIsCalled clears this flag alone, and no bound function is
        // called.
        program.flags.IsWin95 = 1;
        program.options.UseLongFileNames = 1;
        program.bridge.Start();
        BindWin32Functions(program);
    }
    // Runs after every test here and in the derived fixtures, so a transfer or backup that leaves
    // a search open fails even when its files are right.
    void TearDown() override { EXPECT_EQ(kernel32::OpenSearchCount(), 0); }

    // Tests compare the whole folder, so a placeholder left behind fails them just as a wrong name
    // does. Expected lists are written in sorted order.
    std::vector<std::string> Names(const std::string& dosFolder) const {
        return HostNames(windows, dosFolder);
    }
    using Names_t = std::vector<std::string>;

    // Members are destroyed in reverse order: the program goes first, and the session with its
    // volumes goes before the folders they are mounted on. The volume pointer refers to what Mount
    // returned and owns nothing.
    TempWindows windows;
    Windows95Session session;
    Win95Volume* volume = nullptr;
    ScriptedUi ui;
    Program program;
};

// Project Alpha.txt comes first in the folder, so Project Plan.txt gets PROJEC~2.TXT.
void WriteProjectSources(TempWindows& windows, Win95Volume& volume) {
    windows.WriteFile("d:\\src\\Project Alpha.txt", "alpha", kOldTime);
    windows.WriteFile("d:\\src\\Project Plan.txt", "the plan", kNewTime);
    // The callers pass projec~2.txt as the source, so the plan must hold number 2 for them to copy
    // the right file. ASSERT_EQ returns from the function on failure, which is why this one is
    // void.
    ASSERT_EQ(volume.AliasOf("\\src\\Project Plan.txt"), "PROJEC~2.TXT");
}

// The target folder is empty, so a direct copy would become PROJEC~1.TXT. A placeholder holds
// number 1 while the real copy is made, which then gets number 2, and the placeholder is deleted.
TEST_F(LongNamesTest, AliasTwoIntoAnEmptyFolderGoesThroughOnePlaceholder) {
    WriteProjectSources(windows, *volume);

    TransferFile(program, "d:\\src\\projec~2.txt", "d:\\dst\\projec~2.txt");

    EXPECT_EQ(Names("d:\\dst"), Names_t{"Project Plan.txt"});
    EXPECT_EQ(volume->AliasOf("\\dst\\Project Plan.txt"), "PROJEC~2.TXT");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\Project Plan.txt"), "the plan");
    EXPECT_EQ(windows.Mtime("d:\\dst\\Project Plan.txt"), kNewTime);
    // The placeholder's number is free again.
    windows.WriteFile("d:\\dst\\Project Zeta.txt", "");
    EXPECT_EQ(volume->AliasOf("\\dst\\Project Zeta.txt"), "PROJEC~1.TXT");
    EXPECT_EQ(program.run.AbortPair, 0);
}

// The files CopyFile made, in order, seen through a kernel32 whose CopyFile records them.
std::vector<std::string>& CopiedTo() {
    // Static because RecordingCopyFile is installed as a plain function and has nothing but its
    // argument array to work with. The list lasts as long as the process, so another test that
    // read it would have to clear it first.
    static std::vector<std::string> names;
    return names;
}
// Takes CopyFileA's arguments in their order: source, target, and whether to fail if the target
// exists. It notes the target and then makes the real copy, so the aliases come out as they would
// without the recording.
DWORD RecordingCopyFile(const Win32Arg* args) {
    CopiedTo().push_back(reinterpret_cast<const char*>(args[1]));
    return static_cast<DWORD>(kernel32::CopyFileA(reinterpret_cast<const char*>(args[0]),
                                                  reinterpret_cast<const char*>(args[1]),
                                                  static_cast<BOOL>(args[2])));
}

TEST_F(LongNamesTest, ExactlyOnePlaceholderIsMadeForAliasTwo) {
    std::vector<Win32Export> exports = Kernel32Exports();
    for (Win32Export& entry : exports) {
        if (std::string_view(entry.name) == "CopyFileA")
            entry.proc = RecordingCopyFile;
    }
    RegisterWin32Module("kernel32", exports);
    // SetUp bound the functions before the module was replaced, so the binding is made anew to
    // pick up RecordingCopyFile.
    program.bridge.Release();
    BindWin32Functions(program);
    WriteProjectSources(windows, *volume);

    TransferFile(program, "d:\\src\\projec~2.txt", "d:\\dst\\projec~2.txt");

    // The placeholder's name is the long name with its ninth character replaced by a digit:
    // Project Plan.txt becomes Project 0lan.txt. Its first six letters stay the same, so it gets
    // the stem PROJEC and takes number 1 before the real copy is made.
    EXPECT_EQ(CopiedTo(), (Names_t{"d:\\dst\\Project 0lan.txt", "d:\\dst\\Project Plan.txt"}));
    EXPECT_EQ(Names("d:\\dst"), Names_t{"Project Plan.txt"});
    EXPECT_EQ(volume->AliasOf("\\dst\\Project Plan.txt"), "PROJEC~2.TXT");
}

TEST_F(LongNamesTest, AliasTwoBesideAnAliasOneIsCopiedDirectly) {
    WriteProjectSources(windows, *volume);
    // This file holds PROJEC~1.TXT, so the direct copy gets number 2 without help.
    windows.WriteFile("d:\\dst\\Project Other.txt", "other");
    ASSERT_EQ(volume->AliasOf("\\dst\\Project Other.txt"), "PROJEC~1.TXT");
    const std::string settings = windows.WindowsDir() + "/DIRSYNQR.INI";
    std::filesystem::remove(settings); // a placeholder could not be made at all

    TransferFile(program, "d:\\src\\projec~2.txt", "d:\\dst\\projec~2.txt");

    EXPECT_EQ(Names("d:\\dst"), (Names_t{"Project Other.txt", "Project Plan.txt"}));
    EXPECT_EQ(volume->AliasOf("\\dst\\Project Plan.txt"), "PROJEC~2.TXT");
}

TEST_F(LongNamesTest, AliasOneIsCopiedWithoutPlaceholders) {
    windows.WriteFile("d:\\src\\Project Plan.txt", "the plan");
    // The first copy into an empty folder gets number 1 anyway. With the settings file gone, a
    // needless attempt at a placeholder could not succeed.
    std::filesystem::remove(windows.WindowsDir() + "/DIRSYNQR.INI");

    TransferFile(program, "d:\\src\\projec~1.txt", "d:\\dst\\projec~1.txt");

    EXPECT_EQ(Names("d:\\dst"), Names_t{"Project Plan.txt"});
    EXPECT_EQ(volume->AliasOf("\\dst\\Project Plan.txt"), "PROJEC~1.TXT");
}

// The source got its alias elsewhere; here the copy would be PROJEC~1.TXT.
TEST_F(LongNamesTest, AnotherAliasDeletesTheNewFileAndSaysSo) {
    windows.WriteFile("d:\\src\\Project Plan.txt", "the plan");
    // The stem PROJPL is not the one the volume derives from this long name, so no number of
    // placeholders could make the copy's alias match.
    ASSERT_TRUE(volume->SetAlias("\\src\\Project Plan.txt", "PROJPL~1.TXT"));
    ui.ExpectMessage("Error", AliasMismatch("d:\\dst\\Project Plan.txt"), kErrorStyle, IDOK);

    TransferFile(program, "d:\\src\\projpl~1.txt", "d:\\dst\\projpl~1.txt");

    EXPECT_TRUE(Names("d:\\dst").empty());
    // IDOK goes on with the rest of the files, so the pair is not aborted; OutOfReachTest answers
    // IDCANCEL and expects 1.
    EXPECT_EQ(program.run.AbortPair, 0);
}

struct OutOfReachCase {
    const char* name;
    const char* firstSource; // takes alias 1 in the source folder
    const char* source;      // takes alias 2
    const char* shortName;
};
void PrintTo(const OutOfReachCase& row, std::ostream* out) {
    *out << row.name;
}

class OutOfReachTest : public LongNamesTest, public testing::WithParamInterface<OutOfReachCase> {};

// A long name that cannot get alias 2 (its placeholders never share its alias stem, or it is
// too short to have any) leaves the target folder as it was, a file that happens to bear a
// placeholder's name included.
TEST_P(OutOfReachTest, WantedAliasOutOfReachLeavesTheFolderAsItWas) {
    const OutOfReachCase& row = GetParam();
    windows.WriteFile(std::string("d:\\src\\") + row.firstSource, "first");
    windows.WriteFile(std::string("d:\\src\\") + row.source, "second");
    ASSERT_EQ(volume->AliasOf(std::string("\\src\\") + row.source), row.shortName);
    // This is the wanted name A B C D E F G.txt with a digit as its ninth character, the form a
    // placeholder takes. Clearing away placeholders must not remove a file that was there before.
    windows.WriteFile("d:\\dst\\A B C D 3 F G.txt", "not a placeholder");
    windows.WriteFile("d:\\dst\\notes.txt", "notes");
    // Taken after both bystanders are written, so the later comparison catches a placeholder left
    // over, a copy not deleted and a bystander lost.
    const Names_t before = Names("d:\\dst");
    ui.ExpectMessage("Error", AliasMismatch(std::string("d:\\dst\\") + row.source), kErrorStyle,
                     IDCANCEL);

    // The table holds the alias in upper case, as AliasOf returns it; the transfer gets it in
    // lower case, like the paths in the other tests.
    const std::string shortName = ToLower(row.shortName);
    TransferFile(program, "d:\\src\\" + shortName, "d:\\dst\\" + shortName);

    EXPECT_EQ(Names("d:\\dst"), before);
    EXPECT_EQ(windows.ReadFile("d:\\dst\\A B C D 3 F G.txt"), "not a placeholder");
    EXPECT_EQ(program.run.AbortPair, 1);
}

// Spaces drop out of an alias, so a bc and ab c both have the stem ABC and the second file gets
// number 2. In the first row a digit as ninth character gives a stem such as ABCD3F, not ABCDEF,
// so it never uses up ABCDEF~1. The name ab c has no ninth character before its extension.
INSTANTIATE_TEST_SUITE_P(
    LongNames, OutOfReachTest,
    testing::Values(OutOfReachCase{"PlaceholdersNeverShareTheStem", "A B C D E F A.txt",
                                   "A B C D E F G.txt", "ABCDEF~2.TXT"},
                    OutOfReachCase{"TooShortForPlaceholders", "a bc.txt", "ab c.txt", "ABC~2.TXT"}),
    [](const auto& info) { return std::string(info.param.name); });

// An underscore name whose target exists goes to the long-name copy, which finds the short
// name taken.
TEST_F(LongNamesTest, ShortNameInUseIsRefusedAndNothingIsWritten) {
    windows.WriteFile("d:\\src\\Setup Program.ex_", "new", kNewTime);
    windows.WriteFile("d:\\dst\\Setup Program.ex_", "old", kOldTime);
    ui.ExpectMessage("Error", ShortNameInUse("d:\\dst\\setupp~1.ex_"), kErrorStyle, IDOK);

    TransferFile(program, "d:\\src\\setupp~1.ex_", "d:\\dst\\setupp~1.ex_");

    EXPECT_EQ(Names("d:\\dst"), Names_t{"Setup Program.ex_"});
    EXPECT_EQ(windows.ReadFile("d:\\dst\\Setup Program.ex_"), "old");
    EXPECT_EQ(windows.Mtime("d:\\dst\\Setup Program.ex_"), kOldTime);
}

// The target folder holds the long name under another alias: copying would overwrite that
// file and the alias check would then delete it.
TEST_F(LongNamesTest, LongNameTakenUnderAnotherAliasIsRefusedUntouched) {
    WriteProjectSources(windows, *volume);
    // Alone in its folder, this file has the alias PROJEC~1.TXT. The target projec~2.txt therefore
    // looks free, although the long name the copy would take is not.
    windows.WriteFile("d:\\dst\\Project Plan.txt", "their plan", kOldTime);
    ui.ExpectMessage("Error", AliasMismatch("d:\\dst\\Project Plan.txt"), kErrorStyle, IDOK);

    TransferFile(program, "d:\\src\\projec~2.txt", "d:\\dst\\projec~2.txt");

    EXPECT_EQ(Names("d:\\dst"), Names_t{"Project Plan.txt"});
    EXPECT_EQ(windows.ReadFile("d:\\dst\\Project Plan.txt"), "their plan");
}

struct PairCase {
    const char* name;
    const char* targetName;
    bool copied;
};
void PrintTo(const PairCase& row, std::ostream* out) {
    *out << row.name;
}

class LongNamePairTest : public LongNamesTest, public testing::WithParamInterface<PairCase> {};

TEST_P(LongNamePairTest, EqualShortNamesCopyOnlyWhenTheLongNamesMatch) {
    const PairCase& row = GetParam();
    windows.WriteFile("d:\\src\\Budget 1996.xls", "new figures", kNewTime);
    const std::string target = std::string("d:\\dst\\") + row.targetName;
    windows.WriteFile(target, "old figures", kOldTime);
    // The source has no hidden bit, so finding it on the target afterwards shows that a copy keeps
    // the target's attributes. The short path serves both rows, as both target names have the
    // alias BUDGET~1.XLS.
    ASSERT_TRUE(SetFAttr("d:\\dst\\budget~1.xls", faArchive | faHidden) == 0);
    if (!row.copied) {
        ui.ExpectMessage("Error", LongNamesDiffer("d:\\src\\budget~1.xls"), kErrorStyle, IDOK);
    }

    TransferFile(program, "d:\\src\\budget~1.xls", "d:\\dst\\budget~1.xls");

    EXPECT_EQ(windows.ReadFile(target), row.copied ? "new figures" : "old figures");
    EXPECT_EQ(windows.Mtime(target), row.copied ? kNewTime : kOldTime);
    WORD attr = 0;
    ASSERT_EQ(GetFAttr("d:\\dst\\budget~1.xls", attr), 0);
    EXPECT_EQ(attr, faArchive | faHidden);
    EXPECT_EQ(windows.ReadFile("d:\\src\\Budget 1996.xls"), "new figures");
}

// Budget 1997.xls has the same alias as the source in its own folder but is a different document,
// so equal short names alone must not allow the copy. A difference in case alone does not count.
INSTANTIATE_TEST_SUITE_P(LongNames, LongNamePairTest,
                         testing::Values(PairCase{"CaseIgnored", "budget 1996.XLS", true},
                                         PairCase{"LongNamesDiffer", "Budget 1997.xls", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BackupCase {
    const char* name;
    std::vector<std::string> files; // the folder's files, in the order of their aliases
    const char* shortPath;
    const char* backupName;
    const char* backupAlias;
};
void PrintTo(const BackupCase& row, std::ostream* out) {
    *out << row.name;
}

class LongNameBackupTest : public LongNamesTest, public testing::WithParamInterface<BackupCase> {};

TEST_P(LongNameBackupTest, CopiesUnderTheLongBackupNameWithTheSameAliasNumber) {
    const BackupCase& row = GetParam();
    for (const std::string& file : row.files) {
        // Each file's contents are its own name, so the backup's contents tell which file it was
        // made from.
        windows.WriteFile("d:\\work\\" + file, file);
    }
    // The last file is the one backed up; those before it only take the lower alias numbers.
    const std::string& own = row.files.back();

    BackUpFile(program, row.shortPath);

    Names_t expected = row.files;
    expected.push_back(row.backupName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names("d:\\work"), expected);
    EXPECT_EQ(volume->AliasOf("\\work\\" + std::string(row.backupName)), row.backupAlias);
    EXPECT_EQ(windows.ReadFile("d:\\work\\" + std::string(row.backupName)), own);
    EXPECT_EQ(windows.ReadFile("d:\\work\\" + own), own);
}

INSTANTIATE_TEST_SUITE_P(LongNames, LongNameBackupTest,
                         testing::Values(BackupCase{"MyReport",
                                                    {"My Repo.doc", "My Report.doc"},
                                                    "d:\\work\\myrepo~2.doc",
                                                    "My Report.~do",
                                                    "MYREPO~2.~DO"},
                                         BackupCase{"ProjectPlan",
                                                    {"Project Alpha.txt", "Project Plan.txt"},
                                                    "d:\\work\\projec~2.txt",
                                                    "Project Plan.~tx",
                                                    "PROJEC~2.~TX"},
                                         BackupCase{"ArchiveTarGz",
                                                    {"archive.tar.gz"},
                                                    "d:\\work\\archiv~1.gz",
                                                    "archive.~tar.g",
                                                    "ARCHIV~1.G"},
                                         BackupCase{"NoPeriod",
                                                    {"Makefile Nodes", "Makefile Notes"},
                                                    "d:\\work\\makefi~2",
                                                    "Makefile Notes.BAK",
                                                    "MAKEFI~2.BAK"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The long-name rule reports a backup it could not make, as the short-name rule does.
TEST_F(LongNamesTest, ABackupThatCannotBeMadeIsReported) {
    windows.WriteFile("d:\\work\\My Report.doc", "the file");
    // Both files have number 1, since their extensions keep the aliases MYREPO~1.DOC and
    // MYREPO~1.~DO apart. The older backup has the very name the new one needs, and the read-only
    // bit set below keeps it from being replaced.
    windows.WriteFile("d:\\work\\My Report.~do", "older backup");
    ASSERT_EQ(SetFAttr("d:\\work\\myrepo~1.~do", faReadOnly | faArchive), 0);
    ui.ExpectMessage("Error",
                     "Cannot Back Up File d:\\work\\myrepo~1.doc.  The File Is Left As It Is.",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);

    BackUpFile(program, "d:\\work\\myrepo~1.doc");

    EXPECT_EQ(windows.ReadFile("d:\\work\\My Report.doc"), "the file");
    EXPECT_EQ(windows.ReadFile("d:\\work\\My Report.~do"), "older backup");
    EXPECT_EQ(program.run.AbortPair, 0);
}

// Long names are switched on, but REPORT.DOC is already a short name. The backup report.~do takes
// its lower case from the path passed in, not from the stored name, as the short-name rule does.
TEST_F(LongNamesTest, AShortNamedFileFollowsTheShortNameRule) {
    windows.WriteFile("d:\\work\\REPORT.DOC", "report");

    BackUpFile(program, "d:\\work\\report.doc");

    EXPECT_EQ(Names("d:\\work"), (Names_t{"REPORT.DOC", "report.~do"}));
}

// Windows 3.1 reports 3.10: with the option on, a transfer and a backup of long-named files
// go the short-name way, and the stand-ins see no call.
TEST_F(LongNamesTest, UnderWindows31NoBoundFunctionIsCalled) {
    WriteProjectSources(windows, *volume);
    // Here projec~2.txt is the file's real name and not an alias, so the short-name way finds an
    // existing target to back up and replace.
    windows.WriteFile("d:\\dst\\projec~2.txt", "older", kOldTime);
    // Cleared after SetUp has bound the functions, so they remain available and it is the flag
    // that must keep them from being called. The count is reset next so that it covers just the
    // three calls below.
    program.flags.IsWin95 = 0;
    ResetWin32CallCount();

    // The backup comes first, while the target still holds the older contents that the next
    // transfer replaces. Both transfers then create or replace files under the short names given,
    // and the long names do not reach the target folder.
    BackUpFile(program, "d:\\dst\\projec~2.txt");
    TransferFile(program, "d:\\src\\projec~2.txt", "d:\\dst\\projec~2.txt");
    TransferFile(program, "d:\\src\\projec~1.txt", "d:\\dst\\projec~1.txt");

    EXPECT_EQ(Win32CallCount(), 0);
    EXPECT_EQ(Names("d:\\dst"), (Names_t{"projec~1.txt", "projec~2.txt", "projec~2.~tx"}));
    EXPECT_EQ(windows.ReadFile("d:\\dst\\projec~2.txt"), "the plan");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\projec~2.~tx"), "older");
}

} // namespace
