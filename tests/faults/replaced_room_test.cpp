// The old files a group of copies replaced give back their room on threads of their own, after
// the group's folders are flushed, while the run goes on. Until then the drive counts that room
// as taken; a pair that fits only once it is back waits for it instead of being refused.
#include "engine/pair_run.h"
#include "platform/dos/disk.h"
#include "platform/dos/staged_write.h"
#include "platform/host/staged_flusher.h"
#include "settings/option_set.h"
#include "shell/resources/run_dialog_templates.h"
#include "tests/faults/fault_fixture.h"
#include "tests/installer/test_mounts.h"
#include "tests/support/scripted_ui.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace faults {
namespace {

constexpr std::int64_t KiB = 1024;
// The drive's room: a pair's old and new versions fit together, two pairs' old files and their
// new versions do not.
constexpr long long kDiskBytes = 4096 * KiB;
constexpr std::size_t kFirstSize = 1536 * KiB;
constexpr std::size_t kSecondSize = 640 * KiB;

class ReplacedRoomTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        RegisterRunDialogTemplates();
        program.options.CreateBackup = 0;
        // The whole drive is the small disk, so that its free room is the disk's.
        const std::string root = windows.Root() + "/small";
        std::filesystem::create_directory(root);
        mount_ = std::make_unique<TestMount>(TestMount::Tmpfs(root, kDiskBytes));
        if (!mount_->Ready())
            GTEST_SKIP() << mount_->Why();
        windows.MapDriveTo('d', root);
        windows.MakeDir("d:\\two");
        windows.MakeDir("c:\\one\\p1");
        windows.MakeDir("c:\\one\\p2");
        windows.MakeDir("d:\\two\\p1");
        windows.MakeDir("d:\\two\\p2");
        windows.WriteFile("c:\\one\\p1\\first.dat", std::string(kFirstSize, 'n'), kNewTime);
        windows.WriteFile("d:\\two\\p1\\first.dat", std::string(kFirstSize, 'o'), kOldTime);
        windows.WriteFile("c:\\one\\p2\\second.dat", std::string(kSecondSize, 'n'), kNewTime);
        windows.WriteFile("d:\\two\\p2\\second.dat", std::string(kSecondSize, 'o'), kOldTime);
    }
    void TearDown() override {
        HoldFinishedGroupsUntilAwaited(false);
        (void)AwaitFinishedGroups();
        mount_.reset();
    }

    void RunPairOf(const char* folder) {
        program.pair.Dir1Path = std::string("c:\\one\\") + folder;
        program.pair.Dir2Path = std::string("d:\\two\\") + folder;
        StoreSessionOptions(program.options);
        RunPair(program);
    }

    std::unique_ptr<TestMount> mount_;
};

TEST_F(ReplacedRoomTest, APairThatFitsOnceTheLastPairsOldFilesAreGoneWaitsForThem) {
    HoldFinishedGroupsUntilAwaited(true);
    ScriptedUi ui;
    ui.AllowModeless("DIALOG_TRANSFERSTATUS");
    RunPairOf("p1");
    EXPECT_EQ(windows.ReadFile("d:\\two\\p1\\first.dat"), std::string(kFirstSize, 'n'));
    // The old version is out of sight but still takes its room: the second pair's staged copy
    // would not fit beside it.
    const std::int64_t whileHeld = DiskFree('d' - 'a' + 1);
    EXPECT_LT(whileHeld, static_cast<std::int64_t>(kSecondSize));

    RunPairOf("p2");
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(windows.ReadFile("d:\\two\\p2\\second.dat"), std::string(kSecondSize, 'n'));
    // The end of a run waits for the last group: both old versions are gone by then.
    EXPECT_EQ(FlushWrittenDrives(), 0);
    EXPECT_FALSE(AwaitFinishedGroups());
    EXPECT_GE(DiskFree('d' - 'a' + 1), whileHeld + static_cast<std::int64_t>(kFirstSize));
    EXPECT_EQ(TempFilesIn("d:\\two\\p1"), 0u);
    EXPECT_EQ(TempFilesIn("d:\\two\\p2"), 0u);
}

} // namespace
} // namespace faults
