// BackUpFile's short-name rule on real files: the backup name, the older backup replaced,
// backups not backed up again, the file left whole under its own name, and the message.
#include "fileops/backup.h"
#include "platform/dos/attributes.h"
#include "platform/dos/find.h"
#include "platform/user/message_box.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct BackupCase {
    const char* name;
    const char* file;        // in c:\work; the file backed up
    const char* olderBackup; // an earlier backup already there, or ""
    const char* expected;    // where the file's contents are afterwards
};

class BackupRuleTest : public ::testing::TestWithParam<BackupCase> {
protected:
    void SetUp() override { windows.MapDrive('c'); }
    TempWindows windows;
    Program program;
};

TEST_P(BackupRuleTest, KeepsTheFileAndGivesItsContentsTheBackupName) {
    const BackupCase& row = GetParam();
    std::string file = std::string("c:\\work\\") + row.file;
    std::string expected = std::string("c:\\work\\") + row.expected;
    windows.WriteFile(file, "the file");
    if (*row.olderBackup) {
        windows.WriteFile(std::string("c:\\work\\") + row.olderBackup, "older backup");
    }
    ScriptedUi ui;

    BackUpFile(program, file);

    EXPECT_EQ(windows.ReadFile(expected), "the file");
    EXPECT_EQ(windows.ReadFile(file), "the file");
}

INSTANTIATE_TEST_SUITE_P(
    Names, BackupRuleTest,
    ::testing::Values(BackupCase{"Extension", "REPORT.DOC", "", "REPORT.~DO"},
                      BackupCase{"OlderBackupReplaced", "REPORT.DOC", "REPORT.~DO", "REPORT.~DO"},
                      BackupCase{"NoExtensionLosesCharacters", "NOTES", "", "NO~TE"},
                      BackupCase{"LowerCase", "notes.txt", "", "notes.~tx"},
                      BackupCase{"TildeBackupIsNotBackedUp", "REPORT.~DO", "", "REPORT.~DO"},
                      BackupCase{"BakIsNotBackedUp", "OLD.BAK", "", "OLD.BAK"},
                      BackupCase{"BakInAnyCase", "old.Bak", "", "old.Bak"},
                      BackupCase{"TildeAlreadyInPlace", "AB~CD", "", "AB~CD"},
                      // Characters, not bytes: no character of a host name is cut in two.
                      BackupCase{"LastThreeCharactersNotBytes", "r\xC3\xA9sum\xC3\xA9", "",
                                 "r\xC3\xA9s~um"},
                      BackupCase{"WideCharacterMoved", "notes.t\xC3\xA9x", "", "notes.~t\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

class BackupFailureTest : public ::testing::Test {
protected:
    void SetUp() override { windows.MapDrive('c'); }

    void ExpectCannotBackUp(ScriptedUi& ui, const std::string& path) {
        ui.ExpectMessage("Error", "Cannot Back Up File " + path + ".  The File Is Left As It Is.",
                         MB_OK | MB_ICONEXCLAMATION, IDOK);
    }

    TempWindows windows;
    Program program;
};

TEST_F(BackupFailureTest, MissingFileIsReported) {
    windows.MakeDir("c:\\work");
    ScriptedUi ui;
    ExpectCannotBackUp(ui, "c:\\work\\gone.doc");
    BackUpFile(program, "c:\\work\\gone.doc");
    EXPECT_EQ(program.run.AbortPair, 0);
}

TEST_F(BackupFailureTest, ReadOnlyOlderBackupKeepsTheFileInPlace) {
    windows.WriteFile("c:\\work\\report.doc", "the file");
    windows.WriteFile("c:\\work\\report.~do", "older backup");
    ASSERT_EQ(SetFAttr("c:\\work\\report.~do", faReadOnly | faArchive), 0);
    ScriptedUi ui;
    ExpectCannotBackUp(ui, "c:\\work\\report.doc");

    BackUpFile(program, "c:\\work\\report.doc");

    EXPECT_EQ(windows.ReadFile("c:\\work\\report.doc"), "the file");
    EXPECT_EQ(windows.ReadFile("c:\\work\\report.~do"), "older backup");
}

// The rule takes the last three characters; for a shorter name they would reach into the
// folder's name and move the file elsewhere.
TEST_F(BackupFailureTest, NameShorterThanThreeCharactersStaysPut) {
    for (const std::string name : {"ab", "a\xC3\xA9"}) {
        windows.WriteFile("c:\\work\\" + name, "the file");
        windows.MakeDir("c:\\work~");
        ScriptedUi ui;
        ExpectCannotBackUp(ui, "c:\\work\\" + name);

        BackUpFile(program, "c:\\work\\" + name);

        EXPECT_EQ(windows.ReadFile("c:\\work\\" + name), "the file") << name;
    }
}

} // namespace
