// Host paths resolved beneath a drive's root folder, one component at a time relative to open
// descriptors, so that neither a link nor a rename made meanwhile can lead a path outside it.
#pragma once

#include "platform/host/held_folder.h"

#include <string>
#include <sys/stat.h>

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
[[nodiscard]] bool HoldSubfolder(const HeldFolder& folder, const std::string& name,
                                 HeldFolder& inner);
