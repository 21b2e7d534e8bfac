#include "platform/dos/listing_cache.h"

#include "platform/dos/host_files.h"
#include "platform/dos/resolution_hold.h"
#include "platform/dos/volume.h"
#include "platform/dos/volume_kind.h"
#include "platform/dos/watch_release.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <iterator>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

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
    // The type of each name, as the listing gave it. A name cannot change its type without
    // being removed or replaced, which the kernel reports like any other change of names.
    std::vector<unsigned char> types;
    // The names by their lower-case form, each run in byte order: a resolution finds its
    // name without comparing it with every name of a folder of hundreds.
    std::unordered_map<std::string, std::vector<std::string>> folded;
    // Changes with every change to the names, the layer's own included; never 0.
    std::uint64_t mark = 0;
    // The names the DOS view cannot show ("." and ".." aside), each with its type, in byte
    // order: what a report of left-out entries needs. The layer never adds such names.
    std::vector<std::pair<std::string, unsigned char>> unshown;
    // The hold under which the listing was last found standing: for the rest of that hold the
    // folder's state, looked at once, is not looked at again.
    std::uint64_t standsInHold = 0;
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
struct NameChangeOf {
    std::string_view name;
    NameChange change;
};

class ListingCache {
public:
    ~ListingCache() {
        if (notify_ >= 0 && !forked_)
            CloseWatchAsTheProgramEnds(notify_);
        else if (notify_ >= 0)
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
        Listing& listing = found->second;
        const std::uint64_t hold = CurrentHoldMark();
        const bool sameFolder = listing.device == st.st_dev && listing.inode == st.st_ino;
        if (sameFolder && hold != 0 && listing.standsInHold == hold)
            return &listing;
        if (sameFolder && SameTime(listing.modified, st.st_mtim) &&
            SameTime(listing.changed, st.st_ctim)) {
            listing.standsInHold = hold;
            return &listing;
        }
        listings_.erase(found);
        return nullptr;
    }

    // Starts watching folder before it is read, so that a change made while it is read
    // drops the listing it gives. False when the folder cannot be watched (then nothing
    // is kept).
    int Watch(const HeldFolder& folder) {
        StartInThisProcess();
        if (notify_ < 0)
            return -1;
        return inotify_add_watch(notify_, DescriptorPath(folder.Fd.Get()).c_str(), kNameEvents);
    }

    void Keep(const std::string& folder, const struct stat& st, int watch,
              const std::vector<std::string>& names, const std::vector<unsigned char>& types,
              std::vector<std::pair<std::string, unsigned char>> unshown) {
        if (watch < 0 || forked_)
            return;
        if (listings_.size() >= kMaxListings)
            Clear();
        auto& listing = listings_[folder];
        listing = Listing{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim,         watch, names,
                          types,     {},        ++marks_,   std::move(unshown), 0};
        for (const auto& name : listing.names)
            listing.folded[AsciiLower(name)].push_back(name);
    }

