// How a volume path was resolved beneath its drive's root (platform/dos only): shared by the
// host volume's services and its walk.
#pragma once

#include "platform/dos/confined_path.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

// Where a volume path led: the real folder that holds its last component, and that component's
// entry as found. An entry that is a link to a file or folder beneath the root carries what it
// leads to in Real; any other entry is its own real one.
struct ConfinedWalk {
    ConfinedRoot Root;
    HeldFolder Folder;
    std::string Name; // as found, or as given when missing; empty for the root
    struct stat State {};
    bool ThroughLink = false;
    RealEntry Real;
    std::string Host; // real spellings, links replaced by what they lead to
    // The entry itself, when the walk was asked to open it and it is a regular file; State is
    // then the open file's.
    UniqueFd Opened;

    int RealFolderFd() const { return ThroughLink ? Real.Folder.Fd.Get() : Folder.Fd.Get(); }
    const std::string& RealName() const { return ThroughLink ? Real.Name : Name; }
    const struct stat& RealState() const { return ThroughLink ? Real.State : State; }
    const std::string& RealFolderHost() const {
        return ThroughLink ? Real.Folder.Host : Folder.Host;
    }
};

inline bool IsFileOrFolder(const struct stat& st) {
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

inline std::string JoinHost(const std::string& folder, std::string_view name) {
    if (name.empty())
        return folder;
    return (folder == "/" ? "" : folder) + "/" + std::string(name);
}
