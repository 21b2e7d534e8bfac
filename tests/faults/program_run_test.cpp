// Whole runs of dirsyn42 /A on the console that something interrupts: a disk that fills in
// the middle of the run, and the program killed in the middle of a large copy and started
// again. Nothing on either disk is damaged or lost, the failure has its message, and what
// the killed run left is neither copied nor kept by the next.
#include "tests/faults/program_child.h"
#include "tests/support/settings_text.h"

#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>

#ifdef DSQ_DIRSYN42

namespace faults {
namespace {

constexpr off_t kBigSize = 256 * 1024 * 1024;

class ProgramRunTest : public ProgramRunFixture {
protected:
    void SetUp() override {
        ProgramRunFixture::SetUp();
        // One pair, new files added both ways, no questions asked.
        windows.WriteFile(windows.WindowsDir() + "/DIRSYNQR.INI",
                          SettingsFileText({{"SynqOnly", "0"},
                                            {"AddBothWays", "1"},
                                            {"ConfirmEveryFile", "0"},
                                            {"CreateBackup", "0"},
                                            {"CreateNewDir", "1"},
                                            {"Path1", "c:\\one"},
                                            {"Path2", "d:\\two"}}));
    }

    std::int64_t HostSize(const std::string& dosPath) const {
        struct stat st {};
        return stat(windows.Host(dosPath).c_str(), &st) == 0 ? st.st_size : -1;
    }
};

// The disk fills while the large file is copied: its copy is reported, the old target stays,
// and after OK the rest of the pair is done.
TEST_F(ProgramRunTest, DiskThatFillsLeavesTheOldTargetAndTheRestIsDone) {
    windows.WriteFile("c:\\one\\a.txt", "first", kNewTime);
    windows.WriteFile("c:\\one\\big.dat", std::string(200 * 1024, 'n'), kNewTime);
    windows.WriteFile("c:\\one\\c.txt", "last", kNewTime);
    windows.WriteFile("d:\\two\\big.dat", "old target", kOldTime);

    ExpectProgramEnded(StartProgram("OK\nOK\nOK\n", 64 * 1024), 2);

    EXPECT_NE(Output().find("Cannot Execute Copy Of c:\\one\\big.dat To d:\\two\\big.dat."),
              std::string::npos)
        << Output();
    ASSERT_EQ(HostSize("d:\\two\\big.dat"), 10);
    EXPECT_EQ(windows.ReadFile("d:\\two\\big.dat"), "old target");
    EXPECT_EQ(windows.Mtime("d:\\two\\big.dat"), kOldTime);
    EXPECT_EQ(windows.ReadFile("d:\\two\\a.txt"), "first");
    EXPECT_EQ(windows.ReadFile("d:\\two\\c.txt"), "last");
    EXPECT_EQ(HostSize("c:\\one\\big.dat"), 200 * 1024);
    EXPECT_EQ(TempFilesIn("c:\\one") + TempFilesIn("d:\\two"), 0u);
}

// Killed in the middle of a large copy: the old target stays; the next run neither copies
// the temporary file back to Dir1 nor keeps it, and completes the copy.
TEST_F(ProgramRunTest, KilledRunLeavesNothingTheNextRunCopiesOrKeeps) {
    windows.WriteFile("c:\\one\\big.dat", "");
    ASSERT_EQ(truncate(windows.Host("c:\\one\\big.dat").c_str(), kBigSize), 0);
    windows.SetMtime("c:\\one\\big.dat", kNewTime);
    windows.WriteFile("d:\\two\\big.dat", "old target", kOldTime);
    windows.WriteFile("d:\\two\\notes.txt", "notes", kOldTime);

    pid_t child = StartProgram("");
    ASSERT_TRUE(WaitWhileRunning(child, [&] { return TempFileSize("d:\\two") > 0; }))
        << "the copy ended before it could be killed: " << Output();
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(HostSize("d:\\two\\big.dat"), 10);
    EXPECT_EQ(windows.ReadFile("d:\\two\\big.dat"), "old target");
    EXPECT_EQ(TempFilesIn("d:\\two"), 1u);

    ExpectProgramEnded(StartProgram(""));
    EXPECT_EQ(HostSize("d:\\two\\big.dat"), kBigSize);
    EXPECT_EQ(windows.Mtime("d:\\two\\big.dat"), kNewTime);
    EXPECT_EQ(HostNames("c:\\one"), (std::vector<std::string>{"big.dat", "notes.txt"}));
    EXPECT_EQ(HostNames("d:\\two"), (std::vector<std::string>{"big.dat", "notes.txt"}));
}

// With backups on, the program is killed at many moments: while copies of a group wait
// staged beside their targets, and at random. Every Dir2 file is whole under its name, old or
// new, and a new one has its old version as its backup; what the killed run staged is seen by
// no listing, never copied to Dir1 and cleared by the next run, which finishes the work; the
// run after that changes nothing.
TEST_F(ProgramRunTest, KilledBetweenStagingAndRenamingEveryTargetStaysWhole) {
    constexpr int kFiles = 120; // with their backups within the 300 entries of a folder
    const std::string kSize(48 * 1024, 'x');
    auto name = NumberedName;
    auto version = [&](const char* which, int i) { return std::string(which) + name(i) + kSize; };
    windows.WriteFile(windows.WindowsDir() + "/DIRSYNQR.INI",
                      SettingsFileText({{"SynqOnly", "0"},
                                        {"AddBothWays", "1"},
                                        {"ConfirmEveryFile", "0"},
                                        {"CreateBackup", "1"},
                                        {"CreateNewDir", "1"},
                                        {"Path1", "c:\\one"},
                                        {"Path2", "d:\\two"}}));
    auto arrange = [&] {
        std::filesystem::remove_all(windows.Host("d:\\two"));
        std::filesystem::create_directory(windows.Host("d:\\two"));
        for (int i = 0; i < kFiles; ++i) {
            windows.WriteFile("c:\\one\\" + name(i), version("new", i), kNewTime);
            windows.WriteFile("d:\\two\\" + name(i), version("old", i), kOldTime);
        }
    };
    auto expectWhole = [&] { return ExpectEveryFileWhole(kFiles, version); };

    // A kill once this many copies wait staged, then at random moments.
    const int stagedAtKill =
        KillAtMoments({1, 5, 16, 31, -1, -1, -1}, 0, 400, 0, kFiles, arrange, expectWhole);
    EXPECT_GE(stagedAtKill, 1) << "no kill came while copies waited staged";
    ExpectARunChangesNothing(name(0));
}

} // namespace
} // namespace faults

#endif // DSQ_DIRSYN42