    // The layer itself has just added or removed name in folder. Its kept listing is
    // brought up to date, and the one event the change gives is expected, so that a run
    // copying into a folder need not read it again after every file. Any other change to
    // the folder still drops the listing.
    void OwnChange(const HeldFolder& held, std::initializer_list<NameChangeOf> changes) {
        // Events already queued are left for the next look, which still counts every
        // change that is not this one.
        if (!started_ || forked_)
            return;
        const std::string& folder = held.Host;
        auto found = listings_.find(folder);
        if (found == listings_.end())
            return;
        Listing& listing = found->second;
        // While a hold lives, the folder's state as the changes left it is looked at once, as
        // the hold ends (TakeHeldStates), however many changes the layer makes in it. The
        // held descriptor's identity is the one its state gave when it was opened. Outside a
        // hold, one look at the folder after the call stands for every change that call made.
        const bool inHold = CurrentHoldMark() != 0;
        struct stat st = held.State;
        if ((!inHold && fstat(held.Fd.Get(), &st) != 0) || st.st_ino != listing.inode ||
            st.st_dev != listing.device) {
            listings_.erase(found);
            return;
        }
        for (const auto& [name, change] : changes) {
            auto& names = listing.names;
            auto at = std::lower_bound(names.begin(), names.end(), name);
            const bool present = at != names.end() && *at == name;
            // What the layer put in a name's place may be of another type than what stood
            // there.
            auto type = listing.types.begin() + (at - names.begin());
            if (change == NameChange::Added && !present && IsDosVisibleName(name)) {
                listing.types.insert(type, DT_UNKNOWN);
                IndexName(listing, *names.insert(at, std::string(name)));
            } else if (change == NameChange::Added && present) {
                *type = DT_UNKNOWN;
            } else if (change == NameChange::Removed && present) {
                listing.types.erase(type);
                UnindexName(listing, *at);
                names.erase(at);
            }
            expected_.push_back(Expected{listing.watch, std::string(name), change, folder});
        }
        listing.mark = ++marks_;
        if (inHold) {
            heldStates_[folder] = HeldState{held, listing.mark};
        } else {
            listing.modified = st.st_mtim;
            listing.changed = st.st_ctim;
        }
    }

    // Takes the state of each folder the layer changed while the hold lived into its kept
    // listing, so that the next look at the folder finds the listing standing. A listing read
    // again or changed since keeps its own; one of another folder now is dropped.
    void TakeHeldStates() {
        for (auto& [folder, held] : heldStates_) {
            auto found = listings_.find(folder);
            if (found == listings_.end() || found->second.mark != held.mark)
                continue;
            Listing& listing = found->second;
            struct stat st {};
            if (fstat(held.folder.Fd.Get(), &st) != 0 || st.st_ino != listing.inode ||
                st.st_dev != listing.device) {
                listings_.erase(found);
                continue;
            }
            listing.modified = st.st_mtim;
            listing.changed = st.st_ctim;
        }
        heldStates_.clear();
    }

    // The mark of the kept listing of folder, 0 when none is kept. The kernel's reports must
    // have been read just before.
    std::uint64_t MarkOf(const std::string& folder) const {
        auto found = listings_.find(folder);
        return found == listings_.end() ? 0 : found->second.mark;
    }

    // Drops every listing the kernel has reported a change to since the last look.
    void ReadReports() {
        StartInThisProcess();
        if (!ReadInThisHold(ChangeReports::Listings))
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
        heldStates_.clear();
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
            // Room for one more report was left: the queue was empty when it was read.
            if (static_cast<std::size_t>(got) + sizeof(inotify_event) + NAME_MAX + 1 <=
                sizeof buffer) {
                return;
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

    // A folder the layer changed while a hold lived, with its listing's mark after the change.
    struct HeldState {
        HeldFolder folder;
        std::uint64_t mark = 0;
    };

    int notify_ = -1;
    std::uint64_t marks_ = 0;
    bool started_ = false;
    bool& forked_ = Forked();
    std::unordered_map<std::string, Listing> listings_;
    std::vector<Expected> expected_;
    std::unordered_map<std::string, HeldState> heldStates_;
};

ListingCache& Listings() {
    static ListingCache cache;
    return cache;
}

} // namespace

bool ReadNames(const HeldFolder& folder, std::vector<std::string>& names) {
    std::vector<unsigned char> types;
    return ReadNames(folder, names, types);
}

namespace {

// The names of the folder, the ones the DOS view shows in names and types, the others in
// unshown; read from the kept listing where it stands.
bool ReadNamesAndUnshown(const HeldFolder& folder, std::vector<std::string>& names,
                         std::vector<unsigned char>& types,
                         std::vector<std::pair<std::string, unsigned char>>* unshownOut) {
    names.clear();
    types.clear();
    ListingCache& listings = Listings();
    if (const auto* cached = listings.Find(folder.Host, folder.State)) {
        names = cached->names;
        types = cached->types;
        if (unshownOut != nullptr)
            *unshownOut = cached->unshown;
        return true;
    }
    // Only where the kernel sees every writer's change may a listing be kept.
    const int watch =
        ChangesAreReported(VolumeKindOf(folder.Fd.Get())) ? listings.Watch(folder) : -1;
    const int fd = openat(folder.Fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    std::vector<std::pair<std::string, unsigned char>> read;
    std::vector<std::pair<std::string, unsigned char>> unshown;
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir);
        if (!entry)
            break;
        std::string_view name = entry->d_name;
        if (IsDosVisibleName(name))
            read.emplace_back(name, entry->d_type);
        else if (name != "." && name != "..")
            unshown.emplace_back(name, entry->d_type);
    }
    const bool whole = errno == 0;
    closedir(dir);
    std::sort(read.begin(), read.end());
    std::sort(unshown.begin(), unshown.end());
    if (unshownOut != nullptr)
        *unshownOut = unshown;
    names.reserve(read.size());
    types.reserve(read.size());
    for (auto& [name, type] : read) {
        names.push_back(std::move(name));
        types.push_back(type);
    }
    if (whole)
        listings.Keep(folder.Host, folder.State, watch, names, types, std::move(unshown));
    return whole;
}

} // namespace

