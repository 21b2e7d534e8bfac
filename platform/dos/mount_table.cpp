/*
 * Answers questions about mounts from one process-wide table filled from text files and UUID
 * links. Current refreshes the parts whose source has changed and hands the table out; the query
 * methods then only search its vectors and read nothing from disk. Folder names lose their
 * trailing slashes as they are taken in, and a query strips its folder argument the same way, so
 * plain string comparison is enough. Mounts keep the order of the kernel's table, which the
 * searches from the end rely on.
 */
#include "platform/dos/mount_table.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

MountTablePaths& Paths() {
    static MountTablePaths paths;
    return paths;
}

// The tables write a space, a tab, a newline and a backslash in a field as \040, \011, \012
// and \134.
std::string Unescape(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three digits must follow the backslash; otherwise it is copied as it stands. In
        // My\040Disk the digits 040 are read as octal, giving 32, a space, and the index skips
        // past them.
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
            text += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::string Clean(std::string folder) {
    // The size check keeps the root: "/media/" becomes "/media", but "/" stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// One entry per readable line, with the UUID left empty for Current to fill in. Fields are split
// at white space first and unescaped afterwards, or a space in a folder name would cut the name in
// two. A file that cannot be opened gives an empty list.
std::vector<MountTable::Mount> ReadMountInfo(const std::string& path) {
    std::vector<MountTable::Mount> mounts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, field;
        if (!(fields >> id >> parent >> device >> root >> point))
            continue;
        // Optional fields end at "-"; then come the type and the source.
        while (fields >> field && field != "-") {
        }
        std::string type, source;
        fields >> type >> source;
        mounts.push_back({Clean(Unescape(point)), Unescape(source), {}});
    }
    return mounts;
}

std::vector<std::string> ReadFstab(const std::string& path) {
    std::vector<std::string> folders;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, folder;
        // Skips comments, lines with fewer than two fields, and entries whose second field is no
        // absolute path, such as "none" for swap space.
        if (!(fields >> device >> folder) || device[0] == '#' || folder.empty() || folder[0] != '/')
            continue;
        folder = Clean(Unescape(folder));
        if (folder != "/")
            folders.push_back(folder);
    }
    return folders;
}

// A path that cannot be resolved, such as a dangling link, comes back unchanged.
std::string RealPath(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

// The devices the UUID links lead to.
std::vector<std::pair<std::string, std::string>> ReadUuids(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> uuids;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return uuids;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        uuids.emplace_back(RealPath(folder + "/" + name), name);
    }
    closedir(dir);
    std::sort(uuids.begin(), uuids.end());
    return uuids;
}

// Configured folders replace the defaults entirely. With none configured and USER unset or empty
// there are no media folders, so no volume counts as removable.
std::vector<std::string> MediaFolders(const MountTablePaths& paths) {
    if (!paths.media.empty()) {
        std::vector<std::string> folders;
        for (const auto& folder : paths.media)
            folders.push_back(Clean(folder));
        return folders;
    }
    const char* user = std::getenv("USER");
    if (!user || !*user)
        return {};
    return {"/media/" + std::string(user), "/run/media/" + std::string(user)};
}

