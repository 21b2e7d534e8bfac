// The real dirsyn42 in the console backend, answered line by line on its standard input.
#include "tests/shell/program_process.h"
#include "tests/shell/shell_fixture.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

// The d: copy of both.txt gets this fixed time, so the c: copy written without one counts as
// newer.
constexpr std::time_t kOld = 1577836800; // 2020-01-01

// The files cover three cases: new.txt is only in the source, only2.txt only in the target, and
// both.txt in each with different text and age. Which of them change tells which kind of
// synchronization ran.
class ConsoleEndToEndTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        windows.WriteFile("c:\\src\\new.txt", "new");
        windows.WriteFile("c:\\src\\both.txt", "newer");
        windows.WriteFile("d:\\dst\\both.txt", "older", kOld);
        windows.WriteFile("d:\\dst\\only2.txt", "stays");
    }
};

TEST_F(ConsoleEndToEndTest, TypesDirectoriesSetsAnOptionAndSynqs) {
    // Each line answers what the program is asking at that moment, so the lines must follow the
    // order of its windows and messages. A line with "=" gives a value to the control with that
    // id; the others choose a button by its text.
    const ProcessResult run = RunProgram(windows.Root(), "108=c:\\src\n"
                                                         "109=d:\\dst\n"
                                                         "Options...\n"
                                                         "131=1\n"
                                                         "141=0\n"
                                                         "143=1\n"
                                                         "OK\n"
                                                         "OK\n"
                                                         "Synq\n"
                                                         "OK To All\n"
                                                         "OK\n"
                                                         "Done\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("New Option Settings Have Been Saved As Defaults"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("--- Synq Confirmation"), std::string::npos);
    EXPECT_NE(run.output.find("SynqR Has Finished The Latest Operation Requested"),
              std::string::npos);
    // Without this check a script that ran out too early could pass, since the program answers the
    // remaining prompts itself at the end of input.
    EXPECT_EQ(run.output.find("(end of input"), std::string::npos) << run.output;

    // The missing file is added and the older one replaced, while only2.txt stays. With
    // CreateBackup at 0, no both.~tx may appear.
    EXPECT_EQ(windows.ReadFile("d:\\dst\\new.txt"), "new");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.txt"), "newer");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\only2.txt"), "stays");
    EXPECT_FALSE(windows.Exists("d:\\dst\\both.~tx"));
    // The source must be unchanged: this run copies from the first directory to the second only.
    EXPECT_EQ(windows.ReadFile("c:\\src\\both.txt"), "newer");
    EXPECT_FALSE(windows.Exists("c:\\src\\only2.txt"));

    // The typed directories and the changed options must also reach the settings file, not just
    // the running session.
    EXPECT_EQ(Setting("Path1"), "c:\\src");
    EXPECT_EQ(Setting("Path2"), "d:\\dst");
    EXPECT_EQ(Setting("Add1To2"), "1");
    EXPECT_EQ(Setting("SynqOnly"), "0");
    EXPECT_EQ(Setting("CreateBackup"), "0");
}

// End of input counts as closing the window, not as pressing Synq, so the older file stays
// although both directories are set and a newer copy is waiting.
TEST_F(ConsoleEndToEndTest, WithoutInputTheWindowClosesSafely) {
    WriteSettings({{"Path1", "c:\\src"}, {"Path2", "d:\\dst"}});
    const ProcessResult run = RunProgram(windows.Root(), "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("(end of input: Close)"), std::string::npos) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.txt"), "older");
    EXPECT_EQ(Setting("Path1"), "c:\\src");
}

// With /A the run needs no answers: confirmation is off and the closing message is left out. The
// older both.txt is updated, but new.txt is not added, as nothing here turns on Add1To2.
TEST_F(ConsoleEndToEndTest, AutoStartRunsTheStoredDirectoriesAndEnds) {
    WriteSettings({{"Path1", "c:\\src"},
                   {"Path2", "d:\\dst"},
                   {"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"}});
    const ProcessResult run = RunProgram(windows.Root(), "", "/A");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.find("SynqR Has Finished"), std::string::npos) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.txt"), "newer");
    EXPECT_FALSE(windows.Exists("d:\\dst\\new.txt"));
}

