// The preview (/L) of the real dirsyn42: it lists what a Synq would do, file by file, the
// following real run does just that, and the preview leaves every file as it found it.
#include "tests/shell/program_process.h"
#include "tests/shell/shell_fixture.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every file and folder below root, each file with its contents and time; the test's own
// input and output files are not part of the tree.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // The single-copy lock is the program's, not a file of the tree.
        if (name == "input.txt" || name == "output.txt" || name == ".dirsyn42.lock")
            continue;
        const std::string path = entry.path().string();
        if (entry.is_directory()) {
            tree[path] = "<dir>";
            continue;
        }
        tree[path] = ReadText(path) + "@" +
                     std::to_string(static_cast<long long>(
                         fs::last_write_time(entry.path()).time_since_epoch().count()));
    }
    return tree;
}

// The actions of a plan or a log, as "copy <source> -> <target>", "backup <file>" and
// "delete <file>", in order.
std::vector<std::string> Actions(const std::string& text, bool plan) {
    const std::vector<std::pair<std::string, std::string>> verbs =
        plan ? std::vector<std::pair<std::string, std::string>>{{"  Copy ", "copy "},
                                                                {"  Back Up ", "backup "},
                                                                {"  Delete ", "delete "}}
             : std::vector<std::pair<std::string, std::string>>{{"  Copied ", "copy "},
                                                                {"  Backup Made ", "backup "},
                                                                {"  Deleted ", "delete "}};
    std::vector<std::string> actions;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Log lines begin with the date and time.
        if (!plan && line.size() > 20)
            line = line.substr(20);
        for (const auto& [verb, kind] : verbs) {
            if (line.rfind(verb, 0) != 0)
                continue;
            std::string rest = line.substr(verb.size());
            // The reason in brackets, and a backup's own name, are not compared.
            if (const std::size_t bracket = rest.find(" ("); bracket != std::string::npos)
                rest = rest.substr(0, bracket);
            if (kind == "backup ")
                rest = rest.substr(0, rest.find(" -> "));
            actions.push_back(kind + rest);
        }
    }
    return actions;
}

class PreviewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        now = std::time(nullptr);
    }

    // Runs /L /A and then /A on the same tree: the plan must be what the run then does, and
    // the preview must change nothing at all.
    using Plan = std::vector<std::string>;
    void PreviewThenRun(const std::optional<Plan>& expected) {
        const auto before = Snapshot(windows.Root());
        const ProcessResult preview = RunProgram(windows.Root(), "", "/L /A");
        EXPECT_EQ(Snapshot(windows.Root()), before) << preview.output;
        EXPECT_FALSE(fs::exists(windows.RunLogPath())) << preview.output;
        const std::vector<std::string> planned = Actions(preview.output, true);
        if (expected) {
            EXPECT_EQ(planned, *expected) << preview.output;
        }

        const ProcessResult run = RunProgram(windows.Root(), "", "/A");
        EXPECT_EQ(Actions(ReadText(windows.RunLogPath()), false), planned)
            << preview.output << "\n---\n"
            << run.output;
        EXPECT_EQ(run.exitCode, preview.exitCode) << run.output;
        plan = preview.output;
        if (std::getenv("DSQ_SHOW_PLAN"))
            std::cout << plan;
    }

    std::time_t now = 0;
    std::string plan;
};

TEST_F(PreviewTest, APairIsListedFileByFileAndTheRunDoesThat) {
    windows.WriteFile("c:\\src\\both.txt", "newer", now);
    windows.WriteFile("d:\\dst\\both.txt", "older", now - 3600);
    windows.WriteFile("c:\\src\\new.txt", "new", now);
    windows.WriteFile("c:\\src\\same.txt", "same", now - 7200);
    windows.WriteFile("d:\\dst\\same.txt", "same", now - 7200);
    windows.WriteFile("d:\\dst\\only2.txt", "only two", now);
    // Keys the settings file lacks would be repaired by a run; the preview repairs nothing.
    std::string settings = SettingsFileText({{"Path1", "c:\\src"},
                                             {"Path2", "d:\\dst"},
                                             {"SynqOnly", "0"},
                                             {"Add1To2", "1"},
                                             {"ConfirmEveryFile", "0"},
                                             {"CreateBackup", "1"}});
    settings.erase(settings.find("HiddenFilter=0\r\n"), 16);
    windows.WriteFile(SettingsPath(), settings);
    // An option file whose filter keys are missing: a run writes them in, the preview not.
    windows.WriteFile("c:\\src\\OPTIONS.SYQ",
                      "[DIRSYNQR]\r\nSynqOnly=0\r\nAdd1To2=1\r\nAddBothWays=0\r\nCleanUp=0\r\n"
                      "ConfirmEveryFile=0\r\nCreateBackup=1\r\nCreateNewDir=0\r\nIncl=0\r\n"
                      "Excl=1\r\nInclFile=0\r\nExclFile=1\r\nExtString=\r\nFileString=\r\n");
    PreviewThenRun(Plan{"backup d:\\dst\\both.txt", "copy c:\\src\\both.txt -> d:\\dst\\both.txt",
                        "copy c:\\src\\new.txt -> d:\\dst\\new.txt"});
    EXPECT_NE(plan.find("Synq Preview"), std::string::npos) << plan;
    // The run did repair what the preview left alone.
    EXPECT_NE(windows.ReadFile(SettingsPath()).find("HiddenFilter="), std::string::npos);
    EXPECT_NE(windows.ReadFile("c:\\src\\OPTIONS.SYQ").find("HiddenFilter="), std::string::npos);
    EXPECT_EQ(windows.ReadFile("d:\\dst\\both.txt"), "newer");
    EXPECT_EQ(windows.ReadFile("d:\\dst\\new.txt"), "new");
}

