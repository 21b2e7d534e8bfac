// What is mounted where, which folders are meant to hold a mount, and the file system UUIDs
// of mounted volumes, from the kernel's and the system's tables (platform/dos only).
#pragma once

#include <string>
#include <vector>

// Where the tables are read; tests point them at tables of their own.
struct MountTablePaths {
    std::string fstab = "/etc/fstab";
    std::string mountInfo = "/proc/self/mountinfo";
    std::string byUuid = "/dev/disk/by-uuid";
    // The folders removable volumes are mounted in; empty: /media/$USER and /run/media/$USER.
    std::vector<std::string> media;
};

struct MountedVolume {
    std::string folder;
    std::string uuid; // empty when the volume's device has no known UUID
};

// What the tables say now, read again only when they changed.
class MountTable {
public:
    static const MountTable& Current();

    // Whether something is mounted on the folder.
    bool IsMounted(const std::string& folder) const;
    // Whether the folder is meant to hold a mount: listed in fstab, or directly in a media
    // folder. Such a folder with nothing mounted is a drive with no disk in it.
    bool IsMountFolder(const std::string& folder) const;
    // The volumes mounted directly in the media folders, in folder order.
    std::vector<MountedVolume> RemovableVolumes() const;
    // Where the volume with this UUID is mounted; empty when it is not.
    std::string FolderOf(const std::string& uuid) const;
    // The UUID of the volume mounted on folder; empty when unknown.
    std::string UuidAt(const std::string& folder) const;

    struct Mount {
        std::string folder;
        std::string source; // the device or image, as the kernel names it
        std::string uuid;   // of the source's file system, when a UUID link leads to it
    };
    std::vector<Mount> mounts; // in mount order
    std::vector<std::string> fstabFolders;
    std::vector<std::string> mediaFolders;
};

// Test hooks: the tables are read from these paths until reset.
void SetMountTablePaths(const MountTablePaths& paths);
const MountTablePaths& CurrentMountTablePaths();
void ResetMountTablePaths();
