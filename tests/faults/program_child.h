// The real dirsyn42 /A started as a child on the console, with its answers from a file and its
// output kept, for the fault tests of whole runs.
#pragma once

#include "tests/faults/fault_fixture.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>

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
};

} // namespace faults

#endif // DSQ_DIRSYN42
