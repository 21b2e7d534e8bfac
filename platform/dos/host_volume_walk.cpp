#include "platform/ascii_case.h"
#include "platform/dos/confined_walk.h"
#include "platform/dos/disk.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_files.h"
#include "platform/dos/listing_cache.h"
#include "platform/dos/resolution_hold.h"
#include "platform/dos/volume.h"
#include "platform/dos/volume_kind.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unordered_map>
#include <utility>
#include <vector>

// One folder's resolution: what it led to, and the marks of the folders on its way (root first)
// that must stand for it to stand.
struct ResolvedFolder {
    HeldFolder Folder;
    std::vector<std::pair<std::string, std::uint64_t>> Marks;
    // The hold under which the folder's state was last looked at; it stands for that hold.
    std::uint64_t LookedInHold = 0;

    // The folder with its present state; false when it can no longer be looked at.
    bool Look(HeldFolder& folder) {
        const std::uint64_t hold = CurrentHoldMark();
        if (hold == 0 || LookedInHold != hold) {
            if (fstat(Folder.Fd.Get(), &Folder.State) != 0)
                return false;
            LookedInHold = hold;
        }
        folder = Folder;
        return true;
    }
};

struct ResolvedFolders {
    ConfinedRoot Root;
    std::unordered_map<std::string, ResolvedFolder> Folders; // by lower-case volume path

    // The root held open, opened again when its folder is another one now (a volume mounted
    // or unmounted there); false when it is missing. A root path without links is looked at
    // again only when the root's own kept listing has changed since the last look (the folder
    // was renamed, removed or written to) or the drive map was built again (every mount and
    // unmount builds it again); a link on the way may be turned elsewhere unreported.
    bool HoldRoot(const std::string& host) {
        const std::uint64_t generation = DriveMapGeneration();
        if (Root.Host() == host && lookedMark_ != 0 && KeptListingMark(host) == lookedMark_ &&
            lookedGeneration_ == generation) {
            return true;
        }
        lookedMark_ = 0;
        struct stat now {};
        if (stat(host.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) {
            Root = ConfinedRoot();
            Folders.clear();
            return false;
        }
        const struct stat& held = Root.State();
        if (Root.Host() != host || held.st_dev != now.st_dev || held.st_ino != now.st_ino) {
            Folders.clear();
            if (!Root.Open(host))
                return false;
        }
        char real[PATH_MAX];
        lookedMark_ = realpath(host.c_str(), real) && host == real ? KeptListingMark(host) : 0;
        lookedGeneration_ = generation;
        return true;
    }

    ResolvedFolder* Find(const std::string& key) {
        auto found = Folders.find(key);
        if (found == Folders.end())
            return nullptr;
        for (const auto& [host, mark] : found->second.Marks) {
            if (KeptListingMark(host) != mark) {
                Folders.erase(found);
                return nullptr;
            }
        }
        return &found->second;
    }

    void Keep(std::string key, const HeldFolder& folder,
              const std::vector<std::pair<std::string, std::uint64_t>>& marks) {
        if (Folders.size() >= kMaxFolders)
            Folders.clear();
        Folders[std::move(key)] = ResolvedFolder{folder, marks, CurrentHoldMark()};
    }

    static constexpr std::size_t kMaxFolders = 256;

private:
    std::uint64_t lookedMark_ = 0; // of the root's kept listing at the last look at its path
    std::uint64_t lookedGeneration_ = 0;
};

namespace {

// The drive map makes a volume object per call; what was resolved on a root is kept for the
// root while a hold lasts. Outside holds nothing is kept, so no folder of a stick stays open
// to keep it from being unmounted.
struct HeldRoots {
    int holds = 0;
    std::unordered_map<std::string, std::shared_ptr<ResolvedFolders>> roots;
};

HeldRoots& Held() {
    static HeldRoots held;
    return held;
}

std::shared_ptr<ResolvedFolders> ResolvedOnRoot(const std::string& root) {
    HeldRoots& held = Held();
    if (held.holds == 0)
        return std::make_shared<ResolvedFolders>();
    auto& kept = held.roots[root];
    if (!kept)
        kept = std::make_shared<ResolvedFolders>();
    return kept;
}

// The key of the folder that the first count parts of a path name.
std::string FolderKey(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
        key += '\\';
        key += AsciiLower(parts[i]);
    }
    return key;
}

} // namespace

