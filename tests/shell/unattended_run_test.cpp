// The real dirsyn42 under /A: its exit code from a real cause, its summary line and its log.
#include "platform/report/run_log.h"
#include "tests/shell/program_process.h"
#include "tests/shell/shell_fixture.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kOld = 1577836800; // 2020-01-01

std::string LastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

class UnattendedRunTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        now = std::time(nullptr);
    }

    // A plain unattended pair c:\src -> d:\dst, copying the newer files and adding new ones.
    std::map<std::string, std::string> PairSettings() const {
        return {{"Path1", "c:\\src"},   {"Path2", "d:\\dst"},      {"SynqOnly", "0"},
                {"Add1To2", "1"},       {"ConfirmEveryFile", "0"}, {"CreateBackup", "0"},
                {"ReadOnlyFilter", "2"}};
    }

    void MakeReadOnly(const std::string& dosPath) {
        fs::permissions(windows.Host(dosPath),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }

    // A newer c:\src\a.txt over a read-only d:\dst\a.txt, with the pair's settings.
    void ArrangeReadOnlyTarget() {
        windows.WriteFile("c:\\src\\a.txt", "new", now);
        windows.WriteFile("d:\\dst\\a.txt", "old", now - 3600);
        MakeReadOnly("d:\\dst\\a.txt");
        WriteSettings(PairSettings());
    }

    std::string Log() const { return ReadText(windows.RunLogPath()); }

    std::time_t now = 0;
};

TEST_F(UnattendedRunTest, EveryFileInStepEndsWithZero) {
    windows.WriteFile("c:\\src\\a.txt", "new", now);
    windows.WriteFile("d:\\dst\\a.txt", "old", now - 3600);
    WriteSettings(PairSettings());
    const ProcessResult run = RunProgram(windows.Root(), "", "/A");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\a.txt"), "new");
    EXPECT_EQ(LastLine(run.output), "Synq Summary: 1 Copied, 0 Backups Made, 0 Deleted, 0 Left "
                                    "As They Were, 0 Failed, 0 Names Left Out")
        << run.output;
}

// A read-only target is refused and stays; the question after it is taken unattended.
TEST_F(UnattendedRunTest, ARefusedReadOnlyTargetEndsWithOne) {
    ArrangeReadOnlyTarget();
    const ProcessResult run = RunProgram(windows.Root(), "", "/A");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\a.txt"), "old");
    EXPECT_NE(LastLine(run.output).find("1 Left As It Was"), std::string::npos) << run.output;
}

// Dir 2 lies on a drive whose root is gone: the directory cannot be created.
TEST_F(UnattendedRunTest, ADirectoryThatCannotBeCreatedEndsWithTwo) {
    windows.WriteFile("c:\\src\\a.txt", "new", now);
    windows.MapDriveTo('e', windows.Root() + "/no_such_root");
    auto settings = PairSettings();
    settings["Path2"] = "e:\\dst";
    settings["CreateNewDir"] = "1";
    WriteSettings(settings);
    const ProcessResult run = RunProgram(windows.Root(), "OK\n", "/A");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("Cannot Create Directory"), std::string::npos) << run.output;
    EXPECT_NE(LastLine(run.output).find("1 Failed"), std::string::npos) << run.output;
}

