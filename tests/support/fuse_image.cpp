/*
 * Gives tests real file systems without a disk: an image file is formatted and mounted through a
 * FUSE driver, or a folder is mirrored with bindfs. The constructors check the device and tools,
 * then start the driver as a child process and wait for its mount to appear. What the machine
 * lacks ends in skipReason_ rather than in a test failure, while a volume that stays busy at
 * unmounting does fail the test. The checks unmount the image first, so a test has to call Mount
 * again before it goes on using the volume.
 */
#include "tests/support/fuse_image.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Takes a plain command name, which goes into the shell line as it is.
bool HasTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line, its output kept in output; true when it exited with 0.
bool Run(const std::string& command, std::string* output = nullptr) {
    // Error output is merged in, so that a tool's complaint can become part of the skip reason.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return false;
    std::string text;
    char buffer[512];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, got);
    const int status = pclose(pipe);
    if (output)
        *output = text;
    // A command ended by a signal counts as failed, like one with a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes one shell word of any text. A single quote closes the quoting, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The mount point is the fifth field of a mountinfo line. It is compared as text, so path must be
// spelled as the kernel lists it.
bool IsMountPoint(const std::string& path) {
    std::ifstream info("/proc/self/mountinfo");
    std::string line;
    while (std::getline(info, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        if (point == path)
            return true;
    }
    return false;
}

// Opens the device instead of testing that it exists, because a container may show it and still
// refuse access.
bool FuseUsable(std::string& reason) {
    const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        reason = "FUSE is not available here (/dev/fuse cannot be opened)";
        return false;
    }
    close(fd);
    return true;
}

// Starts a FUSE file system's process in the foreground with args and waits until it has
// mounted at mountPoint: the process, or -1 with the reason.
pid_t StartFuse(std::vector<std::string> args, const std::string& mountPoint, std::string& reason) {
    // The pointers lead into args, the function's own copy, which stays unchanged until the child
    // has called execvp.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit keeps the child from running the test program's
        // exit handlers or flushing its copied buffers.
        _exit(127);
    }
    if (child < 0) {
        reason = "cannot start the file system's process";
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Stops early when the driver exits, so a refused mount need not use up the ten seconds.
    while (!IsMountPoint(mountPoint)) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child ||
            std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGTERM);
            waitpid(child, &status, 0);
            reason = std::string(args[0]) + " could not mount " + mountPoint;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return child;
}

// Waits up to ten seconds for the file system's process to end; false when it has not.
bool Reaped(pid_t daemon) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        int status = 0;
        // Success also collects the exit status, after which the process id must not be waited for
        // again.
        if (waitpid(daemon, &status, WNOHANG) == daemon)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Unmounts a FUSE mount and waits for its process to end. A mount that stays busy means the
// program still holds something open on the volume, so that a user could not take the stick
// out: that fails the test, and the mount is then cut loose so that the test never hangs.
void StopFuse(const std::string& mountPoint, pid_t daemon) {
    bool unmounted = false;
    // 100 tries 20 ms apart give a volume about two seconds to become free.
    for (int attempt = 0; attempt < 100 && !unmounted; ++attempt) {
        unmounted = umount2(mountPoint.c_str(), 0) == 0;
        if (!unmounted)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!unmounted) {
        ADD_FAILURE() << mountPoint << " stays busy: something still holds the volume open";
        umount2(mountPoint.c_str(), MNT_DETACH);
    }
    if (!Reaped(daemon)) {
        ADD_FAILURE() << "the file system's process of " << mountPoint << " does not end";
        kill(daemon, SIGKILL);
        // After SIGKILL a blocking wait is enough, and it leaves no zombie behind.
        int status = 0;
        waitpid(daemon, &status, 0);
    }
}

} // namespace

const char* FuseImage::KindName(Kind kind) {
    switch (kind) {
    case Kind::Fat:
        return "FAT";
    case Kind::ExFat:
        return "exFAT";
    case Kind::Ntfs:
        return "NTFS";
    }
    return "";
}

// An empty name falls back to the kind, so Fat in /t gives /t/FAT.img and /t/FAT; two images of
// one kind in a folder need different names. An early return leaves the volume unmounted with the
// reason set.
FuseImage::FuseImage(Kind kind, const std::string& folder, const std::string& name, long bytes)
    : kind_(kind), bytes_(bytes) {
    std::string base = name.empty() ? std::string(KindName(kind)) : name;
    image_ = folder + "/" + base + ".img";
    mountPoint_ = folder + "/" + base;
    if (!FuseUsable(skipReason_))
        return;
    if (!Format())
        return;
    mkdir(mountPoint_.c_str(), 0755);
    Mount(false);
}

// Unmounting comes first, since a mounted volume keeps the loop device busy and its mount point
// cannot be removed. After an early return in the constructor the remaining calls simply find
// nothing to remove.
FuseImage::~FuseImage() {
    Unmount();
    if (!device_.empty())
        Run("losetup -d " + Quoted(device_));
    unlink(image_.c_str());
    rmdir(mountPoint_.c_str());
}

