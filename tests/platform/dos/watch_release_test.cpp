// A watch of changes held until the program ends is let go of by a small process that outlives
// the program: it keeps nothing else open, keeps no folder busy, and is gone soon after.
#include "platform/dos/watch_release.h"

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The processes with a descriptor that watches the folder of inode.
std::vector<pid_t> Watchers(ino_t inode) {
    std::vector<pid_t> found;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "ino:%lx ", static_cast<unsigned long>(inode));
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        const std::string name = process.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code error;
        for (const auto& info :
             std::filesystem::directory_iterator(process.path() / "fdinfo", error)) {
            std::ifstream text(info.path());
            std::string line;
            while (std::getline(text, line)) {
                if (line.rfind("inotify", 0) == 0 && line.find(wanted) != std::string::npos)
                    found.push_back(std::stoi(name));
            }
        }
    }
    return found;
}

std::size_t OpenDescriptors(pid_t pid) {
    std::size_t count = 0;
    std::error_code error;
    for ([[maybe_unused]] const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        ++count;
    }
    return count;
}

TEST(WatchReleaseTest, TheHolderKeepsOnlyTheWatchAndEndsAfterTheProgram) {
    char folderTemplate[] = "/tmp/dsq_watch_XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);

    const pid_t program = fork();
    ASSERT_NE(program, -1);
    if (program == 0) {
        close(ready[0]);
        close(done[1]);
        if (chdir(folder.c_str()) != 0)
            _exit(2);
        const int watch = inotify_init1(IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0)
            _exit(3);
        CloseWatchAsTheProgramEnds(watch);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(4);
        // The program goes on until the test lets it end.
        while (read(done[0], &byte, 1) < 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    const std::vector<pid_t> holders = Watchers(st.st_ino);
    ASSERT_EQ(holders.size(), 1u) << "one process, and not the program, holds the watch";
    const pid_t holder = holders.front();
    EXPECT_NE(holder, program);
    // The watch and the pipe that tells it the program is gone.
    EXPECT_EQ(OpenDescriptors(holder), 2u);
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(holder) + "/cwd"), "/");

    close(done[1]);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Watchers(st.st_ino).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Watchers(st.st_ino).empty()) << "the watch outlived the program for long";
    close(ready[0]);
    rmdir(folder.c_str());
}

} // namespace
