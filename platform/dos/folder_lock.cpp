/*
 * Keeps two runs out of one folder with a kernel flock on a lock file named by the folder's device
 * and inode, so that different spellings of a path meet at the same file. Take gathers the ids,
 * then opens and locks the files in turn. held_ owns the descriptors, and closing them ends the
 * holds; the lock files themselves stay behind.
 */
#include "platform/dos/folder_lock.h"

#include "platform/dos/entry_kind.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Shared by every user of the machine: the folder is open to all and sticky, as /tmp is.
std::optional<std::string> LockFolder() {
    // Runs must agree on the folder, so the bases are tried in a fixed order.
    for (const char* base : {"/run/lock", "/var/lock", "/tmp"}) {
        const std::string folder = std::string(base) + "/dirsynqr";
        // The umask cuts the mode given to mkdir, hence the chmod.
        if (mkdir(folder.c_str(), 01777) == 0)
            chmod(folder.c_str(), 01777);
        struct stat st {};
        if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return folder;
    }
    return std::nullopt;
}

// The lock file of a folder, opened without following a link. An existing file is opened
// without O_CREAT, which a sticky folder refuses for files of other users.
int OpenLockFile(const std::string& path) {
    // Another run may create the file between the two opens; EEXIST then leads back to the plain
    // open.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            fchmod(fd, 0644);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

FolderLocks::~FolderLocks() {
    Release();
}

void FolderLocks::Release() {
    for (int fd : held_)
        close(fd);
    held_.clear();
}

FolderLocks::Outcome FolderLocks::Take(const std::vector<std::string>& dosFolders,
                                       std::string& which) {
    Release();
    std::vector<std::pair<FolderId, std::string>> folders;
    for (const auto& path : dosFolders) {
        if (auto id = DosFolderId(path))
            folders.emplace_back(*id, path);
    }
    std::sort(folders.begin(), folders.end());
    // Duplicates must go: flock through a second descriptor of the same file would conflict with
    // this object's own hold and report Held.
    folders.erase(std::unique(folders.begin(), folders.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  folders.end());
    if (folders.empty())
        return Outcome::Taken;
    const auto lockFolder = LockFolder();
    for (const auto& [id, path] : folders) {
        which = path;
        if (!lockFolder) {
            Release();
            return Outcome::Failed;
        }
        char name[64];
        // Device 0x801 and inode 0x1a2b give /801-1a2b.lock.
        std::snprintf(name, sizeof name, "/%llx-%llx.lock",
                      static_cast<unsigned long long>(id.Device),
                      static_cast<unsigned long long>(id.Inode));
        const int fd = OpenLockFile(*lockFolder + name);
        if (fd < 0) {
            Release();
            return Outcome::Failed;
        }
        // Stored before locking, so that Release closes it when the lock is refused.
        held_.push_back(fd);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Read before Release, whose close calls may change errno.
            const bool busy = errno == EWOULDBLOCK;
            Release();
            return busy ? Outcome::Held : Outcome::Failed;
        }
    }
    which.clear();
    return Outcome::Taken;
}
