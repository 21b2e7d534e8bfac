// A group of staged host files whose caller fails while the group is placed: what is placed by
// then stays, every file not come to yet is erased, and each flush under way is waited for
// before its file is closed.
#include "platform/host/staged_flusher.h"
#include "platform/host/staged_replace.h"
#include "tests/support/temp_windows.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 6;

class StagedGroupTest : public ::testing::Test {
protected:
    void TearDown() override { HoldStagedFlushesUntilAwaited(false); }

    std::string Target(int i) const { return temp_.Root() + "/f" + std::to_string(i); }
    std::string Temp(int i) const { return Target(i) + ".staged"; }

    // Each target holds "old"; each staged file beside it "new", open and not yet flushed.
    std::vector<StagedFile> Stage() {
        std::vector<StagedFile> files(kFiles);
        for (int i = 0; i < kFiles; ++i) {
            temp_.WriteFile(Target(i), "old");
            StagedFile& file = files[static_cast<std::size_t>(i)];
            file.Fd = open(Temp(i).c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            EXPECT_EQ(write(file.Fd, "new", 3), 3);
            file.Target = StagedTargetKind::ReplacesFile;
            file.Name = Target(i);
            file.Folder = temp_.Root();
            file.Rename = [from = Temp(i), to = Target(i)] {
                return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
            };
            file.Discard = [from = Temp(i)] { unlink(from.c_str()); };
            file.HoldReplaced = [to = Target(i)] { return open(to.c_str(), O_RDONLY | O_CLOEXEC); };
        }
        return files;
    }

    TempWindows temp_;
};

TEST_F(StagedGroupTest, ACallerThatFailsMidGroupLeavesNothingStaged) {
    HoldStagedFlushesUntilAwaited(true);
    StagedFlusher flusher;
    std::vector<StagedFile> files = Stage();
    for (StagedFile& file : files)
        flusher.Start(file);
    EXPECT_THROW(PlaceStagedGroup(
                     files,
                     [](std::size_t i, int) {
                         if (i == 1)
                             throw std::runtime_error("the caller fails");
                     },
                     &flusher),
                 std::runtime_error);
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(temp_.ReadFile(Target(i)), i <= 1 ? "new" : "old") << i;
        EXPECT_FALSE(std::filesystem::exists(Temp(i))) << i;
    }
    EXPECT_EQ(HeldFlushesThatLostTheirFile(), 0u);
}

std::size_t ThreadsOfThisProcess() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

// A run places the groups of many pairs, each with a flusher of its own: the threads that flush
// and let go of the files are made once for the run, not again for each.
TEST_F(StagedGroupTest, FlushersOneAfterAnotherShareTheirThreads) {
    std::size_t afterFirst = 0;
    for (int pair = 0; pair < 5; ++pair) {
        StagedFlusher flusher;
        std::vector<StagedFile> files = Stage();
        for (StagedFile& file : files)
            flusher.Start(file);
        PlaceStagedGroup(
            files, [](std::size_t, int error) { EXPECT_EQ(error, 0); }, &flusher);
        for (int i = 0; i < kFiles; ++i)
            EXPECT_EQ(temp_.ReadFile(Target(i)), "new") << pair << " " << i;
        if (pair == 0)
            afterFirst = ThreadsOfThisProcess();
    }
    EXPECT_EQ(ThreadsOfThisProcess(), afterFirst);
}

} // namespace