bool ReadNames(const HeldFolder& folder, std::vector<std::string>& names,
               std::vector<unsigned char>& types) {
    return ReadNamesAndUnshown(folder, names, types, nullptr);
}

bool ReadEveryName(const HeldFolder& folder,
                   std::vector<std::pair<std::string, unsigned char>>& entries) {
    std::vector<std::string> names;
    std::vector<unsigned char> types;
    std::vector<std::pair<std::string, unsigned char>> unshown;
    entries.clear();
    const bool whole = ReadNamesAndUnshown(folder, names, types, &unshown);
    entries.reserve(names.size() + unshown.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.emplace_back(std::move(names[i]), types[i]);
    const auto shown = static_cast<std::ptrdiff_t>(entries.size());
    entries.insert(entries.end(), std::make_move_iterator(unshown.begin()),
                   std::make_move_iterator(unshown.end()));
    std::inplace_merge(entries.begin(), entries.begin() + shown, entries.end());
    return whole;
}

void NamesLike(const HeldFolder& folder, std::string_view name, std::vector<std::string>& matching,
               Reports reports) {
    matching.clear();
    if (const auto* cached = Listings().Find(folder.Host, folder.State, reports)) {
        auto same = cached->folded.find(AsciiLower(name));
        if (same != cached->folded.end())
            matching = same->second;
        return;
    }
    std::vector<std::string> names;
    // A folder read only in part still offers the names it gave.
    (void)ReadNames(folder, names);
    for (auto& candidate : names) {
        if (EqualsIgnoringCase(candidate, name))
            matching.push_back(std::move(candidate));
    }
}

bool KeptAsRegularFile(const HeldFolder& folder, const std::string& name) {
    const auto* cached = Listings().Find(folder.Host, folder.State, Reports::AlreadyRead);
    if (cached == nullptr)
        return false;
    const auto& names = cached->names;
    const auto at = std::lower_bound(names.begin(), names.end(), name);
    return at != names.end() && *at == name && cached->types[at - names.begin()] == DT_REG;
}

std::uint64_t KeptListingMark(const std::string& hostFolder) {
    return Listings().MarkOf(hostFolder);
}

void ReadListingReports() {
    Listings().ReadReports();
}

void TakeHeldFolderStates() {
    Listings().TakeHeldStates();
}

void NoteAdded(const HeldFolder& folder, std::string_view name) {
    Listings().OwnChange(folder, {{name, NameChange::Added}});
}

void NoteRemoved(const HeldFolder& folder, std::string_view name) {
    Listings().OwnChange(folder, {{name, NameChange::Removed}});
}

void NoteRenamed(const HeldFolder& folder, std::string_view from, std::string_view to) {
    Listings().OwnChange(folder, {{from, NameChange::Removed}, {to, NameChange::Added}});
}
