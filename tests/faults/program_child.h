// The real dirsyn42 /A started as a child on the console, with its answers from a file and its
// output kept, for the fault tests of whole runs.
#pragma once

#include "tests/faults/fault_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Built only where the program is (the build gives its path).
#ifdef DSQ_DIRSYN42

namespace faults {

class ProgramRunFixture : public FaultTest {
protected:
    // dirsyn42 /A in a child with input as its standard input and its output kept in a file;
    // fileLimit, when not 0, is the most bytes the child may write to any file.
    pid_t StartProgram(const std::string& input, rlim_t fileLimit = 0) {
        windows.WriteFile(windows.Root() + "/input.txt", input);
        const std::string in = windows.Root() + "/input.txt";
        const std::string out = windows.Root() + "/output.txt";
        pid_t child = fork();
        if (child == 0) {
            if (fileLimit != 0) {
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{fileLimit, fileLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            int inFd = open(in.c_str(), O_RDONLY);
            int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(inFd, 0);
            dup2(outFd, 1);
            dup2(outFd, 2);
            setenv("DIRSYNQR_UI", "console", 1);
            execl(DSQ_DIRSYN42, DSQ_DIRSYN42, "/A", static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    // The unattended run's exit code: 0 all in step, 2 when something failed.
    void ExpectProgramEnded(pid_t child, int exitCode = 0) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << Output();
        EXPECT_EQ(WEXITSTATUS(status), exitCode) << Output();
    }

    std::string Output() const { return windows.ReadFile(windows.Root() + "/output.txt"); }

    // The run from c:\one to d:\two killed at each moment: once that many files wait staged in
    // d:\two, or (a moment below 1) after a random delay of minDelayMs to minDelayMs + spanMs.
    // After each kill every file is whole, the next run finishes the work (expectWhole counts
    // the new files) and copies nothing the killed run staged. Returns how many kills found
    // more than stagedFloor files waiting staged.
    int KillAtMoments(const std::vector<int>& moments, int minDelayMs, int spanMs,
                      std::size_t stagedFloor, int files, const std::function<void()>& arrange,
                      const std::function<int()>& expectWhole) {
        std::mt19937 random(std::random_device{}());
        int stagedAtKill = 0;
        for (int staged : moments) {
            arrange();
            const pid_t child = StartProgram("");
            const int delayMs = minDelayMs + static_cast<int>(random() % spanMs);
            SCOPED_TRACE(staged > 0 ? "after " + std::to_string(staged) + " staged"
                                    : "after " + std::to_string(delayMs) + " ms");
            if (staged > 0) {
                WaitWhileRunning(child,
                                 [&] { return TempFilesIn("d:\\two") >= std::size_t(staged); });
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            }
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            stagedAtKill += TempFilesIn("d:\\two") > stagedFloor ? 1 : 0;
            expectWhole();

            ExpectProgramEnded(StartProgram(""));
            EXPECT_EQ(expectWhole(), files);
            EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
            // Dir2's backups are files of Dir2 to the next run, and go over; staged files do not.
            for (const std::string& copied : HostNames("c:\\one"))
                EXPECT_FALSE(IsTempName(copied)) << copied << " was copied";
        }
        return stagedAtKill;
    }

    // In step: a run changes no name of d:\two and not the stamp of its file firstName, and
    // leaves no staged file on either side.
    void ExpectARunChangesNothing(const std::string& firstName) {
        const auto before = HostNames("d:\\two");
        const std::time_t stamp = windows.Mtime("d:\\two\\" + firstName);
        ExpectProgramEnded(StartProgram(""));
        EXPECT_EQ(HostNames("d:\\two"), before);
        EXPECT_EQ(windows.Mtime("d:\\two\\" + firstName), stamp);
        EXPECT_EQ(TempFilesIn("c:\\one") + TempFilesIn("d:\\two"), 0u);
    }
};

} // namespace faults

#endif // DSQ_DIRSYN42
