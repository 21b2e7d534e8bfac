// The writing back of the drives a run writes to, while it goes on, is a hint alone: the
// flush of each drive written at the end of the run happens and reports exactly as without it,
// and nothing of it stays open on a drive once that flush is done.
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/early_writeback.h"
#include "platform/dos/file_io.h"
#include "platform/dos/staged_write.h"
#include "platform/dos/volume.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A drive whose disk refuses its data at the end of the run, counting the flushes asked of it.
class RefusingVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    int Flush() override {
        ++flushes;
        return DOS_WRITE_FAULT;
    }
    int flushes = 0;
};

// How many of the process's descriptors lead into a host folder.
int OpenBeneath(const std::string& host) {
    int count = 0;
    const std::string root = std::filesystem::canonical(host).string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error).string();
        count += !error && target.rfind(root, 0) == 0 ? 1 : 0;
    }
    return count;
}

// Files written while the write-back lives, and for a good moment: the one flush at the end
// still goes to the drive and its failure is what the caller gets; every descriptor the
// write-back opened on the drive is closed by then.
TEST(EarlyWriteback, TheFlushAtTheEndStaysAsItWas) {
    TempWindows windows;
    windows.MapDrive('c');
    auto volume = std::make_shared<RefusingVolume>(windows.Host("c:\\"));
    MountVolume('c', volume);
    // The layer's own held folders are open once the drive was written.
    windows.WriteFile("c:\\first.txt", "data");
    DosHandle first = -1;
    ASSERT_EQ(DosOpen("c:\\first.txt", OpenAccess::Read, first), DOS_OK);
    ASSERT_EQ(DosClose(first), DOS_OK);
    const int before = OpenBeneath(windows.Host("c:\\"));
    {
        const EarlyWriteback writeback;
        for (int i = 0; i < 50; ++i) {
            const std::string name = "c:\\f" + std::to_string(i) + ".txt";
            DosHandle handle = -1;
            ASSERT_EQ(DosCreate(name, handle), DOS_OK);
            std::size_t put = 0;
            ASSERT_EQ(DosWrite(handle, "data", 4, put), DOS_OK);
            ASSERT_EQ(DosClose(handle), DOS_OK);
            NoteDriveWritten(name);
            usleep(5 * 1000);
        }
        EXPECT_EQ(FlushWrittenDrives(), DOS_WRITE_FAULT);
        EXPECT_EQ(DosError(), DOS_WRITE_FAULT);
        EXPECT_EQ(volume->flushes, 1);
        EXPECT_EQ(OpenBeneath(windows.Host("c:\\")), before);
    }
    // Nothing was written since: there is nothing to flush, and no write-back lives on.
    EXPECT_EQ(FlushWrittenDrives(), DOS_OK);
    EXPECT_EQ(volume->flushes, 1);
}

} // namespace
