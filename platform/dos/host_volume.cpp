#include "platform/dos/disk.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/dos/host_files.h"
#include "platform/dos/volume.h"
#include "platform/dos/volume_kind.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::string_view kTempPrefix = ".~dsq";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr int kTempDigits = 8;

int LastError() {
    return DosErrorFromErrno(errno);
}

// A folder's names as last read, with the state of the folder at that moment. Every path
// the layer resolves reads the folders on its way, so a run over hundreds of files would
// otherwise read the same folders thousands of times. A listing is used again only while
// the kernel has reported no change to the folder (inotify sees every change made on this
// machine, by any program, before the call that made it returns) and the folder's own
// state is unchanged. Process state of the layer.
struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    int watch = -1;
    std::vector<std::string> names;
    // The names by their lower-case form, each run in byte order: a resolution finds its
    // name without comparing it with every name of a folder of hundreds.
    std::unordered_map<std::string, std::vector<std::string>> folded;
};

void IndexName(Listing& listing, const std::string& name) {
    auto& same = listing.folded[AsciiLower(name)];
    same.insert(std::lower_bound(same.begin(), same.end(), name), name);
}

void UnindexName(Listing& listing, const std::string& name) {
    auto found = listing.folded.find(AsciiLower(name));
    if (found == listing.folded.end())
        return;
    auto& same = found->second;
    same.erase(std::remove(same.begin(), same.end(), name), same.end());
    if (same.empty())
        listing.folded.erase(found);
}

constexpr std::size_t kMaxListings = 64;
constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;

enum class NameChange { Added, Removed };

// Whether a look at the kept listings reads the kernel's reports first, or the caller has
// just done so (one resolution reads them once for all the folders on its way).
enum class Reports { Read, AlreadyRead };

class ListingCache {
public:
    ~ListingCache() {
        if (notify_ >= 0)
            close(notify_);
    }

    // The cached listing of folder, when it still stands.
    const Listing* Find(const std::string& folder, const struct stat& st,
                        Reports reports = Reports::Read) {
        if (reports == Reports::Read || !started_ || forked_)
            ReadReports();
        auto found = listings_.find(folder);
        if (found == listings_.end())
            return nullptr;
        const Listing& listing = found->second;
        if (listing.device == st.st_dev && listing.inode == st.st_ino &&
            SameTime(listing.modified, st.st_mtim) && SameTime(listing.changed, st.st_ctim)) {
            return &listing;
        }
        listings_.erase(found);
        return nullptr;
    }

    // Starts watching folder before it is read, so that a change made while it is read
    // drops the listing it gives. False when the folder cannot be watched (then nothing
    // is kept).
    int Watch(const std::string& folder) {
        StartInThisProcess();
        return notify_ < 0 ? -1 : inotify_add_watch(notify_, folder.c_str(), kNameEvents);
    }

    void Keep(const std::string& folder, const struct stat& st, int watch,
              const std::vector<std::string>& names) {
        if (watch < 0 || forked_)
            return;
        if (listings_.size() >= kMaxListings)
            Clear();
        auto& listing = listings_[folder];
        listing = Listing{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, watch, names, {}};
        for (const auto& name : listing.names)
            listing.folded[AsciiLower(name)].push_back(name);
    }

    // The layer itself has just added or removed name in folder. Its kept listing is
    // brought up to date, and the one event the change gives is expected, so that a run
    // copying into a folder need not read it again after every file. Any other change to
    // the folder still drops the listing.
    void OwnChange(const std::string& folder, std::string_view name, NameChange change) {
        // Events already queued are left for the next look, which still counts every
        // change that is not this one.
        if (!started_ || forked_)
            return;
        auto found = listings_.find(folder);
        if (found == listings_.end())
            return;
        Listing& listing = found->second;
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || st.st_ino != listing.inode ||
            st.st_dev != listing.device) {
            listings_.erase(found);
            return;
        }
        auto& names = listing.names;
        auto at = std::lower_bound(names.begin(), names.end(), name);
        const bool present = at != names.end() && *at == name;
        if (change == NameChange::Added && !present && IsDosVisibleName(name)) {
            IndexName(listing, *names.insert(at, std::string(name)));
        } else if (change == NameChange::Removed && present) {
            UnindexName(listing, *at);
            names.erase(at);
        }
        listing.modified = st.st_mtim;
        listing.changed = st.st_ctim;
        expected_.push_back(Expected{listing.watch, std::string(name), change, folder});
    }

    // Drops every listing the kernel has reported a change to since the last look.
    void ReadReports() {
        StartInThisProcess();
        TakeEvents();
    }

