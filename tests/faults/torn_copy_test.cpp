// A source rewritten in place while it is copied, its size and its two-second stamp kept (an
// editor saving twice within one stamp): the copy would hold the head of one version and the
// tail of the other, with the source's final stamp, and every later Synq would take the pair
// for in step. It fails as a copy of a changed source does; the old target stays.
#include "fileops/file_step_hook.h"
#include "fileops/transfer.h"
#include "platform/user/message_box.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace faults {
namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kBlocks = 16;

// Rewrites the file in place with other bytes of the same size and puts its exact old
// modification time back, as nothing but the change time can tell.
void RewriteKeepingTimeAndSize(const std::string& host) {
    struct stat before {};
    ASSERT_EQ(stat(host.c_str(), &before), 0);
    const int fd = open(host.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string other(kBlock, 'b');
    for (std::size_t i = 0; i < kBlocks; ++i)
        ASSERT_EQ(pwrite(fd, other.data(), other.size(), static_cast<off_t>(i * kBlock)),
                  static_cast<ssize_t>(other.size()));
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

class TornCopyTest : public FaultTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override { SetFileStepHook({}); }
};

TEST_P(TornCopyTest, ARewriteWithinOneStampFailsTheCopy) {
    const std::string source = "c:\\one\\report.dat";
    const std::string target = "d:\\two\\report.dat";
    windows.WriteFile(source, std::string(kBlock * kBlocks, 'a'), kNewTime);
    windows.WriteFile(target, "old target", kOldTime);
    const int rewriteAfter = GetParam();
    int blocks = 0;
    SetFileStepHook([&] {
        if (++blocks == rewriteAfter)
            RewriteKeepingTimeAndSize(windows.Host(source));
    });
    ScriptedUi ui;
    ui.ExpectMessage("Error", CannotCopy(source, target), MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);

    TransferFile(program, source, target);

    EXPECT_EQ(windows.ReadFile(target), "old target");
    EXPECT_EQ(windows.Mtime(target), kOldTime);
    EXPECT_EQ(windows.Mtime(source), kNewTime) << "the rewrite kept the stamp";
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);

    // Once the source rests, the next copy takes its new contents whole.
    SetFileStepHook({});
    TransferFile(program, source, target);
    EXPECT_EQ(windows.ReadFile(target), std::string(kBlock * kBlocks, 'b'));
}

INSTANTIATE_TEST_SUITE_P(Moments, TornCopyTest, ::testing::Values(1, 8, 16), [](const auto& info) {
    return "AfterBlock" + std::to_string(info.param);
});

} // namespace
} // namespace faults