// "/media/ann/DISK" gives "/media/ann"; "/media" and "/" both give "/".
std::string Parent(const std::string& folder) {
    auto slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// Tells whether a file is still the one last read. The size of -1 marks a file that could not be
// looked at, so a missing file equals itself from one look to the next but differs from an
// existing one.
struct FileKey {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    bool operator==(const FileKey& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileKey KeyOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// The kernel's table tells of every mount and unmount by an exceptional condition on an open
// descriptor of it; other tables (a test's) are read again at every look.
class MountInfoWatch {
public:
    ~MountInfoWatch() {
        if (fd_ >= 0)
            close(fd_);
    }
    // Whether the table must be read again. The descriptor is opened before the caller reads the
    // table, so a mount made in between is reported by the next poll. If the open fails, fd_ stays
    // negative and each call answers true.
    bool Changed(const std::string& path) {
        if (path.rfind("/proc/", 0) != 0) {
            Close();
            return true;
        }
        // A forked child shares the parent's descriptor, and a change one of them is told of
        // the other never hears; so a child opens its own.
        if (path != path_ || fd_ < 0 || Forked()) {
            Close();
            Forked() = false;
            path_ = path;
            fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            return true;
        }
        // The kernel clears the condition as it reports it.
        pollfd entry{fd_, POLLPRI, 0};
        // The timeout of 0 makes this a look without waiting.
        return poll(&entry, 1, 0) > 0;
    }

private:
    static bool& Forked() {
        static bool forked = [] {
            pthread_atfork(nullptr, nullptr, [] { Forked() = true; });
            return false;
        }();
        return forked;
    }
    void Close() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
        path_.clear();
    }
    int fd_ = -1;
    std::string path_;
};

bool Contains(const std::vector<std::string>& folders, const std::string& folder) {
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

} // namespace

// Brings the table up to date under the lock and returns a reference to the one shared object,
// whose vectors a later call may replace.
const MountTable& MountTable::Current() {
    static std::mutex mutex;
    static MountTable table;
    static MountInfoWatch watch;
    static bool read = false;
    static FileKey fstabKey;
    static std::string fstabPath, uuidPath;
    std::lock_guard<std::mutex> lock(mutex);
    const MountTablePaths& paths = Paths();
    // Changed stands first so that it runs at every call: it opens the descriptor and takes up the
    // pending report, which a short circuit would leave for later.
    if (watch.Changed(paths.mountInfo) || !read || uuidPath != paths.byUuid) {
        table.mounts = ReadMountInfo(paths.mountInfo);
        const auto uuids = ReadUuids(paths.byUuid);
        for (auto& mount : table.mounts) {
            if (mount.source.empty() || mount.source[0] != '/')
                continue;
            // Both sides are compared as resolved paths, since a source may itself be a link, as
            // device mapper names often are. Sources that are no absolute path, such as "tmpfs" or
            // "proc", were skipped above.
            const std::string device = RealPath(mount.source);
            for (const auto& [linked, uuid] : uuids) {
                if (linked == device)
                    mount.uuid = uuid;
            }
        }
        uuidPath = paths.byUuid;
    }
    // The key is taken before the file is read, so a change made during the reading shows as a
    // different key at the next call.
    const FileKey key = KeyOf(paths.fstab);
    if (!read || fstabPath != paths.fstab || !(key == fstabKey)) {
        table.fstabFolders = ReadFstab(paths.fstab);
        fstabPath = paths.fstab;
        fstabKey = key;
    }
    // Worked out at every call, as it depends on the configured paths and on USER, neither of
    // which is watched.
    table.mediaFolders = MediaFolders(paths);
    read = true;
    return table;
}

bool MountTable::IsMounted(const std::string& folder) const {
    const std::string clean = Clean(folder);
    return std::any_of(mounts.begin(), mounts.end(),
                       [&](const Mount& mount) { return mount.folder == clean; });
}

bool MountTable::IsMountFolder(const std::string& folder) const {
    const std::string clean = Clean(folder);
    return Contains(fstabFolders, clean) || Contains(mediaFolders, Parent(clean));
}

std::vector<MountedVolume> MountTable::RemovableVolumes() const {
    std::vector<MountedVolume> volumes;
    for (const auto& mount : mounts) {
        // Several mounts on one folder appear as several entries; the folder is listed once, with
        // the UUID of the topmost mount from UuidAt.
        if (Contains(mediaFolders, Parent(mount.folder)) &&
            std::none_of(volumes.begin(), volumes.end(), [&](const MountedVolume& volume) {
                return volume.folder == mount.folder;
            })) {
            volumes.push_back({mount.folder, UuidAt(mount.folder)});
        }
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const MountedVolume& a, const MountedVolume& b) { return a.folder < b.folder; });
    return volumes;
}

std::string MountTable::UuidAt(const std::string& folder) const {
    const std::string clean = Clean(folder);
    // The last mount on a folder is the one seen there.
    for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount) {
        if (mount->folder == clean)
            return mount->uuid;
    }
    return {};
}

std::string MountTable::FolderOf(const std::string& uuid) const {
    for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount) {
        // The second comparison leaves out a volume covered by a later mount: if A and then B are
        // mounted on one folder, asking for A does not give that folder. An empty UUID matches
        // nothing, or it would find mounts without one.
        if (!uuid.empty() && mount->uuid == uuid && UuidAt(mount->folder) == uuid)
            return mount->folder;
    }
    return {};
}

// Nothing else needs resetting, because Current compares the paths it last read with these.
void SetMountTablePaths(const MountTablePaths& paths) {
    Paths() = paths;
}

const MountTablePaths& CurrentMountTablePaths() {
    return Paths();
}

void ResetMountTablePaths() {
    Paths() = MountTablePaths{};
}