// The cron form: no terminal and no input. The size warning is answered by bypassing the
// pair, so a newer empty file does not replace a large one.
TEST_F(ConsoleEndToEndTest, AutoStartWithoutInputBypassesTheSizeWarning) {
    // The empty file is the newer one, so by date alone it would replace the one of 1,048,576
    // bytes. This difference is what brings up the size warning.
    windows.WriteFile("c:\\src\\big.dat", "");
    windows.WriteFile("d:\\dst\\big.dat", std::string(1 << 20, 'x'), kOld);
    WriteSettings({{"Path1", "c:\\src"},
                   {"Path2", "d:\\dst"},
                   {"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"}});
    const ProcessResult run = RunProgram(windows.Root(), "", "/A");
    // Exit code 1 tells a calling script that a pair was skipped, even though the run went through
    // to its end.
    EXPECT_EQ(run.exitCode, 1) << "a file pair was left as it was";
    EXPECT_NE(run.output.find("Do You Wish To ByPass This File Pair?"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("(end of input: Yes)"), std::string::npos) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\big.dat").size(), std::size_t(1) << 20);
    // Bypassing applies to the one pair only; both.txt is still updated in the same run.
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.txt"), "newer");
}

// LastBatch=2 picks the list to run. The first list would copy b.txt into c:\src, so its absence
// there proves that this list was not touched.
TEST_F(ConsoleEndToEndTest, AutoStartRunsTheLastBatchListAndEnds) {
    windows.WriteFile("c:\\two\\b.txt", "bee");
    windows.MakeDir("d:\\two");
    WriteSettings({{"SelectSeparate", "0"},
                   {"UseBatchFile", "1"},
                   {"SynqOnly", "0"},
                   {"Add1To2", "1"},
                   {"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"},
                   {"LastBatch", "2"}},
                  "[Batch1]\r\nDescription=Unused\r\nDirPair1=c:\\two c:\\src\r\n"
                  "[Batch2]\r\nDescription=Both\r\nDirPair1=c:\\src d:\\dst\r\n"
                  "DirPair2=c:\\two!d:\\two\r\n");
    // The switch is given in lower case here and in upper case above; both must start the run. The
    // two pairs of the list also use different separators, a blank and "!".
    const ProcessResult run = RunProgram(windows.Root(), "", "/a");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\new.txt"), "new");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.txt"), "newer");
    EXPECT_EQ(windows.ReadFile("d:\\two\\b.txt"), "bee");
    EXPECT_FALSE(windows.Exists("c:\\src\\b.txt"));
    // An automatic run leaves the stored choice as it was, so the next one starts the same list.
    EXPECT_EQ(Setting("LastBatch"), "2");
}

// The input opens Help, follows the Options topic with "o", goes through the Help and Cancel
// buttons, and ends with Done.
TEST_F(ConsoleEndToEndTest, HelpShowsTheTopicsText) {
    const ProcessResult run = RunProgram(windows.Root(), "Help...\no\nHelp\nCancel\nDone\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("--- Help"), std::string::npos) << run.output;
    // The index first (its list of topics, one per line), then the Options topic.
    const std::size_t index = run.output.find("  - Choosing the directories\n");
    EXPECT_NE(index, std::string::npos) << run.output;
    // The search starts at the index position, so the topic text counts only if it comes after the
    // index.
    EXPECT_NE(run.output.find("Create Backup Files: before a file is overwritten", index),
              std::string::npos)
        << run.output;
    // A tag in the output would mean that the topic was printed as raw markup and not as text.
    EXPECT_EQ(run.output.find("<p>"), std::string::npos);
}

} // namespace

namespace {

// With BWCC.DLL in the SYSTEM folder and the styled look chosen, the program shows the styled
// layout and its messages through the module.
TEST_F(ConsoleEndToEndTest, StyledLookWithTheModuleInstalled) {
#ifndef DSQ_BWCC_MODULE
    // DSQ_BWCC_MODULE holds the path of the built module. The other branch uses it and would not
    // compile without it, so the choice is made by the preprocessor and the test reports itself as
    // skipped.
    GTEST_SKIP() << "BWCC.DLL is built with the graphical backend only";
#else
    // The module must be in place before the program starts. UseBorDlg=1 alone is not enough,
    // since the load switches it off when the module is absent.
    windows.WriteFile(windows.WindowsDir() + "/SYSTEM/BWCC.DLL", ReadText(DSQ_BWCC_MODULE));
    WriteSettings({{"UseBorDlg", "1"}});
    const ProcessResult run = RunProgram(windows.Root(), "o\nOK\nOK\nDone\n");
    EXPECT_EQ(run.exitCode, 0);
    // The button row, with "Options" and "Help" written without dots, is the mark of the styled
    // layout; in the plain one the script has to answer "Options..." and "Help...".
    EXPECT_NE(run.output.find("[Synq] [Options] [Done] [Help]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[Inc/Exc...]"), std::string::npos);
    EXPECT_NE(run.output.find("Option Settings Will Be Used For This Session Only"),
              std::string::npos);
#endif
}

} // namespace
