// A copy to a name that is not there yet is written into a file without a name, which takes
// the target's name only when complete: until then the folder shows nothing new, and a name
// that another program takes meanwhile is never replaced.
#include "fileops/file_step_hook.h"
#include "fileops/transfer.h"
#include "platform/user/message_box.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies one file between two mapped temporary drives and looks at the target folder while the
// copy runs, through the file step hook. The fixture builds the drives, skips where unnamed files
// cannot be made, and clears the hook afterwards. One test lists the folder at every step; the
// parameterised one uses the first step to put something else under the target's name, then checks
// that it survived and that the failure was reported.
constexpr std::time_t kStamp = 1'600'000'000;
constexpr const char* kSource = "c:\\one\\big.dat";
constexpr const char* kTarget = "d:\\two\\big.dat";

// Sorted because directory_iterator promises no order. Dot names are listed too, so a hidden
// temporary copy would be noticed.
std::vector<std::string> NamesIn(const std::string& hostFolder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class NewNameStagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        windows.MapDrive('c');
        windows.MapDrive('d');
        windows.MakeDir("c:\\one");
        windows.MakeDir("d:\\two");
        folder = windows.Host("d:\\two");
        // O_TMPFILE needs support from the file system, so it is tried in the very folder the
        // copies go to. A skip here also keeps the test body from running.
        const int probe = open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
        if (probe < 0)
            GTEST_SKIP() << "the file system of the test folders makes no unnamed files";
        // An unnamed file is gone with its last descriptor, so the probe leaves the folder empty,
        // as the first test needs it.
        close(probe);
        // Several blocks, so that the hook runs while the copy is unfinished.
        windows.WriteFile(kSource, std::string(300 * 1024, 'n'), kStamp);
        program.options.ConfirmEveryFile = 0;
    }

    // The hooks capture locals of the test body by reference; one left set would use them after
    // their end in the next copy.
    void TearDown() override { SetFileStepHook({}); }

    TempWindows windows;
    Program program;
    std::string folder;
};

TEST_F(NewNameStagingTest, TheFolderShowsNothingUntilTheCopyIsComplete) {
    int steps = 0;
    SetFileStepHook([&] {
        ++steps;
        EXPECT_TRUE(NamesIn(folder).empty()) << "a name showed before the copy was complete";
    });
    ScriptedUi ui;
    TransferFile(program, kSource, kTarget);
    // Without this the test would pass if the hook never ran, since the emptiness check sits
    // inside it.
    EXPECT_GT(steps, 1);
    EXPECT_EQ(windows.ReadFile(kTarget), std::string(300 * 1024, 'n'));
    EXPECT_EQ(windows.Mtime(kTarget), kStamp);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"big.dat"});
}

// What another program puts under the target's name while the copy is written stays exactly
// as it is; the copy is reported as not done and leaves nothing behind.
struct TakenName {
    const char* name;
    std::function<void(const std::string& path, const std::string& outside)> take;
    std::function<void(const std::string& path, const std::string& outside)> check;
};

class NameTakenMeanwhileTest : public NewNameStagingTest,
                               public ::testing::WithParamInterface<TakenName> {};

TEST_P(NameTakenMeanwhileTest, IsNeverReplaced) {
    const std::string path = folder + "/big.dat";
    // One level above drive c's host folder, so a copy that followed the link would write outside
    // the target folder.
    const std::string outside = windows.Host("c:\\") + "/../outside.txt";
    bool taken = false;
    SetFileStepHook([&] {
        // The hook runs again for later steps, but the name can be taken only once: a second
        // O_EXCL open, mkfifo or symlink would fail.
        if (!taken)
            GetParam().take(path, outside);
        taken = true;
    });
    ScriptedUi ui;
    ui.ExpectMessage("Error",
                     std::string("Cannot Execute Copy Of ") + kSource + " To " + kTarget +
                         ".  Press OK To Continue With The Rest Of The Files In This Directory "
                         "Or Press Cancel To Terminate This Synq.",
                     MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);
    TransferFile(program, kSource, kTarget);
    ASSERT_TRUE(taken);
    GetParam().check(path, outside);
    // The one name is the other program's, so no part of the copy was left beside it.
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"big.dat"});
    EXPECT_EQ(program.run.AbortPair, 0);
}

void WriteHostFile(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
}

std::string ReadHostFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY);
    char buffer[256];
    // A file that cannot be opened gives an empty text, as the descriptor is tested before each
    // read.
    for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    if (fd >= 0)
        close(fd);
    return text;
}

const TakenName kTakenNames[] = {
    {"ByAFileOfAnotherProgram",
     [](const std::string& path, const std::string&) { WriteHostFile(path, "theirs"); },
     [](const std::string& path, const std::string&) { EXPECT_EQ(ReadHostFile(path), "theirs"); }},
    {"ByAFifo",
     [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
     [](const std::string& path, const std::string&) {
         struct stat st {};
         // lstat looks without opening; reading a fifo that has no writer would block the test.
         ASSERT_EQ(lstat(path.c_str(), &st), 0);
         EXPECT_TRUE(S_ISFIFO(st.st_mode));
     }},
    {"ByALinkLeadingOutside",
     [](const std::string& path, const std::string& outside) {
         WriteHostFile(outside, "outside");
         ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0);
     },
     [](const std::string& path, const std::string& outside) {
         struct stat st {};
         // lstat describes the link itself, where stat would follow it and report a regular file.
         ASSERT_EQ(lstat(path.c_str(), &st), 0);
         EXPECT_TRUE(S_ISLNK(st.st_mode));
         EXPECT_EQ(ReadHostFile(outside), "outside");
         // A file left here would make the O_EXCL in WriteHostFile fail when the same path is used
         // again.
         unlink(outside.c_str());
     }},
};

INSTANTIATE_TEST_SUITE_P(Names, NameTakenMeanwhileTest, ::testing::ValuesIn(kTakenNames),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
