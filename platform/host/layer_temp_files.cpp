#include "platform/host/layer_temp_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::string_view kTempPrefix = ".~dsq";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr int kTempDigits = 8;

// A temporary file of the layer that no live writer holds: its writer locks it from creation
// to close, and a killed writer's lock goes with it. Such a file is what an interrupted copy
// or settings write left behind; it is removed, so that leftovers never pile up.
void RemoveAbandonedTemps(int folderFd) {
    const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    while (dirent* entry = readdir(dir)) {
        if (!IsLayerTempName(entry->d_name))
            continue;
        int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        // Unlinked only while locked, and only if the name still means the file locked.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            unlinkat(folderFd, entry->d_name, 0);
        }
        close(fd);
    }
    closedir(dir);
}

// Whether this process has yet to clear the folder of what earlier runs left: what this process
// writes it removes itself, so once per process is enough (a forked child is a process of its
// own). A folder is known by its path and its inode together: one removed and made again may
// get the same inode number, and is then cleared again.
bool FirstTimeIn(const HeldFolder& folder) {
    static std::unordered_set<std::string> cleared;
    static const bool forgetInChild =
        pthread_atfork(nullptr, nullptr, [] { cleared.clear(); }) == 0;
    (void)forgetInChild;
    return cleared
        .insert(folder.Host + "\n" + std::to_string(folder.State.st_dev) + ":" +
                std::to_string(folder.State.st_ino))
        .second;
}

// The process's umask, read once without setting it (setting it would race with the threads
// that create files meanwhile). The program never changes it for good.
bool ProcessUmask(mode_t& mask) {
    static const int known = [] {
        FILE* status = std::fopen("/proc/self/status", "re");
        if (!status)
            return -1;
        char line[128];
        int found = -1;
        unsigned value = 0;
        while (found < 0 && std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &value) == 1)
                found = static_cast<int>(value & 0777);
        }
        std::fclose(status);
        return found;
    }();
    mask = static_cast<mode_t>(known);
    return known >= 0;
}

// Whether the folder gives new files no bits of its own (no default ACL), asked once per
// folder: every entry made gives the folder a new change time, so that cannot tell a new ACL.
// A folder given one meanwhile costs nothing but a moment: the look at the copy once it is
// complete shows its bits, which are then set as they are to be. A folder that cannot be asked
// counts as one with an ACL.
bool WithoutDefaultAcl(const HeldFolder& folder) {
    static std::unordered_map<std::string, bool> known;
    const std::string key =
        std::to_string(folder.State.st_dev) + ":" + std::to_string(folder.State.st_ino);
    if (auto found = known.find(key); found != known.end())
        return found->second;
    const std::string path = "/proc/self/fd/" + std::to_string(folder.Fd.Get());
    const bool without = getxattr(path.c_str(), "system.posix_acl_default", nullptr, 0) < 0 &&
                         (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP);
    if (known.size() > 4096)
        known.clear();
    known[key] = without;
    return without;
}

// The numbers of the temporary names: drawn from the kernel's random source once per process
// and thread, then each the next of a sequence that visits every 64-bit value once, so that a
// name is not asked of the kernel for every file. Another program's file of the same name only
// makes the exclusive creation take the next.
std::atomic<unsigned> processGeneration{1};

std::uint32_t NextTempNumber() {
    // A forked child draws afresh, so that parent and child do not try the same names.
    static const bool renewInChild =
        pthread_atfork(nullptr, nullptr, [] { ++processGeneration; }) == 0;
    (void)renewInChild;
    thread_local std::uint64_t state = 0;
    thread_local unsigned drawnIn = 0;
    if (drawnIn != processGeneration.load()) {
        drawnIn = processGeneration.load();
        if (getrandom(&state, sizeof state, 0) != sizeof state) {
            state ^= static_cast<std::uint64_t>(getpid()) << 32 ^
                     static_cast<std::uint64_t>(std::time(nullptr));
        }
    }
    // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// The last file made on this thread, with the bits its creation gave it.
struct Created {
    int fd = -1;
    mode_t mode = 0;
};
thread_local Created lastCreated;

void NoteCreated(const HeldFolder& folder, int fd, mode_t requested) {
    mode_t mask = 0;
    lastCreated = Created{};
    if (fd >= 0 && ProcessUmask(mask) && WithoutDefaultAcl(folder))
        lastCreated = Created{fd, requested & ~mask};
}

} // namespace

bool TakeCreationMode(int fd, mode_t& mode) {
    const Created created = lastCreated;
    lastCreated = Created{};
    if (created.fd < 0 || created.fd != fd)
        return false;
    mode = created.mode;
    return true;
}

bool IsLayerTempName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempDigits + kTempSuffix.size())
        return false;
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix)
        return false;
    if (name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
        return false;
    auto digits = name.substr(kTempPrefix.size(), kTempDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {

// Gives a file a new name of the layer's own in the folder: make(name) makes the entry, and
// fails with EEXIST where the name is taken, when the next is tried.
template <typename Make> int UnderTempName(const HeldFolder& folder, std::string& name, Make make) {
    ClearAbandonedTemps(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint32_t random = NextTempNumber();
        char text[32];
        std::snprintf(text, sizeof text, "%.*s%08x%.*s", static_cast<int>(kTempPrefix.size()),
                      kTempPrefix.data(), random, static_cast<int>(kTempSuffix.size()),
                      kTempSuffix.data());
        name = text;
        const int fd = make(text);
        if (fd >= 0) {
            // Held until the writer closes it, so that no other run takes it for abandoned.
            flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int CreateLayerTempFileIn(const HeldFolder& folder, std::string& name) {
    // A file with a name can be opened by others, so its bits are given before its data
    // rather than guessed: a default ACL given to the folder meanwhile would let the users it
    // names in while the copy is written.
    lastCreated = Created{};
    return UnderTempName(folder, name, [&](const char* text) {
        return openat(folder.Fd.Get(), text, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
    });
}

int NameUnnamedAsTemp(int fd, const HeldFolder& folder, std::string& name) {
    return UnderTempName(folder, name, [&](const char* text) {
        return LinkUnnamedFile(fd, folder.Fd.Get(), text) == 0 ? fd : -1;
    });
}

int CreateLayerTempFile(const std::string& hostFolder, std::string& hostPath) {
    HeldFolder folder;
    folder.Fd.Reset(open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Fd.Valid() || fstat(folder.Fd.Get(), &folder.State) != 0)
        return -1;
    folder.Host = hostFolder;
    std::string name;
    const int fd = CreateLayerTempFileIn(folder, name);
    if (fd >= 0)
        hostPath = (hostFolder == "/" ? "" : hostFolder) + "/" + name;
    return fd;
}

int CreateUnnamedFileIn(const HeldFolder& folder) {
    // The name is given through the descriptor's entry in /proc, which needs no privilege.
    static const bool linkable = access("/proc/self/fd", X_OK) == 0;
    if (!linkable) {
        errno = EOPNOTSUPP;
        return -1;
    }
    ClearAbandonedTemps(folder);
    const int fd = OpenUnnamedFileIn(folder.Fd.Get());
    NoteCreated(folder, fd, 0666);
    return fd;
}

int OpenUnnamedFileIn(int folderFd) {
    return openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

void ClearAbandonedTemps(const HeldFolder& folder) {
    if (FirstTimeIn(folder))
        RemoveAbandonedTemps(folder.Fd.Get());
}

int LinkUnnamedFile(int fd, int folderFd, const std::string& name) {
    const std::string open = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, open.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW);
}
