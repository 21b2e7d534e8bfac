// The single-copy check: the window channel between copies, and a second start of the real
// program while a first one runs.
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/instance.h"
#include "platform/user/user_input.h"
#include "platform/user/window.h"
#include "tests/shell/program_process.h"
#include "tests/shell/shell_fixture.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace {

class SingleCopyTest : public ShellTest {};

TEST_F(SingleCopyTest, ChannelRestoresAndRaisesThePublishedWindow) {
    DialogTemplate main;
    main.name = "TEST_FIRST_COPY";
    main.caption = "DirSynqR";
    main.className = "DirSynqR";
    main.rect = {0, 0, 100, 50};
    main.style |= WS_VISIBLE;
    RegisterDialogTemplate(main);
    ui.AllowModeless("TEST_FIRST_COPY");
    HWND window =
        CreateDialog(nullptr, "TEST_FIRST_COPY", [](HWND, UINT, WPARAM, LPARAM) { return FALSE; });
    ASSERT_NE(window, nullptr);
    UserIconised(window, true);
    PublishWindow(window, "DirSynqR");

    EXPECT_FALSE(FindOtherCopyWindow("BorDlgUp").found);
    const OtherCopyWindow other = FindOtherCopyWindow("DirSynqR");
    EXPECT_TRUE(other.found);
    EXPECT_TRUE(other.iconic);
    EXPECT_TRUE(RestoreOtherCopyWindow("DirSynqR"));
    ServeOtherCopies();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(FindOtherCopyWindow("DirSynqR").iconic);
    EXPECT_TRUE(RaiseOtherCopyWindow("DirSynqR"));
    ServeOtherCopies();

    PublishWindow(nullptr, "");
    EXPECT_FALSE(FindOtherCopyWindow("DirSynqR").found);
    DestroyWindow(window);
}

TEST_F(SingleCopyTest, SecondStartActivatesTheFirstAndEndsSilently) {
    // The file asks for the styled look, which this machine cannot show: the first copy's
    // window is of the plain class and is still found.
    WriteSettings({{"UseBorDlg", "1"}});
    const std::string firstOutput = windows.Root() + "/first.txt";
    FILE* first = popen((ProgramCommand("") + " > " + Quoted(firstOutput) + " 2>&1").c_str(), "w");
    ASSERT_NE(first, nullptr);
    bool published = false;
    for (int i = 0; i < 500 && !published; ++i) {
        published = FindOtherCopyWindow("DirSynqR").found;
        if (!published)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(published);

    const ProcessResult second = RunProgram(windows.Root(), "Done\n");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, "");
    // The same check in this process: no window, no message, exit code 0.
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(ui.Shown().empty());

    std::fputs("Done\n", first);
    const int status = pclose(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(ReadText(firstOutput).find("--- DirSynqR v4.2 [tm]"), std::string::npos);
}

// A first copy that reads a terminal shows its window again when a second copy starts.
TEST_F(SingleCopyTest, FirstCopyOnATerminalShowsItsWindowAgain) {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string side = ptsname(terminal);
    const std::string firstOutput = windows.Root() + "/first.txt";
    FILE* first = popen(
        (ProgramCommand("") + " < " + Quoted(side) + " > " + Quoted(firstOutput) + " 2>&1").c_str(),
        "w");
    ASSERT_NE(first, nullptr);
    auto waitFor = [&](const std::function<bool()>& ready) {
        for (int i = 0; i < 500; ++i) {
            if (ready())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    EXPECT_TRUE(waitFor([] { return FindOtherCopyWindow("DirSynqR").found; }));

    EXPECT_EQ(RunProgram(windows.Root(), "").exitCode, 0);
    const std::string note = "(the program was started again: this window stays)";
    EXPECT_TRUE(waitFor([&] { return ReadText(firstOutput).find(note) != std::string::npos; }))
        << ReadText(firstOutput);

    const std::string done = "Done\n";
    EXPECT_EQ(write(terminal, done.data(), done.size()), static_cast<ssize_t>(done.size()));
    const int status = pclose(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(terminal);
    const std::string output = ReadText(firstOutput);
    // The window is shown once more after the note.
    EXPECT_NE(output.find("--- DirSynqR v4.2 [tm]", output.find(note)), std::string::npos);
}

} // namespace