private:
    // A forked child shares its parent's inotify descriptor, and the events one of them
    // reads the other never sees; so each process takes its own, and its own listings.
    void StartInThisProcess() {
        if (started_ && !forked_)
            return;
        if (!started_)
            pthread_atfork(nullptr, nullptr, [] { Forked() = true; });
        if (notify_ >= 0)
            close(notify_);
        listings_.clear();
        expected_.clear();
        notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        started_ = true;
        forked_ = false;
    }

    // Set in a child by fork; the child then starts afresh.
    static bool& Forked() {
        static bool forked = false;
        return forked;
    }

    static bool SameTime(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }

    // Drops every listing of a folder the kernel reported a change to.
    void TakeEvents() {
        if (notify_ < 0)
            return;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t got = read(notify_, buffer, sizeof buffer);
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_Q_OVERFLOW) {
                    Clear();
                    return;
                }
                const std::string patched = TakeExpected(*event);
                for (auto it = listings_.begin(); it != listings_.end();) {
                    bool drop = it->second.watch == event->wd && it->first != patched;
                    it = drop ? listings_.erase(it) : std::next(it);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    // The folder whose listing the layer already brought up to date for this event, or
    // empty when the event is not one of the layer's own changes.
    std::string TakeExpected(const inotify_event& event) {
        const bool added = (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0;
        const bool removed = (event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
        if (!added && !removed)
            return {};
        const std::string_view name = event.len > 0 ? std::string_view(event.name) : "";
        for (auto it = expected_.begin(); it != expected_.end(); ++it) {
            if (it->watch == event.wd && it->name == name &&
                it->change == (added ? NameChange::Added : NameChange::Removed)) {
                std::string folder = std::move(it->folder);
                expected_.erase(it);
                return folder;
            }
        }
        return {};
    }

    void Clear() {
        for (const auto& [folder, listing] : listings_)
            inotify_rm_watch(notify_, listing.watch);
        listings_.clear();
        expected_.clear();
    }

    struct Expected {
        int watch;
        std::string name;
        NameChange change;
        std::string folder;
    };

    int notify_ = -1;
    bool started_ = false;
    bool& forked_ = Forked();
    std::unordered_map<std::string, Listing> listings_;
    std::vector<Expected> expected_;
};

ListingCache& Listings() {
    static ListingCache cache;
    return cache;
}

// The visible names of a host folder in byte order, in names; false when the folder could
// not be read to its end (names then holds what was read).
bool ReadNames(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    struct stat st {};
    const bool known = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    ListingCache& listings = Listings();
    int watch = -1;
    if (known) {
        if (const auto* cached = listings.Find(folder, st)) {
            names = cached->names;
            return true;
        }
        if (ChangesAreReported(VolumeKindAt(folder)))
            watch = listings.Watch(folder);
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir);
        if (!entry)
            break;
        std::string_view name = entry->d_name;
        if (IsDosVisibleName(name))
            names.emplace_back(name);
    }
    const bool whole = errno == 0;
    closedir(dir);
    std::sort(names.begin(), names.end());
    if (whole)
        listings.Keep(folder, st, watch, names);
    return whole;
}

// The visible names of a host folder that equal name ignoring case, in byte order, in
// matching. folderState is the folder's state looked up a moment ago on the way to it.
void NamesLike(const std::string& folder, const struct stat& folderState, std::string_view name,
               std::vector<std::string>& matching) {
    matching.clear();
    if (const auto* cached = Listings().Find(folder, folderState, Reports::AlreadyRead)) {
        auto same = cached->folded.find(AsciiLower(name));
        if (same != cached->folded.end())
            matching = same->second;
        return;
    }
    std::vector<std::string> names;
    ReadNames(folder, names);
    for (auto& candidate : names) {
        if (EqualsIgnoringCase(candidate, name))
            matching.push_back(std::move(candidate));
    }
}

// Whether a host entry takes part in the DOS view at all (a file or a folder), and which.
bool IsVisibleHost(const std::string& host, struct stat& st) {
    if (stat(host.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode);
}

bool IsFolderHost(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string_view LastComponent(std::string_view path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ParentHost(const std::string& host) {
    auto slash = host.find_last_of('/');
    return slash == 0 ? std::string("/") : host.substr(0, slash);
}

// Renames without replacing: an invisible entry of the new name (a FIFO, a name that differs
// only in case) must never be lost to a rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    struct stat st;
    if (lstat(to.c_str(), &st) == 0)
        return DOS_ACCESS_DENIED;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

// Tells the kept listings of a name the layer itself has just added or removed.
void NoteAdded(const std::string& host) {
    Listings().OwnChange(ParentHost(host), LastComponent(host), NameChange::Added);
}

void NoteRemoved(const std::string& host) {
    Listings().OwnChange(ParentHost(host), LastComponent(host), NameChange::Removed);
}

// After a rename by the layer that returned result.
int NoteMoved(int result, const std::string& from, const std::string& to) {
    if (result == 0) {
        NoteRemoved(from);
        NoteAdded(to);
    }
    return result;
}

} // namespace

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

// A temporary file of the layer that no live writer holds: its writer locks it from creation
// to close, and a killed writer's lock goes with it. Such a file is what an interrupted copy
// or settings write left behind; it is removed, so that leftovers never pile up.
void RemoveAbandonedTemps(const std::string& hostFolder) {
    DIR* dir = opendir(hostFolder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        if (!IsLayerTempName(entry->d_name))
            continue;
        std::string path = hostFolder + "/" + entry->d_name;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        // Unlinked only while locked, and only if the name still means the file locked.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev) {
            unlink(path.c_str());
        }
        close(fd);
    }
    closedir(dir);
}

} // namespace

int CreateLayerTempFile(const std::string& hostFolder, std::string& hostPath) {
    // What this process writes it removes itself, so a folder needs clearing of what earlier
    // runs left only once per process (a forked child is a process of its own).
    static std::unordered_set<std::string> cleared;
    static const bool forgetInChild =
        pthread_atfork(nullptr, nullptr, [] { cleared.clear(); }) == 0;
    (void)forgetInChild;
    if (cleared.insert(hostFolder).second)
        RemoveAbandonedTemps(hostFolder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint32_t random = 0;
        if (getrandom(&random, sizeof random, 0) != sizeof random)
            random ^= getpid() + attempt;
        char name[32];
        std::snprintf(name, sizeof name, "%.*s%08x%.*s", static_cast<int>(kTempPrefix.size()),
                      kTempPrefix.data(), random, static_cast<int>(kTempSuffix.size()),
                      kTempSuffix.data());
        hostPath = hostFolder + "/" + name;
        int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held until the writer closes it, so that no other run takes it for abandoned.
            flock(fd, LOCK_EX | LOCK_NB);
            NoteAdded(hostPath);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool IsDosVisibleName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // A colon would be read as a drive letter's.
        return c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F;
    });
}

