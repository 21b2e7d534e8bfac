#include "platform/host/atomic_file.h"

#include "platform/host/layer_temp_files.h"
#include "platform/host/profile_test_hooks.h"
#include "platform/host/staged_replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Process state of the test hook; the layer may keep such state, as Windows does.
bool failNextRename = false;

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file a write must replace: the target of a symbolic link rather than the link, so that
// a profile kept elsewhere and linked into the Windows directory stays linked.
std::string ReplacementTarget(const std::string& hostPath) {
    struct stat st;
    if (lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return hostPath;
    char resolved[PATH_MAX];
    if (realpath(hostPath.c_str(), resolved) == nullptr)
        return hostPath;
    return resolved;
}

std::string ParentOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A new file in dir under the name form the DOS layer keeps for its own temporary files,
// which no directory search reports: a temporary left by a crash is then never copied by a
// Synq, and the next write in that folder clears it. Fills temp with its path; -1 on failure.
int CreateTempBeside(const std::string& dir, std::string& temp) {
    return CreateLayerTempFile(dir, temp);
}

mode_t ModeForNewFile() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

void FailNextProfileRename() {
    failNextRename = true;
}

FileBytes ReadWholeFile(const std::string& hostPath) {
    FileBytes file;
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const bool gone = errno == ENOENT || errno == ENOTDIR;
        // A link whose file is away (on a volume not mounted now) is there all the same; a
        // write must not put a new file in its place.
        struct stat link;
        file.result =
            gone && lstat(hostPath.c_str(), &link) != 0 ? FileRead::Missing : FileRead::Unreadable;
        return file;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        file.result = FileRead::Unreadable;
        return file;
    }
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            close(fd);
            file.bytes.clear();
            file.result = FileRead::Unreadable;
            return file;
        }
        if (got == 0)
            break;
        file.bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    file.result = FileRead::Read;
    return file;
}

bool IsReadOnlyFile(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool ReplaceFileAtomically(const std::string& hostPath, std::string_view contents) {
    std::string target = ReplacementTarget(hostPath);
    std::string dir = ParentOf(target);
    std::string temp;
    int fd = CreateTempBeside(dir, temp);
    if (fd < 0)
        return false;

    struct stat old;
    bool ok = WriteAll(fd, contents);
    if (ok && stat(target.c_str(), &old) == 0) {
        // Root editing a user's profile must not take it away from the user.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not fatal: an unprivileged writer cannot change owners and need not.
        }
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    } else if (ok) {
        ok = fchmod(fd, ModeForNewFile()) == 0;
    }
    if (ok && failNextRename) {
        failNextRename = false;
        ok = false;
    }
    if (!ok) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    return CommitHostReplace(fd, temp, target) == 0;
}