FolderHolds::FolderHolds() {
    ++Held().holds;
}

FolderHolds::~FolderHolds() {
    if (--Held().holds == 0)
        Held().roots.clear();
}

HostVolume::HostVolume(std::string hostRoot) : root_(std::move(hostRoot)) {
    while (root_.size() > 1 && root_.back() == '/')
        root_.pop_back();
    resolved_ = ResolvedOnRoot(root_);
}

Resolution HostVolume::Walk(std::string_view path, ConfinedWalk& walk, int openFlags) {
    ReadListingReports();
    const std::string names = HostNamesPath(path);
    const auto parts = SplitVolumePath(names);
    walk.Host = root_;
    if (!resolved_->HoldRoot(root_)) {
        for (auto part : parts)
            walk.Host = JoinHost(walk.Host, part);
        return Resolution::FolderMissing;
    }
    walk.Root = resolved_->Root;
    HeldFolder current = walk.Root.HoldRoot();
    if (parts.empty()) {
        walk.State = current.State;
        walk.Folder = std::move(current);
        walk.Name.clear();
        return Resolution::Found;
    }
    // The way is taken up again at the deepest folder whose resolution still stands.
    std::size_t first = 0;
    std::vector<std::pair<std::string, std::uint64_t>> marks;
    for (std::size_t count = parts.size() - 1; count > 0; --count) {
        ResolvedFolder* known = resolved_->Find(FolderKey(parts, count));
        if (known == nullptr)
            continue;
        HeldFolder folder;
        if (!known->Look(folder))
            break;
        current = std::move(folder);
        marks = known->Marks;
        first = count;
        break;
    }
    bool keep = true;
    for (std::size_t i = first; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // Of the names equal to this one ignoring case, the first visible one in byte order is
        // the one the DOS view shows, whatever the case the caller wrote. A link is visible
        // only when it leads to a file or folder beneath the root.
        std::vector<std::string> candidates;
        NamesLike(current, parts[i], candidates);
        const std::uint64_t mark = KeptListingMark(current.Host);
        keep = keep && mark != 0;
        marks.emplace_back(current.Host, mark);
        std::string match;
        struct stat matchState {};
        RealEntry real;
        bool link = false;
        for (const auto& name : candidates) {
            // Only a name the folder's listing gave as a regular file is opened unlooked at, so
            // that no device is opened; the open, no link followed, then looks at the entry
            // itself. Anything else it finds is looked at below as always.
            if (last && openFlags >= 0 && KeptAsRegularFile(current, name)) {
                UniqueFd opened(openat(current.Fd.Get(), name.c_str(), openFlags | O_NONBLOCK));
                if (opened.Valid() && fstat(opened.Get(), &matchState) == 0 &&
                    S_ISREG(matchState.st_mode)) {
                    walk.Opened = std::move(opened);
                    match = name;
                    break;
                }
            }
            if (fstatat(current.Fd.Get(), name.c_str(), &matchState, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(matchState.st_mode)) {
                if (walk.Root.Follow(current, name, real) && IsFileOrFolder(real.State)) {
                    match = name;
                    link = true;
                    break;
                }
            } else if (IsFileOrFolder(matchState)) {
                match = name;
                break;
            }
        }
        if (match.empty()) {
            walk.Host = JoinHost(current.Host, parts[i]);
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                walk.Host = JoinHost(walk.Host, parts[j]);
            walk.Name = std::string(parts[i]);
            walk.Folder = std::move(current);
            return last ? Resolution::LastMissing : Resolution::FolderMissing;
        }
        if (last) {
            walk.Host = link ? real.Host() : JoinHost(current.Host, match);
            walk.Folder = std::move(current);
            walk.Name = match;
            walk.State = matchState;
            walk.ThroughLink = link;
            walk.Real = std::move(real);
            return Resolution::Found;
        }
        const struct stat& leads = link ? real.State : matchState;
        HeldFolder next;
        bool entered = false;
        if (S_ISDIR(leads.st_mode)) {
            if (!link) {
                entered = HoldSubfolder(current, match, next);
            } else if (real.Name.empty()) {
                next = std::move(real.Folder);
                entered = true;
            } else {
                entered = HoldSubfolder(real.Folder, real.Name, next);
            }
        }
        if (!entered) {
            walk.Host = JoinHost(current.Host, match);
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                walk.Host = JoinHost(walk.Host, parts[j]);
            walk.Name = std::string(parts[i + 1]);
            walk.Folder = std::move(current);
            return S_ISDIR(leads.st_mode) ? Resolution::FolderMissing : Resolution::NotAFolder;
        }
        if (keep)
            resolved_->Keep(FolderKey(parts, i + 1), next, marks);
        current = std::move(next);
    }
    return Resolution::FolderMissing; // not reached: the last part returns above
}

int HostVolume::WalkExisting(std::string_view path, ConfinedWalk& walk, int openFlags) {
    switch (Walk(path, walk, openFlags)) {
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

int HostVolume::WalkToNew(std::string_view path, ConfinedWalk& walk) {
    switch (Walk(path, walk)) {
    case Resolution::LastMissing:
        return 0;
    case Resolution::Found:
        return DOS_ACCESS_DENIED;
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        break;
    }
    return DOS_PATH_NOT_FOUND;
}

bool HostVolume::HeldFolderOf(std::string_view path, ConfinedWalk& walk, HeldFolder& folder) {
    ReadListingReports();
    const std::string names = HostNamesPath(path);
    const auto parts = SplitVolumePath(names);
    if (parts.empty() || !resolved_->HoldRoot(root_))
        return false;
    ResolvedFolder* known = resolved_->Find(FolderKey(parts, parts.size()));
    HeldFolder held;
    if (known == nullptr || !known->Look(held))
        return false;
    walk.Root = resolved_->Root;
    walk.Host = held.Host;
    folder = std::move(held);
    return true;
}

int HostVolume::WalkFolder(std::string_view path, ConfinedWalk& walk, HeldFolder& folder) {
    // A folder that earlier paths were resolved through is held already, while every folder on
    // its way keeps its names.
    if (HeldFolderOf(path, walk, folder))
        return 0;
    if (WalkExisting(path, walk) != 0 || !S_ISDIR(walk.RealState().st_mode))
        return DOS_PATH_NOT_FOUND;
    if (walk.RealName().empty()) {
        folder = walk.ThroughLink ? std::move(walk.Real.Folder) : std::move(walk.Folder);
        return 0;
    }
    const HeldFolder& holder = walk.ThroughLink ? walk.Real.Folder : walk.Folder;
    return HoldSubfolder(holder, walk.RealName(), folder) ? 0 : DOS_PATH_NOT_FOUND;
}

Resolution HostVolume::Resolve(std::string_view path, std::string& host) {
    ConfinedWalk walk;
    Resolution result = Walk(path, walk);
    host = walk.Host;
    return result;
}

int HostVolume::Existing(std::string_view path, std::string& host) {
    ConfinedWalk walk;
    int err = WalkExisting(path, walk);
    host = walk.Host;
    return err;
}

bool HostVolume::HasHardLinks() {
    return resolved_->HoldRoot(root_) && HardLinksKnown(resolved_->Root.HoldRoot().Fd.Get());
}

std::int64_t HostVolume::FreeBytes() {
    struct statvfs vfs;
    if (!resolved_->HoldRoot(root_) || fstatvfs(resolved_->Root.HoldRoot().Fd.Get(), &vfs) != 0)
        return -1;
    return FreeBytesFromBlocks(vfs.f_bavail, vfs.f_frsize);
}
