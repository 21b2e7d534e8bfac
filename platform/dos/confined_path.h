// Host paths resolved beneath a drive's root folder, one component at a time relative to open
// descriptors, so that neither a link nor a rename made meanwhile can lead a path outside it.
#pragma once

#include <memory>
#include <string>
#include <sys/stat.h>

// An owned file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// A descriptor that copies share; closed with its last copy.
class SharedFd {
public:
    SharedFd() = default;
    explicit SharedFd(int fd) { Reset(fd); }
    int Get() const { return fd_ ? fd_->Get() : -1; }
    bool Valid() const { return Get() >= 0; }
    void Reset(int fd = -1) { fd_ = fd >= 0 ? std::make_shared<UniqueFd>(fd) : nullptr; }

private:
    std::shared_ptr<UniqueFd> fd_;
};

// A real folder beneath the root, held open as a path (O_PATH), with the host path it was
// reached by (links replaced by what they lead to) and its state when it was opened. Copies
// share the descriptor.
struct HeldFolder {
    SharedFd Fd;
    std::string Host;
    struct stat State {};
};

// The real entry a name leads to: the folder that holds it, its name there and its own state.
// For the root itself Name is empty and Folder is the root.
struct RealEntry {
    HeldFolder Folder;
    std::string Name;
    struct stat State {};

    // The host path of the entry, as reached.
    std::string Host() const;
};

// The path "/proc/self/fd/N" of a descriptor, which path-based calls follow to its file.
std::string DescriptorPath(int fd);

// A drive's root folder, held open while a resolution runs.
class ConfinedRoot {
public:
    // Opens the root folder; false when it is missing or no folder.
    bool Open(const std::string& rootHost);
    const std::string& Host() const { return host_; }
    const struct stat& State() const { return state_; }

    // A second hold of the root folder (sharing its descriptor).
    HeldFolder HoldRoot() const;

    // Follows the entry name of folder (a link or not) to the real entry it leads to, which
    // must lie beneath the root: a link that leads outside, through a chain of links outside,
    // dangles or loops leads nowhere (false, errno ENOENT, EXDEV or ELOOP).
    bool Follow(const HeldFolder& folder, const std::string& name, RealEntry& entry) const;

    // Holds the sub-folder that the entry name of folder is or leads to; false when it is
    // none beneath the root.
    bool Enter(const HeldFolder& folder, const std::string& name, HeldFolder& inner) const;

private:
    bool FollowLink(const HeldFolder& folder, const std::string& name, RealEntry& entry,
                    int& links) const;
    bool Walk(HeldFolder start, const std::string& path, RealEntry& entry, int& links) const;
    bool Up(HeldFolder& folder) const;
    bool IsRoot(const struct stat& st) const;

    SharedFd fd_;
    std::string host_;
    struct stat state_ {};
};

// Holds the real folder entry names (a folder, not a link) of folder; false otherwise.
bool HoldSubfolder(const HeldFolder& folder, const std::string& name, HeldFolder& inner);