HostVolume::HostVolume(std::string hostRoot) : root_(std::move(hostRoot)) {
    while (root_.size() > 1 && root_.back() == '/')
        root_.pop_back();
}

namespace {

// The entry of a host path whose state is st; false when it is invisible.
bool EntryFromState(const std::string& host, std::string_view name, const struct stat& st,
                    VolumeEntry& entry, int folderFd = -1) {
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return false;
    entry.Name = std::string(name);
    entry.Attr = HostAttributes(host, name, st, folderFd);
    entry.Mtime = st.st_mtime;
    entry.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    return true;
}

} // namespace

bool HostVolume::StatHost(const std::string& host, std::string_view name, VolumeEntry& entry) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && EntryFromState(host, name, st, entry);
}

bool HostVolume::IsResolvedFolder(const std::string& host) {
    if (resolvedHost_.empty() || resolvedHost_ != host)
        return IsFolderHost(host);
    return S_ISDIR(resolvedState_.st_mode);
}

bool HostVolume::StatResolved(const std::string& host, std::string_view name, VolumeEntry& entry) {
    if (resolvedHost_.empty() || resolvedHost_ != host)
        return StatHost(host, name, entry);
    resolvedHost_.clear();
    return EntryFromState(host, name, resolvedState_, entry);
}

Resolution HostVolume::Resolve(std::string_view path, std::string& host) {
    resolvedHost_.clear();
    Listings().ReadReports();
    host = root_;
    // The state of each folder on the way, from the look that found it.
    struct stat folderState {};
    if (stat(root_.c_str(), &folderState) != 0 || !S_ISDIR(folderState.st_mode)) {
        for (auto part : SplitVolumePath(path)) {
            host += '/';
            host += part;
        }
        return Resolution::FolderMissing;
    }
    auto parts = SplitVolumePath(path);
    Resolution result = Resolution::Found;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string folder = host;
        if (host.back() != '/')
            host += '/';
        if (result != Resolution::Found) {
            host += parts[i];
            continue;
        }
        // Of the names equal to this one ignoring case, the first visible one in byte order
        // is the one the DOS view shows, whatever the case the caller wrote.
        std::string match;
        struct stat matchState {};
        std::vector<std::string> candidates;
        NamesLike(folder, folderState, parts[i], candidates);
        for (const auto& name : candidates) {
            if (IsVisibleHost(folder + "/" + name, matchState)) {
                match = name;
                break;
            }
        }
        if (match.empty()) {
            host += parts[i];
            result = i + 1 == parts.size() ? Resolution::LastMissing : Resolution::FolderMissing;
            continue;
        }
        host += match;
        folderState = matchState;
        if (i + 1 < parts.size() && !S_ISDIR(matchState.st_mode)) {
            result = Resolution::NotAFolder;
        }
    }
    if (result == Resolution::Found) {
        resolvedHost_ = host;
        resolvedState_ = folderState;
    }
    return result;
}

