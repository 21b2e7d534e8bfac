// Shared by the fault tests: two mapped drives with a folder each, work done in a forked
// child (so that limits, kills and crashes bind nothing else), and what a folder holds as
// the host and as a DOS search see it.
#pragma once

#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "shell/program.h"
#include "tests/support/temp_windows.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace faults {

// Even seconds, because DOS stamps have a two-second resolution.
constexpr std::time_t kOldTime = 1'500'000'000;
constexpr std::time_t kNewTime = 1'600'000'000;

constexpr const char* kTail =
    "  Press OK To Continue With The Rest Of The Files In This Directory Or Press Cancel To "
    "Terminate This Synq.";

inline std::string CannotWrite(const std::string& path) {
    return "Cannot Open " + path + " For Writing." + kTail;
}
inline std::string CannotCopy(const std::string& source, const std::string& target) {
    return "Cannot Execute Copy Of " + source + " To " + target + "." + kTail;
}

// The names the layer gives its temporary files: ".~dsq", eight hex digits, ".tmp".
// File i of the runs of many files ("f007.dat"), and the backup name it takes ("f007.~da").
inline std::string NumberedName(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "f%03d.dat", i);
    return text;
}
inline std::string NumberedBackup(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "f%03d.~da", i);
    return text;
}

inline bool IsTempName(const std::string& name) {
    return name.rfind(".~dsq", 0) == 0 && name.size() == 17 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// Makes a host folder refuse new entries. Root ignores permission bits, so for root the
// folder is made immutable instead; false when neither can be done here.
inline bool MakeFolderReadOnly(const std::string& host, bool readOnly) {
    if (geteuid() != 0)
        return chmod(host.c_str(), readOnly ? 0555 : 0755) == 0;
    int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        windows.MapDrive('c');
        windows.MapDrive('d');
        windows.MakeDir("c:\\one");
        windows.MakeDir("d:\\two");
        program.options.ConfirmEveryFile = 0;
    }

    // The names a host folder holds, sorted, temporary files included.
    std::vector<std::string> HostNames(const std::string& dosDir) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(windows.Host(dosDir))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::size_t TempFilesIn(const std::string& dosDir) const {
        std::size_t count = 0;
        for (const auto& name : HostNames(dosDir))
            count += IsTempName(name) ? 1 : 0;
        return count;
    }

    // Files 0 to files-1 of d:\two each under its own name and whole, old or new (version
    // gives each one's contents), a new one with the old as its backup, and no staged file
    // listed. Returns how many are new.
    int ExpectEveryFileWhole(int files,
                             const std::function<std::string(const char*, int)>& version) {
        int fresh = 0;
        for (int i = 0; i < files; ++i) {
            const std::string target = "d:\\two\\" + NumberedName(i);
            if (!windows.Exists(target)) {
                ADD_FAILURE() << NumberedName(i) << " lost its name";
                continue;
            }
            const std::string contents = windows.ReadFile(target);
            const bool isNew = contents == version("new", i);
            EXPECT_TRUE(isNew || contents == version("old", i)) << NumberedName(i) << " is torn";
            fresh += isNew ? 1 : 0;
            const std::string backup = "d:\\two\\" + NumberedBackup(i);
            if (windows.Exists(backup)) {
                EXPECT_EQ(windows.ReadFile(backup), version("old", i)) << NumberedBackup(i);
            } else {
                EXPECT_FALSE(isNew) << NumberedName(i) << " was replaced without its backup";
            }
        }
        for (const std::string& seen : DosNames("d:\\two"))
            EXPECT_FALSE(IsTempName(seen)) << seen << " is listed";
        return fresh;
    }

    // The names a DOS search of every kind of entry reports, as a file table would see them.
    static std::vector<std::string> DosNames(const std::string& dosDir) {
        std::vector<std::string> names;
        SearchRec rec;
        FindFirst(dosDir + "\\*.*", 0x37, rec);
        while (DosError() == 0) {
            if (rec.Name != "." && rec.Name != "..")
                names.push_back(rec.Name);
            FindNext(rec);
        }
        return names;
    }

    // Runs body in a forked child, whose own failures are its exit code. Returns the child's
    // pid without waiting.
    static pid_t StartChild(const std::function<void()>& body) {
        pid_t child = fork();
        if (child == 0) {
            body();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        return child;
    }

    // Waits for the child and expects it to have ended by itself, its expectations met.
    static void ExpectChildPassed(pid_t child) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's expectations failed";
    }

    // Polls until condition holds or the child has ended (it is not reaped); true when the
    // condition held while the child was still running.
    static bool WaitWhileRunning(pid_t child, const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            bool held = condition();
            siginfo_t info{};
            waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
            if (info.si_pid == child)
                return false;
            if (held)
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    // The size of the first temporary file in a host folder; -1 when there is none.
    std::int64_t TempFileSize(const std::string& dosDir) const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(windows.Host(dosDir), error)) {
            if (!IsTempName(entry.path().filename().string()))
                continue;
            auto size = std::filesystem::file_size(entry.path(), error);
            return error ? -1 : static_cast<std::int64_t>(size);
        }
        return -1;
    }

    TempWindows windows;
    Program program;
};

} // namespace faults