// A walk into a Dir 2 that does not exist yet: the preview lists the folders it would make
// and the copies into them; the run makes them.
TEST_F(PreviewTest, AWalkListsTheDirectoriesItWouldCreate) {
    windows.WriteFile("c:\\top\\a.txt", "a", now);
    windows.WriteFile("c:\\top\\sub\\b.txt", "b", now);
    WriteSettings({{"Path1", "c:\\top"},
                   {"Path2", "d:\\top"},
                   {"SelectSeparate", "0"},
                   {"UseDir1And", "1"},
                   {"SynqOnly", "0"},
                   {"Add1To2", "1"},
                   {"CreateNewDir", "1"},
                   {"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"}});
    PreviewThenRun(Plan{"copy c:\\top\\a.txt -> d:\\top\\a.txt",
                        "copy c:\\top\\sub\\b.txt -> d:\\top\\sub\\b.txt"});
    EXPECT_NE(plan.find("  Create Directory d:\\top\n"), std::string::npos) << plan;
    EXPECT_NE(plan.find("  Create Directory d:\\top\\sub\n"), std::string::npos) << plan;
    EXPECT_EQ(windows.ReadFile("d:\\top\\sub\\b.txt"), "b");
}

// A batch list with a CleanUp: the mass deletion question and each confirmation are taken as
// an unattended run takes them, and listed with their answers.
TEST_F(PreviewTest, ABatchListTakesTheUnattendedAnswers) {
    windows.WriteFile("c:\\one\\a.txt", "a", now);
    windows.WriteFile("d:\\one\\a.txt", "old a", now - 3600);
    windows.MakeDir("c:\\two");
    for (const char* name : {"x.txt", "y.txt"})
        windows.WriteFile(std::string("d:\\two\\") + name, "kept", now);
    WriteSettings({{"SelectSeparate", "0"},
                   {"UseBatchFile", "1"},
                   {"SynqOnly", "0"},
                   {"CleanUp", "1"},
                   {"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"},
                   {"LastBatch", "1"}},
                  "[Batch1]\r\nDescription=Both\r\nDirPair1=c:\\one d:\\one\r\n"
                  "DirPair2=c:\\two!d:\\two\r\n");
    PreviewThenRun(Plan{});
    EXPECT_NE(plan.find("  Question \"Synq Confirmation\": c:\\one\\a.txt -> d:\\one\\a.txt -> "),
              std::string::npos)
        << plan;
    EXPECT_NE(plan.find("  Question \"Mass Deletion Warning\": The CleanUp Would Delete All 2 "
                        "Files In d:\\two."),
              std::string::npos)
        << plan;
    EXPECT_NE(plan.find(" -> No\n"), std::string::npos) << plan;
    EXPECT_EQ(windows.ReadFile("d:\\two\\x.txt"), "kept");
}

// A read-only target is refused in the plan as the copy refuses it, with its message and the
// answer an unattended run gives it (which may end the pair).
TEST_F(PreviewTest, AReadOnlyTargetIsRefusedInThePlanAsInTheRun) {
    windows.WriteFile("c:\\src\\a.txt", "newer", now);
    windows.WriteFile("d:\\dst\\a.txt", "older", now - 3600);
    fs::permissions(windows.Host("d:\\dst\\a.txt"), fs::perms::owner_write | fs::perms::group_write,
                    fs::perm_options::remove);
    windows.WriteFile("c:\\src\\b.txt", "new", now);
    WriteSettings({{"Path1", "c:\\src"},
                   {"Path2", "d:\\dst"},
                   {"SynqOnly", "0"},
                   {"Add1To2", "1"},
                   {"ReadOnlyFilter", "2"},
                   {"ConfirmEveryFile", "0"},
                   {"CreateBackup", "0"}});
    PreviewThenRun(std::nullopt);
    EXPECT_NE(plan.find("  Leave As It Is c:\\src\\a.txt -> d:\\dst\\a.txt (The Target Is "
                        "Read-Only)"),
              std::string::npos)
        << plan;
    EXPECT_NE(plan.find("  Question \"Error\": Cannot Open d:\\dst\\a.txt For Writing."),
              std::string::npos)
        << plan;
    EXPECT_EQ(windows.ReadFile("d:\\dst\\a.txt"), "older");
}

// Without /A the plan is shown in its own window, one line per item, with one OK button.
TEST_F(PreviewTest, WithoutAutoStartThePlanHasItsWindow) {
    windows.WriteFile("c:\\src\\new.txt", "new", now);
    windows.MakeDir("d:\\dst");
    WriteSettings({{"Path1", "c:\\src"},
                   {"Path2", "d:\\dst"},
                   {"SynqOnly", "0"},
                   {"Add1To2", "1"},
                   {"ConfirmEveryFile", "0"}});
    const auto before = Snapshot(windows.Root());
    const ProcessResult preview = RunProgram(windows.Root(), "OK\n", "/l");
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(Snapshot(windows.Root()), before);
    const std::size_t window = preview.output.find("--- Synq Preview\n");
    ASSERT_NE(window, std::string::npos) << preview.output;
    EXPECT_NE(preview.output.find("Copy c:\\src\\new.txt -> d:\\dst\\new.txt (New)", window),
              std::string::npos)
        << preview.output;
    EXPECT_NE(preview.output.find("[OK]\n", window), std::string::npos) << preview.output;
    EXPECT_FALSE(windows.Exists("d:\\dst\\new.txt"));
}

} // namespace
