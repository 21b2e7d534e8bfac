#include "platform/report/run_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Every folder of path, made as needed, private to the user as the base directory rules ask.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &local);
    return text;
}

// The log opened for appending; never through a link, so a planted link cannot make the
// program write into another file.
int OpenLog(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::int64_t SizeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

std::string RunLogPath() {
    std::string state = FromEnvironment("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
    if (state.empty() || state[0] != '/') {
        const std::string home = FromEnvironment("HOME");
        if (home.empty() || home[0] != '/')
            return std::string();
        state = home + "/.local/state";
    }
    return state + "/dirsynqr/synq.log";
}

bool AppendRunLog(const std::vector<std::string>& lines) {
    if (lines.empty())
        return true;
    const std::string path = RunLogPath();
    if (path.empty())
        return false;
    // The folders are made only when the log cannot be opened without them.
    int fd = OpenLog(path);
    if (fd < 0 && errno == ENOENT && MakeFolders(path.substr(0, path.rfind('/'))))
        fd = OpenLog(path);
    if (fd < 0)
        return false;
    std::int64_t size = SizeOf(fd);
    const std::string stamp = Stamp();
    // The lines go in one write, up to a turn of the log.
    std::string pending;
    for (const std::string& line : lines) {
        std::string text = stamp + line + "\n";
        // A line of its own longer than the limit is cut, so that the log stays below it.
        if (static_cast<std::int64_t>(text.size()) >= kRunLogLimit)
            text = text.substr(0, static_cast<std::size_t>(kRunLogLimit) - 2) + "\n";
        if (size + static_cast<std::int64_t>(text.size()) >= kRunLogLimit && size > 0) {
            const bool written = WriteAll(fd, pending);
            pending.clear();
            ::close(fd);
            const std::string older = path + ".1";
            if (!written || ::rename(path.c_str(), older.c_str()) != 0)
                return false;
            fd = OpenLog(path);
            if (fd < 0)
                return false;
            size = SizeOf(fd);
        }
        pending += text;
        size += static_cast<std::int64_t>(text.size());
    }
    const bool ok = WriteAll(fd, pending);
    return ::close(fd) == 0 && ok;
}