bool FuseImage::Format() {
    const char* tool = kind_ == Kind::Fat     ? "mkfs.vfat"
                       : kind_ == Kind::ExFat ? "mkfs.exfat"
                                              : "mkfs.ntfs";
    const char* driver = kind_ == Kind::Fat     ? "fusefat"
                         : kind_ == Kind::ExFat ? "mount.exfat-fuse"
                                                : "ntfs-3g";
    for (const char* needed : {tool, driver}) {
        if (!HasTool(needed)) {
            skipReason_ = std::string(needed) + " is not installed (scripts/install-deps.sh)";
            return false;
        }
    }
    // Empties an image left from before, or creates the file if there is none; the next truncate
    // then extends it with zeros to bytes_, the size the mkfs tool finds.
    if (truncate(image_.c_str(), 0) != 0) {
        const int fd = open(image_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
    if (truncate(image_.c_str(), bytes_) != 0) {
        skipReason_ = "cannot make the image file " + image_;
        return false;
    }
    std::string output;
    // fusefat 0.1a damages a folder that spans more than one cluster once names are created
    // and renamed in it (fsck.fat then finds duplicate and lost entries), so a test's folders
    // get clusters of 16 KiB, room for 512 entries each.
    const std::string command = kind_ == Kind::Ntfs  ? "mkfs.ntfs -F -Q -q " + Quoted(image_)
                                : kind_ == Kind::Fat ? "mkfs.vfat -s 32 " + Quoted(image_)
                                                     : std::string(tool) + " " + Quoted(image_);
    if (!Run(command, &output)) {
        skipReason_ = std::string(tool) + " failed: " + output;
        return false;
    }
    if (kind_ == Kind::ExFat) {
        // exfat-fuse reads a block device only.
        if (!Run("losetup -f --show " + Quoted(image_), &output) || output.empty()) {
            skipReason_ = "no loop device can be set up here (losetup: " + output + ")";
            return false;
        }
        // losetup prints the device with a line end, which is cut off here. A filled device_ also
        // tells the destructor to detach it.
        device_ = output.substr(0, output.find('\n'));
    }
    return true;
}

// Returns true for a volume already mounted, whatever its mode, so changing between read-only and
// writable needs Unmount first. The options -f, -d and no_detach keep the drivers in the
// foreground, so that the child's process id stays that of the file system.
bool FuseImage::Mount(bool readOnly) {
    if (Mounted())
        return true;
    std::vector<std::string> args;
    switch (kind_) {
    case Kind::Fat:
        args = {"fusefat", "-f", "-o", readOnly ? "ro" : "rw+", image_, mountPoint_};
        break;
    case Kind::ExFat:
        args = {"mount.exfat-fuse", "-d", "-o", readOnly ? "ro" : "rw", device_, mountPoint_};
        break;
    case Kind::Ntfs:
        args = {"ntfs-3g", "-o", readOnly ? "ro,no_detach" : "no_detach", image_, mountPoint_};
        break;
    }
    daemon_ = StartFuse(args, mountPoint_, skipReason_);
    return Mounted();
}

void FuseImage::Unmount() {
    if (!Mounted())
        return;
    StopFuse(mountPoint_, daemon_);
    daemon_ = -1;
}

// Returns an empty string when fsck.fat finds no error, otherwise its report, with a fixed text in
// case it printed nothing. The driver has to end first so that its writes are in the image; -n
// keeps the check from changing it.
std::string FuseImage::CheckFat() {
    Unmount();
    std::string output;
    if (Run("fsck.fat -n " + Quoted(image_), &output))
        return "";
    return output.empty() ? "fsck.fat -n failed" : output;
}

std::string FuseImage::CheckExFat() {
    Unmount();
    std::string output;
    // Checks the loop device, which stays attached after unmounting until the destructor runs.
    if (Run("fsck.exfat -n " + Quoted(device_), &output))
        return "";
    return output.empty() ? "fsck.exfat -n failed" : output;
}

FuseMirror::FuseMirror(const std::string& folder) {
    source_ = folder + "/mirrored";
    mountPoint_ = folder + "/mirror";
    if (!FuseUsable(skipReason_))
        return;
    if (!HasTool("bindfs")) {
        skipReason_ = "bindfs is not installed (scripts/install-deps.sh)";
        return;
    }
    mkdir(source_.c_str(), 0755);
    mkdir(mountPoint_.c_str(), 0755);
    daemon_ = StartFuse({"bindfs", "-f", source_, mountPoint_}, mountPoint_, skipReason_);
}

// The mirror is unmounted before its empty mount point is removed; the source_ folder and its
// files are left in place.
FuseMirror::~FuseMirror() {
    if (daemon_ > 0)
        StopFuse(mountPoint_, daemon_);
    rmdir(mountPoint_.c_str());
}