int HostVolume::Existing(std::string_view path, std::string& host) {
    switch (Resolve(path, host)) {
    case Resolution::Found:
        return 0;
    case Resolution::LastMissing:
        return DOS_FILE_NOT_FOUND;
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        break;
    }
    return DOS_PATH_NOT_FOUND;
}

int HostVolume::List(std::string_view folder, std::vector<VolumeEntry>& entries) {
    entries.clear();
    std::string host;
    if (Existing(folder, host) != 0 || !IsResolvedFolder(host))
        return DOS_PATH_NOT_FOUND;
    // A folder that cannot be read is no empty folder: a mirror run would take it for one.
    // Nor is one whose entries cannot be looked at.
    std::vector<std::string> names;
    if (!ReadNames(host, names))
        return DOS_ACCESS_DENIED;
    // Entries are looked at relative to the folder, so the kernel need not walk the whole
    // path again for each of them.
    const int folderFd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return DOS_ACCESS_DENIED;
    std::unordered_set<std::string> seen;
    int result = 0;
    for (const auto& name : names) {
        if (IsLayerTempName(name))
            continue;
        VolumeEntry entry;
        std::string key = AsciiLower(name);
        if (seen.count(key))
            continue;
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, 0) != 0) {
            // A dangling link or a name gone since is invisible; an entry that cannot be
            // looked at makes the listing fail, as above.
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
                continue;
            result = DOS_ACCESS_DENIED;
            break;
        }
        // Invisible by its kind (a FIFO, a device).
        if (!EntryFromState(host + "/" + name, name, st, entry, folderFd))
            continue;
        seen.insert(key);
        entries.push_back(std::move(entry));
    }
    close(folderFd);
    if (result != 0)
        entries.clear();
    return result;
}

int HostVolume::Lookup(std::string_view path, std::string& host, VolumeEntry& entry) {
    if (int err = Existing(path, host))
        return err;
    std::string_view name = path.size() > 1 ? LastComponent(host) : std::string_view();
    return StatResolved(host, name, entry) ? 0 : DOS_FILE_NOT_FOUND;
}

int HostVolume::Stat(std::string_view path, VolumeEntry& entry) {
    std::string host;
    return Lookup(path, host, entry);
}

int HostVolume::SetAttr(std::string_view path, WORD attr) {
    std::string host;
    if (int err = Existing(path, host))
        return err;
    return SetHostAttributes(host, path.size() > 1 ? LastComponent(host) : "", attr);
}

int HostVolume::Open(std::string_view path, OpenAccess access, int& fd) {
    fd = -1;
    std::string host;
    VolumeEntry entry;
    if (int err = Lookup(path, host, entry))
        return err;
    if (entry.Attr & faDirectory)
        return DOS_ACCESS_DENIED;
    if (access != OpenAccess::Read && (entry.Attr & faReadOnly))
        return DOS_ACCESS_DENIED;
    int flags = access == OpenAccess::Read    ? O_RDONLY
                : access == OpenAccess::Write ? O_WRONLY
                                              : O_RDWR;
    fd = open(host.c_str(), flags | O_CLOEXEC);
    return fd >= 0 ? 0 : LastError();
}

