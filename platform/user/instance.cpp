// The instance lock over flock and the window channel over a Unix socket served by a thread.
// The thread only answers from a snapshot and records requests; the window itself is touched
// by the program's own thread in ServeOtherCopies.
#include "platform/user/instance.h"

#include "platform/dos/windows_directory.h"
#include "platform/user/window.h"
#include "platform/user/window_internal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

enum Request : int { kNone = 0, kRestore = 1, kRaise = 2 };

// A folder only this user can write: the runtime directory, else a folder of the user's own
// under /tmp, made with no access for others and refused when anyone else could have made
// or changed it (another user could otherwise answer for this user's first copy). Empty when
// there is none; the copies then cannot reach each other's windows.
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0) {
        return runtime;
    }
    const std::string own = "/tmp/dirsynqr-" + std::to_string(::getuid());
    ::mkdir(own.c_str(), 0700);
    if (::lstat(own.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0) {
        return "";
    }
    return own;
}

// Copies are told apart by user and Windows directory, so tests with their own Windows
// directories never meet each other; the window's name (a class or a caption) tells the
// programs apart.
std::string BaseName() {
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return "";
    char key[64];
    std::snprintf(key, sizeof key, "%016zx", std::hash<std::string>{}(WindowsDirectoryHost()));
    return folder + "/dirsynqr-" + key;
}

std::string SocketPath(std::string_view className) {
    const std::string base = BaseName();
    if (base.empty())
        return "";
    // A class name or a caption: hashed, so that any text makes a plain file name.
    char key[32];
    std::snprintf(key, sizeof key, "%016zx", std::hash<std::string>{}(AsciiLower(className)));
    return base + "-" + key + ".sock";
}

// A peer that stops answering must not hang either copy.
void LimitWaits(int fd) {
    const timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (line.size() < 32 && ::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

class Channel {
public:
    ~Channel() { Close(); }

    void Publish(HWND window, std::string_view className) {
        Close();
        if (window == nullptr)
            return;
        const std::string path = SocketPath(className);
        sockaddr_un address{};
        if (!FillAddress(path, address))
            return;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        // The lock is ours, so a socket left by a copy that died is stale.
        ::unlink(path.c_str());
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 4) != 0) {
            ::close(fd);
            return;
        }
        window_ = window;
        iconic_ = IsIconic(window) != FALSE;
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
            wake_[0] = wake_[1] = -1;
        listener_ = fd;
        path_ = path;
        thread_ = std::thread([this, fd] { Serve(fd); });
    }

    void ServeRequests() {
        if (window_ == nullptr)
            return;
        if (!IsWindow(window_)) {
            Close();
            return;
        }
        if (wake_[0] >= 0) {
            char drained[16];
            while (::read(wake_[0], drained, sizeof drained) > 0) {
            }
        }
        const int request = pending_.exchange(kNone);
        if (request == kRestore)
            ShowWindow(window_, SW_SHOWNORMAL);
        if (request == kRaise)
            BringWindowToTop(window_);
        iconic_ = IsIconic(window_) != FALSE;
    }

    int WakeFd() const { return window_ != nullptr ? wake_[0] : -1; }

private:
    void Serve(int fd) {
        for (;;) {
            const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return; // the listener was shut down
            LimitWaits(client);
            const std::string command = ReadLine(client);
            if (command == "ICONIC") {
                WriteAll(client, iconic_ ? "1\n" : "0\n");
            } else if (command == "RESTORE" || command == "RAISE") {
                pending_ = command == "RESTORE" ? kRestore : kRaise;
                WriteAll(client, "OK\n");
                if (wake_[1] >= 0)
                    WriteAll(wake_[1], "!");
            }
            ::close(client);
        }
    }

    void Close() {
        if (listener_ >= 0) {
            ::shutdown(listener_, SHUT_RDWR);
            if (thread_.joinable())
                thread_.join();
            ::close(listener_);
            ::unlink(path_.c_str());
            for (int& end : wake_) {
                if (end >= 0)
                    ::close(end);
                end = -1;
            }
        }
        listener_ = -1;
        window_ = nullptr;
        pending_ = kNone;
    }

    HWND window_ = nullptr;
    int listener_ = -1;
    int wake_[2] = {-1, -1}; // a byte in it: a request waits
    std::string path_;
    std::thread thread_;
    std::atomic<bool> iconic_{false};
    std::atomic<int> pending_{kNone};
};

Channel& TheChannel() {
    static Channel channel;
    return channel;
}

// One exchange with the first copy: a command line out, its one-line answer back; empty when
// no copy answers.
std::string Ask(std::string_view className, const std::string& command) {
    sockaddr_un address{};
    if (!FillAddress(SocketPath(className), address))
        return "";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "";
    LimitWaits(fd);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        WriteAll(fd, command + "\n");
        answer = ReadLine(fd);
    }
    ::close(fd);
    return answer;
}

} // namespace

BOOL HasPreviousInstance(std::string_view moduleName) {
    // One lock per Windows directory, so a process that works on several (a test program)
    // finds each copy it meets; a lock this process holds is its own.
    static std::map<std::string, int> held;
    // The lock lives in the Windows directory, which is the user's own and goes with it.
    // One lock per module: dirsyn42 and setwise are separate programs.
    const std::string path = WindowsDirectoryHost() + "/." + AsciiLower(moduleName) + ".lock";
    if (held.contains(path))
        return FALSE;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return FALSE; // without a lock nothing can say another copy runs
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return TRUE;
    }
    held[path] = fd;
    return FALSE;
}

void PublishWindow(HWND window, std::string_view className) {
    TheChannel().Publish(window, className);
}

void ServeOtherCopies() {
    TheChannel().ServeRequests();
}

int OtherCopyRequestFd() {
    return TheChannel().WakeFd();
}

OtherCopyWindow FindOtherCopyWindow(std::string_view className) {
    const std::string answer = Ask(className, "ICONIC");
    if (answer.empty())
        return {};
    return {true, answer == "1"};
}

BOOL RestoreOtherCopyWindow(std::string_view className) {
    return Ask(className, "RESTORE") == "OK" ? TRUE : FALSE;
}

BOOL RaiseOtherCopyWindow(std::string_view className) {
    return Ask(className, "RAISE") == "OK" ? TRUE : FALSE;
}

BOOL ShowOtherCopyWindow(std::string_view className) {
    const OtherCopyWindow other = FindOtherCopyWindow(className);
    if (!other.found)
        return FALSE;
    return other.iconic ? RestoreOtherCopyWindow(className) : RaiseOtherCopyWindow(className);
}
