// VerifyDirectory and CreateDirectoryPath on real folders of mapped drives.
#include "engine/directory_check.h"
#include "platform/user/message_box.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The caption shared by the question and by both messages that can follow it.
constexpr const char* kInvalid = "Directory Path Invalid";
// Follows the answer No: the pair is given up but the batch goes on.
constexpr const char* kNoPair =
    "Cannot Synq This Directory Pair Since One of The Directories Does Not Exist";
// Follows the answer Cancel, which also stops the batch.
constexpr const char* kEndSynq = "Will End This Synq Without Trying Further Directories";

std::string Question(const std::string& path) {
    return "The Directory Path " + path + " Does Not Exist.  Do You Wish To Create This Directory?";
}

class DirectoryCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only c: is mapped, which is what makes q: an unmapped drive in CreateFailureTest.
        windows.MapDrive('c');
        // Starts at 1 so that a 0 found afterwards can only come from VerifyDirectory.
        program.run.DirsOk = 1;
    }
    bool IsDir(const std::string& dosPath) {
        // Asks the host file system directly, so the result does not depend on the DOS layer that
        // the tested code uses.
        return std::filesystem::is_directory(windows.Host(dosPath));
    }
    TempWindows windows;
    Program program;
};

TEST_F(DirectoryCheckTest, ExistingDirectoryAsksNothing) {
    windows.MakeDir("c:\\work");
    ScriptedUi ui;
    VerifyDirectory(program, "c:\\work");
    EXPECT_EQ(program.run.DirsOk, 1);
}

TEST_F(DirectoryCheckTest, CreateNewDirMakesEveryMissingLevelWithoutAsking) {
    // Only the top level exists. Both b and c have to be made, in that order, for the path to
    // succeed.
    windows.MakeDir("c:\\a");
    program.options.CreateNewDir = 1;
    ScriptedUi ui;

    VerifyDirectory(program, "c:\\a\\b\\c");

    EXPECT_TRUE(IsDir("c:\\a\\b\\c"));
    EXPECT_EQ(program.run.DirsOk, 1);
}

// The question and what each answer does.
struct AnswerCase {
    const char* name;
    int answer;
    const char* followUp; // caption "Directory Path Invalid", or "" for none
    std::int16_t dirsOk;
    std::int16_t stopBatch;
    bool created;
};

// The parameter comes through WithParamInterface because DirectoryCheckTest already is a
// testing::Test; TestWithParam would add a second Test base.
class VerifyAnswerTest : public DirectoryCheckTest,
                         public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VerifyAnswerTest, AnswerDecides) {
    const AnswerCase& row = GetParam();
    program.options.CreateNewDir = 0;
    ScriptedUi ui;
    ui.ExpectMessage(kInvalid, Question("c:\\new\\sub"), MB_YESNOCANCEL | MB_ICONQUESTION,
                     row.answer);
    // An empty text means that no second message is scripted, as in the Yes row.
    if (*row.followUp) {
        ui.ExpectMessage(kInvalid, row.followUp, MB_OK | MB_ICONINFORMATION, IDOK);
    }

    VerifyDirectory(program, "c:\\new\\sub");

    EXPECT_EQ(program.run.DirsOk, row.dirsOk);
    EXPECT_EQ(program.run.StopBatch, row.stopBatch);
    EXPECT_EQ(IsDir("c:\\new\\sub"), row.created);
}

// No and Cancel both clear DirsOk and create nothing. The difference is StopBatch, which Cancel
// alone sets.
INSTANTIATE_TEST_SUITE_P(Answers, VerifyAnswerTest,
                         ::testing::Values(AnswerCase{"Yes", IDYES, "", 1, 0, true},
                                           AnswerCase{"No", IDNO, kNoPair, 0, 0, false},
                                           AnswerCase{"Cancel", IDCANCEL, kEndSynq, 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Creation that cannot succeed: an unmapped drive, a file where a folder should be.
struct FailureCase {
    const char* name;
    const char* path;
};

class CreateFailureTest : public DirectoryCheckTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CreateFailureTest, SaysCannotCreateDirectory) {
    // Written for both rows, though only FileInTheWay runs into it: c:\file cannot hold a folder
    // sub because it is a file.
    windows.WriteFile("c:\\file", "not a folder");
    program.options.CreateNewDir = 1;
    ScriptedUi ui;
    ui.ExpectMessage("Error", "Cannot Create Directory", MB_OK | MB_ICONEXCLAMATION, IDOK);

    VerifyDirectory(program, GetParam().path);

    EXPECT_EQ(program.run.DirsOk, 0);
    // A failed creation costs this pair but, unlike Cancel, does not stop the batch.
    EXPECT_EQ(program.run.StopBatch, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, CreateFailureTest,
                         ::testing::Values(FailureCase{"UnmappedDrive", "q:\\work"},
                                           FailureCase{"FileInTheWay", "c:\\file\\sub"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectoryCheckTest, BothMissingAskTwiceEvenAfterCancel) {
    ScriptedUi ui;
    // The first answer sets StopBatch, yet the second path is still checked and asked about. The
    // No given there must not reset StopBatch, so it is still 1 at the end.
    ui.ExpectMessage(kInvalid, Question("c:\\one"), MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL)
        .ExpectMessage(kInvalid, kEndSynq, MB_OK | MB_ICONINFORMATION, IDOK)
        .ExpectMessage(kInvalid, Question("c:\\two"), MB_YESNOCANCEL | MB_ICONQUESTION, IDNO)
        .ExpectMessage(kInvalid, kNoPair, MB_OK | MB_ICONINFORMATION, IDOK);

    VerifyDirectory(program, "c:\\one");
    VerifyDirectory(program, "c:\\two");

    EXPECT_EQ(program.run.DirsOk, 0);
    EXPECT_EQ(program.run.StopBatch, 1);
}

TEST_F(DirectoryCheckTest, CreateDirectoryPathOnAnExistingPath) {
    windows.MakeDir("c:\\a\\b");
    EXPECT_EQ(CreateDirectoryPath(program, "c:\\a\\b"), 1);
    // A root has no level to create, so it counts as existing.
    EXPECT_EQ(CreateDirectoryPath(program, "c:\\"), 1);
}

} // namespace