// Cancel in the question about a missing Dir 2 ends the whole Synq.
TEST_F(UnattendedRunTest, CancelInAQuestionEndsWithThree) {
    windows.WriteFile("c:\\src\\a.txt", "new", now);
    WriteSettings(PairSettings());
    const ProcessResult run = RunProgram(windows.Root(), "Cancel\nOK\n", "/A");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("Will End This Synq Without Trying Further Directories"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(windows.Exists("d:\\dst"));
    EXPECT_EQ(LastLine(run.output).rfind("Synq Cancelled: ", 0), 0u) << run.output;
}

// A mirror whose Dir 1 is empty (a disk that was not mounted): unattended, the mass deletion
// question is answered No, nothing is deleted, and the run says files were left as they were.
TEST_F(UnattendedRunTest, AnEmptyDir1UnderCleanUpDeletesNothing) {
    windows.MakeDir("c:\\src");
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        windows.WriteFile(std::string("d:\\dst\\") + name, "kept", now);
    auto settings = PairSettings();
    settings["Add1To2"] = "0";
    settings["CleanUp"] = "1";
    WriteSettings(settings);
    const ProcessResult run = RunProgram(windows.Root(), "", "/A");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("--- Mass Deletion Warning\nThe CleanUp Would Delete All 3 Files "
                              "In d:\\dst."),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("(end of input: No)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("--- Synq CleanUp Confirmation"), std::string::npos) << run.output;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_EQ(windows.ReadFile(std::string("d:\\dst\\") + name), "kept");
    EXPECT_NE(LastLine(run.output).find("0 Deleted, 3 Left As They Were"), std::string::npos)
        << run.output;
}

TEST_F(UnattendedRunTest, WithoutAutoStartTheExitCodeStaysZero) {
    ArrangeReadOnlyTarget();
    const ProcessResult run = RunProgram(windows.Root(), "Synq\nOK\nOK\nDone\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("For Writing"), std::string::npos) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\a.txt"), "old");
}

// One run with a copy, a backup, an aged deletion, a refused read-only target and a failed
// copy (Dir 2 holds a folder where the new file would go): the summary names each, and the
// log holds one line per action with both paths and the reasons.
TEST_F(UnattendedRunTest, SummaryAndLogOfEveryKindOfAction) {
    windows.WriteFile("c:\\src\\both.txt", "newer", now);
    windows.WriteFile("d:\\dst\\both.txt", "older", now - 86400);
    windows.WriteFile("c:\\src\\ro.bak", "newer", now);
    windows.WriteFile("d:\\dst\\ro.bak", "older", now - 86400);
    MakeReadOnly("d:\\dst\\ro.bak");
    windows.WriteFile("c:\\src\\x.txt", "new", now);
    windows.MakeDir("d:\\dst\\x.txt");
    windows.WriteFile("d:\\dst\\old.txt", "aged", kOld);
    auto settings = PairSettings();
    settings["CreateBackup"] = "1";
    settings["ExclDays"] = "1";
    settings["ExclDaysString"] = "30";
    settings["ExclDaysDriveString"] = "[-d-]";
    WriteSettings(settings);
    // OK to the aged deletion, then OK to each of the two messages about the copies.
    const ProcessResult run = RunProgram(windows.Root(), "OK\nOK\nOK\n", "/A");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.txt"), "newer");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.~tx"), "older");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\ro.bak"), "older");
    EXPECT_FALSE(windows.Exists("d:\\dst\\old.txt"));
    const std::string summary = "1 Copied, 1 Backup Made, 1 Deleted, 1 Left As It Was, 1 Failed, "
                                "0 Names Left Out";
    EXPECT_EQ(LastLine(run.output), "Synq Summary: " + summary) << run.output;

    const std::string log = Log();
    for (const std::string& line : {
             std::string("Synq Started"),
             std::string("Pair c:\\src - d:\\dst"),
             std::string("  Deleted d:\\dst\\old.txt (Older Than 30 Days)"),
             std::string("  Backup Made d:\\dst\\both.txt -> d:\\dst\\both.~tx"),
             std::string("  Copied c:\\src\\both.txt -> d:\\dst\\both.txt ("),
             std::string("  Left As It Was c:\\src\\ro.bak -> d:\\dst\\ro.bak (The Target Is "
                         "Read-Only)"),
             std::string("  Failed c:\\src\\x.txt -> d:\\dst\\x.txt: Cannot Open The Target "
                         "For Writing"),
             "Pair Summary: " + summary,
             "Synq Summary: " + summary,
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // Each line starts with the date and time.
    EXPECT_EQ(log.size() > 20 ? log[4] : ' ', '-') << log;
    EXPECT_EQ(log.size() > 20 ? log[13] : ' ', ':') << log;
}

// A log that the next lines would take to its limit moves to synq.log.1 (replacing the older
// one) and a new log begins; neither reaches the limit.
TEST_F(UnattendedRunTest, TheLogRotatesIntoOneOlderFile) {
    windows.WriteFile("c:\\src\\a.txt", "new", now);
    WriteSettings(PairSettings());
    windows.MakeDir(windows.StateHome() + "/dirsynqr");
    const std::string full(static_cast<std::size_t>(kRunLogLimit) - 10, 'x');
    windows.WriteFile(windows.RunLogPath(), full);
    windows.WriteFile(windows.RunLogPath() + ".1", "the oldest lines\n");

    windows.MakeDir("d:\\dst");
    const ProcessResult run = RunProgram(windows.Root(), "", "/A");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadText(windows.RunLogPath() + ".1"), full);
    const std::string log = Log();
    EXPECT_EQ(log.find("xxxxxxxx"), std::string::npos);
    EXPECT_NE(log.find("Copied c:\\src\\a.txt -> d:\\dst\\a.txt"), std::string::npos) << log;
    EXPECT_LT(fs::file_size(windows.RunLogPath()), static_cast<std::uintmax_t>(kRunLogLimit));

    // The next run appends to the new log.
    windows.WriteFile("c:\\src\\b.txt", "bee", now);
    ASSERT_EQ(RunProgram(windows.Root(), "", "/A").exitCode, 0);
    EXPECT_NE(Log().find("Copied c:\\src\\b.txt -> d:\\dst\\b.txt"), std::string::npos);
    EXPECT_EQ(ReadText(windows.RunLogPath() + ".1"), full);
}

} // namespace
