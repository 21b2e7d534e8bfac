/*
 * Resolves names beneath a root folder by walking host paths component by component, each looked
 * up relative to the descriptor of the folder reached so far. Follow and Enter are the ways in. A
 * link goes to FollowLink, which hands its target to Walk, and Walk calls FollowLink again for the
 * links it meets, so the two recurse with one shared link count. Open must have succeeded first,
 * since the root's descriptor, host path and state decide where ".." stops and which absolute
 * links are accepted. Failures return false with the reason in errno.
 */
#include "platform/dos/confined_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// An empty name stands for the folder itself, and "/" is special so that "/" and "a" give "/a",
// not "//a".
std::string JoinHost(const std::string& folder, const std::string& name) {
    if (name.empty())
        return folder;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentHost(const std::string& host) {
    auto slash = host.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return host.substr(0, slash);
}

// Empty parts and "." are dropped while ".." is kept for Walk: "/a//./../b/" gives "a", "..", "b".
// An empty path gives no parts.
std::vector<std::string> HostComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(at, slash - at);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        at = slash + 1;
    }
    return parts;
}

// Both numbers are needed, as an inode number is unique only within its device.
bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a link's absolute target lies beneath root, and the rest of it below root.
bool BeneathRoot(const std::string& target, const std::string& root, std::string& rest) {
    if (root == "/") {
        rest = target;
        return true;
    }
    if (target.compare(0, root.size(), root) != 0)
        return false;
    // The match must end at a component boundary: with root "/srv/c", "/srv/cd/x" is refused,
    // while "/srv/c/x" leaves "/x" and "/srv/c" itself leaves an empty rest.
    if (target.size() > root.size() && target[root.size()] != '/')
        return false;
    rest = target.substr(root.size());
    return true;
}

} // namespace

std::string RealEntry::Host() const {
    return JoinHost(Folder.Host, Name);
}

std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool HoldSubfolder(const HeldFolder& folder, const std::string& name, HeldFolder& inner) {
    // No link is followed here: a name swapped for one since it was looked at fails.
    UniqueFd fd(
        openat(folder.Fd.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    // The caller's folder is changed only once every check has passed, so a failure leaves inner
    // as it was.
    inner.Fd.Reset(fd.Release());
    inner.Host = JoinHost(folder.Host, name);
    inner.State = st;
    return true;
}

bool ConfinedRoot::Open(const std::string& rootHost) {
    host_ = rootHost;
    fd_.Reset(open(rootHost.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd_.Valid() && fstat(fd_.Get(), &state_) == 0 && S_ISDIR(state_.st_mode);
}

HeldFolder ConfinedRoot::HoldRoot() const {
    return HeldFolder{fd_, host_, state_};
}

bool ConfinedRoot::IsRoot(const struct stat& st) const {
    return SameInode(st, state_);
}

bool ConfinedRoot::Up(HeldFolder& folder) const {
    // The root has no parent inside it; nor has the host's own root, whatever moved meanwhile.
    struct stat now {};
    // The state is read afresh from the descriptor, and the root is known by its inode rather than
    // by its path text.
    if (fstat(folder.Fd.Get(), &now) != 0 || IsRoot(now)) {
        errno = EXDEV;
        return false;
    }
    UniqueFd parent(openat(folder.Fd.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!parent.Valid() || fstat(parent.Get(), &st) != 0)
        return false;
    // At the top of the host's tree ".." leads back to the same folder.
    if (SameInode(st, now)) {
        errno = EXDEV;
        return false;
    }
    folder.Fd.Reset(parent.Release());
    folder.Host = ParentHost(folder.Host);
    folder.State = st;
    return true;
}

bool ConfinedRoot::Follow(const HeldFolder& folder, const std::string& name,
                          RealEntry& entry) const {
    struct stat st {};
    if (fstatat(folder.Fd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISLNK(st.st_mode)) {
        entry.Folder = folder;
        entry.Name = name;
        entry.State = st;
        return true;
    }
    int links = 0;
    return FollowLink(folder, name, entry, links);
}

bool ConfinedRoot::FollowLink(const HeldFolder& folder, const std::string& name, RealEntry& entry,
                              int& links) const {
    // The count runs across nested links as well as successive ones, so a loop ends with ELOOP at
    // the 41st link.
    if (++links > kMaxLinks) {
        errno = ELOOP;
        return false;
    }
    char buffer[PATH_MAX];
    ssize_t length = readlinkat(folder.Fd.Get(), name.c_str(), buffer, sizeof buffer);
    // readlinkat neither terminates the text nor reports truncation, so a completely filled buffer
    // counts as failure. errno is set by hand there because the call itself succeeded.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer)) {
        errno = length < 0 ? errno : ENOENT;
        return false;
    }
    std::string target(buffer, static_cast<std::size_t>(length));
    if (target[0] != '/')
        return Walk(folder, target, entry, links);
    // An absolute link is read again from the root's own descriptor, and only when its target
    // lies beneath the root's host folder.
    std::string rest;
    if (!BeneathRoot(target, host_, rest)) {
        errno = EXDEV;
        return false;
    }
    return Walk(HoldRoot(), rest, entry, links);
}

// For a link in /r/a with target "../b/x", Up moves to /r, "b" is held as /r/b, and "x" is last,
// so entry becomes folder /r/b with name "x".
bool ConfinedRoot::Walk(HeldFolder start, const std::string& path, RealEntry& entry,
                        int& links) const {
    HeldFolder current = std::move(start);
    const auto parts = HostComponents(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const std::string& part = parts[i];
        // Handled before any lookup, so that each step upwards passes Up's root check. Earlier
        // links are already resolved, so the parent is that of the real folder.
        if (part == "..") {
            if (!Up(current))
                return false;
            continue;
        }
        struct stat st {};
        if (fstatat(current.Fd.Get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISLNK(st.st_mode)) {
            RealEntry inner;
            if (!FollowLink(current, part, inner, links))
                return false;
            // FollowLink has already resolved the whole chain, so inner is the final entry and no
            // link.
            if (last) {
                entry = std::move(inner);
                return true;
            }
            if (!S_ISDIR(inner.State.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            // An empty name means the link led to a folder already held, which has no name to open
            // it by.
            if (inner.Name.empty()) {
                current = std::move(inner.Folder);
            } else if (!HoldSubfolder(inner.Folder, inner.Name, current)) {
                return false;
            }
            continue;
        }
        if (last) {
            entry.Folder = std::move(current);
            entry.Name = part;
            entry.State = st;
            return true;
        }
        HeldFolder next;
        if (!HoldSubfolder(current, part, next))
            return false;
        current = std::move(next);
    }
    // The path ends in a folder reached by "..", or names the folder it started from.
    entry.State = current.State;
    entry.Folder = std::move(current);
    // The empty name tells Enter, and an outer Walk, to use Folder itself.
    entry.Name.clear();
    return true;
}

bool ConfinedRoot::Enter(const HeldFolder& folder, const std::string& name,
                         HeldFolder& inner) const {
    RealEntry entry;
    if (!Follow(folder, name, entry))
        return false;
    if (!S_ISDIR(entry.State.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if (entry.Name.empty()) {
        inner = std::move(entry.Folder);
        return true;
    }
    // The name is opened again without following links, so the call fails if a link has replaced
    // the folder since Follow looked.
    return HoldSubfolder(entry.Folder, entry.Name, inner);
}
