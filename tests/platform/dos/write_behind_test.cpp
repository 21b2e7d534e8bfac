// A large copy handed piece by piece to the write-behind thread as it is written: the file
// holds exactly what was written, and once the copy's write-behind is gone nothing of the
// process holds the file open, whether its pieces were all written out or some still waited.
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/write_behind.h"
#include "tests/support/temp_windows.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int DescriptorsOf(const std::string& host) {
    int count = 0;
    const auto file = std::filesystem::canonical(host);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        count += std::filesystem::read_symlink(entry.path(), error) == file && !error ? 1 : 0;
    }
    return count;
}

struct Case {
    const char* name;
    bool waitForTheDisk; // every piece written out before the write-behind goes
};

class WriteBehindTest : public ::testing::TestWithParam<Case> {};

TEST_P(WriteBehindTest, LeavesTheFileWholeAndNothingOpen) {
    TempWindows windows;
    windows.MapDrive('c');
    DosHandle handle = kNoHandle;
    ASSERT_EQ(DosCreate("c:\\big.dat", handle), DOS_OK);
    const std::string host = windows.Host("c:\\big.dat");
    // More pieces than may wait at once, and a part piece at the end.
    const std::int64_t size = DosWriteBehind::kPiece * (DosWriteBehind::kMaxWaiting + 4) + 12345;
    std::vector<char> block(64 * 1024);
    std::int64_t written = 0;
    {
        std::optional<DosWriteBehind> behind(std::in_place, handle);
        while (written < size) {
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<char>((written + static_cast<std::int64_t>(i)) % 251);
            const auto count =
                static_cast<std::size_t>(std::min<std::int64_t>(size - written, block.size()));
            std::size_t put = 0;
            ASSERT_EQ(DosWrite(handle, block.data(), count, put), DOS_OK);
            ASSERT_EQ(put, count);
            written += static_cast<std::int64_t>(put);
            behind->Written(written);
        }
        if (GetParam().waitForTheDisk) {
            ASSERT_EQ(fdatasync(handle), 0);
        }
        behind.reset();
        EXPECT_EQ(DescriptorsOf(host), 1) << "the copy's own handle alone";
    }
    ASSERT_EQ(DosClose(handle), DOS_OK);
    EXPECT_EQ(DescriptorsOf(host), 0);

    ASSERT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(host)), size);
    const std::string contents = windows.ReadFile("c:\\big.dat");
    std::string expected(static_cast<std::size_t>(size), '\0');
    for (std::size_t at = 0; at < expected.size(); ++at)
        expected[at] = static_cast<char>(at % 251);
    const auto differs = std::mismatch(contents.begin(), contents.end(), expected.begin());
    EXPECT_EQ(differs.first, contents.end()) << "at byte " << (differs.first - contents.begin());
}

INSTANTIATE_TEST_SUITE_P(Ends, WriteBehindTest,
                         ::testing::Values(Case{"WrittenOut", true}, Case{"PiecesWaiting", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
