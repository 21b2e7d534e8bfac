// Copies of one program find each other; copies of another program do not.
#include "platform/user/instance.h"
#include "tests/support/temp_windows.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kChildModule = "DSQ_INSTANCE_CHILD_MODULE";

// Run in a fresh copy of this test program: reports HasPreviousInstance through its exit code.
TEST(InstanceChild, ReportsWhetherAPreviousInstanceRuns) {
    const char* module = std::getenv(kChildModule);
    if (module == nullptr)
        GTEST_SKIP() << "only run as the second copy of Instance tests";
    std::_Exit(HasPreviousInstance(module) ? 1 : 0);
}

// What HasPreviousInstance says for module in another process of this program.
bool PreviousInstanceInAnotherProcess(const char* module) {
    const pid_t child = fork();
    if (child == 0) {
        setenv(kChildModule, module, 1);
        execl("/proc/self/exe", "instance-child",
              "--gtest_filter=InstanceChild.ReportsWhetherAPreviousInstanceRuns",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(Instance, CopiesOfOneModuleMeetAndOtherModulesDoNot) {
    TempWindows windows;
    EXPECT_FALSE(PreviousInstanceInAnotherProcess("DIRSYN42"));
    ASSERT_FALSE(HasPreviousInstance("DIRSYN42"));
    EXPECT_FALSE(HasPreviousInstance("DIRSYN42")); // this copy's own lock
    EXPECT_TRUE(PreviousInstanceInAnotherProcess("DIRSYN42"));
    EXPECT_TRUE(PreviousInstanceInAnotherProcess("dirsyn42"));
    EXPECT_FALSE(PreviousInstanceInAnotherProcess("SETWISE"));
}

} // namespace