int HostVolume::Create(std::string_view path, int& fd) {
    fd = -1;
    std::string host;
    switch (Resolve(path, host)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::Found: {
        VolumeEntry entry;
        if (!StatResolved(host, LastComponent(host), entry))
            return DOS_FILE_NOT_FOUND;
        if (entry.Attr & (faDirectory | faReadOnly))
            return DOS_ACCESS_DENIED;
        fd = open(host.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        break;
    }
    case Resolution::LastMissing:
        // Exclusive, so that an invisible entry of that name (a FIFO) is never opened.
        fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            NoteAdded(host);
        break;
    }
    return fd >= 0 ? 0 : LastError();
}

int HostVolume::CreateTemp(std::string_view folder, std::string& tempPath, int& fd) {
    fd = -1;
    std::string host;
    if (Existing(folder, host) != 0 || !IsResolvedFolder(host))
        return DOS_PATH_NOT_FOUND;
    std::string tempHost;
    fd = CreateLayerTempFile(host, tempHost);
    if (fd < 0)
        return errno == EEXIST ? DOS_ACCESS_DENIED : LastError();
    tempPath = JoinVolumePath(folder, LastComponent(tempHost));
    return 0;
}

int HostVolume::Replace(std::string_view temp, std::string_view target) {
    std::string tempHost, targetHost;
    if (int err = Existing(temp, tempHost))
        return err;
    switch (Resolve(target, targetHost)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::Found: {
        VolumeEntry entry;
        if (!StatResolved(targetHost, LastComponent(targetHost), entry)) {
            return DOS_FILE_NOT_FOUND;
        }
        if (entry.Attr & (faDirectory | faReadOnly))
            return DOS_ACCESS_DENIED;
        // The new contents take the old file's place, not its form: a link keeps pointing
        // where it did, and the file keeps its permission bits. Only the last component
        // matters: the folders on the way lead to the folder the temporary file is in.
        struct stat old;
        bool known = lstat(targetHost.c_str(), &old) == 0;
        if (known && S_ISLNK(old.st_mode)) {
            char real[PATH_MAX];
            if (realpath(targetHost.c_str(), real) != nullptr)
                targetHost = real;
            known = stat(targetHost.c_str(), &old) == 0;
        }
        if (known) {
            // A run as root (a nightly job) must not take a user's file away from the user;
            // an unprivileged writer cannot change owners and need not.
            if (chown(tempHost.c_str(), old.st_uid, old.st_gid) != 0) {
            }
            chmod(tempHost.c_str(), old.st_mode & 07777);
        }
        break;
    }
    case Resolution::LastMissing:
        // The DOS view sees no file here, but an invisible entry (a dangling link, a FIFO)
        // may bear the name; it must not be lost to the new file.
        return NoteMoved(RenameNoReplace(tempHost, targetHost), tempHost, targetHost);
    }
    int result = rename(tempHost.c_str(), targetHost.c_str()) == 0 ? 0 : LastError();
    return NoteMoved(result, tempHost, targetHost);
}

int HostVolume::Rename(std::string_view from, std::string_view to) {
    std::string fromHost, toHost;
    if (int err = Existing(from, fromHost))
        return err;
    switch (Resolve(to, toHost)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::LastMissing:
        break;
    case Resolution::Found: {
        // The same file under another spelling is a change of case, which DOS allows.
        struct stat a, b;
        if (stat(fromHost.c_str(), &a) != 0 || stat(toHost.c_str(), &b) != 0 ||
            a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
            return DOS_ACCESS_DENIED;
        }
        toHost = ParentHost(toHost) + "/" + std::string(LastComponent(to));
        if (toHost == fromHost)
            return 0;
        break;
    }
    }
    return NoteMoved(RenameNoReplace(fromHost, toHost), fromHost, toHost);
}

int HostVolume::Erase(std::string_view path) {
    std::string host;
    VolumeEntry entry;
    if (int err = Lookup(path, host, entry))
        return err;
    if (entry.Attr & (faDirectory | faReadOnly))
        return DOS_ACCESS_DENIED;
    if (unlink(host.c_str()) != 0)
        return LastError();
    NoteRemoved(host);
    return 0;
}

int HostVolume::MakeDir(std::string_view path) {
    std::string host;
    switch (Resolve(path, host)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::Found:
        return DOS_ACCESS_DENIED;
    case Resolution::LastMissing:
        break;
    }
    if (mkdir(host.c_str(), 0777) != 0)
        return LastError();
    NoteAdded(host);
    return 0;
}

int HostVolume::RemoveDir(std::string_view path) {
    std::string host;
    if (Existing(path, host) != 0 || !IsResolvedFolder(host))
        return DOS_PATH_NOT_FOUND;
    if (SplitVolumePath(path).empty())
        return DOS_ACCESS_DENIED;
    if (rmdir(host.c_str()) != 0)
        return LastError();
    NoteRemoved(host);
    return 0;
}

int HostVolume::SetMtime(std::string_view path, std::time_t mtime) {
    std::string host;
    if (int err = Existing(path, host))
        return err;
    struct timespec times[2] = {{0, UTIME_OMIT}, {mtime, 0}};
    return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0 ? 0 : LastError();
}

std::int64_t HostVolume::FreeBytes() {
    struct statvfs vfs;
    if (!IsFolderHost(root_) || statvfs(root_.c_str(), &vfs) != 0)
        return -1;
    return FreeBytesFromBlocks(vfs.f_bavail, vfs.f_frsize);
}
