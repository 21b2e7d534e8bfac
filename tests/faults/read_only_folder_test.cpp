// A target folder that becomes read-only in the middle of a pair: every file that can no
// longer be written gets its message, what is already there stays, nothing is left behind.
#include "fileops/transfer.h"
#include "platform/user/message_box.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace faults {
namespace {

constexpr UINT kErrorStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;

struct AnswerCase {
    const char* name;
    int answer;
    std::int16_t abortPair;
};

class ReadOnlyFolderTest : public FaultTest, public ::testing::WithParamInterface<AnswerCase> {
protected:
    void TearDown() override {
        if (madeReadOnly)
            MakeFolderReadOnly(windows.Host("d:\\two"), false);
    }
    bool madeReadOnly = false;
};

TEST_P(ReadOnlyFolderTest, RefusedFilesAreReportedAndNothingIsLost) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        windows.WriteFile(std::string("c:\\one\\") + name, std::string("new ") + name, kNewTime);
    }
    windows.WriteFile("d:\\two\\b.txt", "old b", kOldTime);

    ScriptedUi ui;
    TransferFile(program, "c:\\one\\a.txt", "d:\\two\\a.txt");
    madeReadOnly = MakeFolderReadOnly(windows.Host("d:\\two"), true);
    if (!madeReadOnly)
        GTEST_SKIP() << "no way to make a folder read-only here";

    ui.ExpectMessage("Error", CannotWrite("d:\\two\\b.txt"), kErrorStyle, GetParam().answer);
    TransferFile(program, "c:\\one\\b.txt", "d:\\two\\b.txt");
    EXPECT_EQ(program.run.AbortPair, GetParam().abortPair);
    if (GetParam().abortPair == 0) {
        // The pair goes on: the next file meets the same folder and its own message.
        ui.ExpectMessage("Error", CannotWrite("d:\\two\\c.txt"), kErrorStyle, IDOK);
        TransferFile(program, "c:\\one\\c.txt", "d:\\two\\c.txt");
    }
    EXPECT_EQ(ui.Remaining(), 0);

    EXPECT_EQ(windows.ReadFile("d:\\two\\a.txt"), "new a.txt");
    EXPECT_EQ(windows.ReadFile("d:\\two\\b.txt"), "old b");
    EXPECT_EQ(windows.Mtime("d:\\two\\b.txt"), kOldTime);
    EXPECT_FALSE(windows.Exists("d:\\two\\c.txt"));
    EXPECT_EQ(HostNames("d:\\two"), (std::vector<std::string>{"a.txt", "b.txt"}));
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        EXPECT_EQ(windows.ReadFile(std::string("c:\\one\\") + name), std::string("new ") + name);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReadOnlyFolderTest,
                         ::testing::Values(AnswerCase{"OkGoesOn", IDOK, 0},
                                           AnswerCase{"CancelEndsThePair", IDCANCEL, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace faults
