#include "platform/dos/volume_kind.h"

#include "platform/dos/drive_map.h"

#include <cstdint>
#include <mutex>
#include <sys/statfs.h>
#include <sys/vfs.h>
#include <unordered_map>

namespace {

// The magic numbers of linux/magic.h and the file systems' own headers. Only disk and memory
// file systems of this kernel are listed; every other type (fuse, fuseblk, nfs, cifs, smb2,
// 9p, ceph, afs, ...) may change without this kernel seeing it.
constexpr std::uint32_t kMsdos = 0x4d44;
constexpr std::uint32_t kExFat = 0x2011bab0;
constexpr std::uint32_t kLocal[] = {
    0xef53,     // ext2, ext3, ext4
    0x58465342, // xfs
    0x9123683e, // btrfs
    0x01021994, // tmpfs
    0x858458f6, // ramfs
    0xf2f52010, // f2fs
    0x52654973, // reiserfs
    0x3153464a, // jfs
    0x794c7630, // overlayfs
    0x2fc12fc1, // zfs
    0xca451a4e, // bcachefs
    0x2011bab0, // exfat
    0x7366746e, // ntfs3
    0x5346544e, // ntfs
    0x482b,     // hfsplus
    0x4244,     // hfs
    0x15013346, // udf
    0x9660,     // iso9660
    0x73717368, // squashfs
    0x28cd3d45, // cramfs
    0x3434,     // nilfs
    0x137f,     // minix
    0x2468,     // minix 2
    0x4d5a,     // minix 3
};

VolumeKind KindOfType(std::uint32_t type) {
    if (type == kMsdos)
        return VolumeKind::KernelFat;
    for (std::uint32_t local : kLocal) {
        if (type == local)
            return VolumeKind::LocalDisk;
    }
    return VolumeKind::Remote;
}

} // namespace

VolumeKind VolumeKindOf(int fd) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0)
        return VolumeKind::Remote;
    return KindOfType(static_cast<std::uint32_t>(fs.f_type));
}

VolumeKind VolumeKindOf(int fd, dev_t device) {
    static std::mutex guard;
    static std::unordered_map<dev_t, VolumeKind> kinds;
    static std::uint64_t generation = 0;
    const std::uint64_t now = DriveMapGeneration();
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (generation != now) {
            kinds.clear();
            generation = now;
        }
        if (auto known = kinds.find(device); known != kinds.end())
            return known->second;
    }
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0)
        return VolumeKind::Remote;
    const VolumeKind kind = KindOfType(static_cast<std::uint32_t>(fs.f_type));
    const std::lock_guard<std::mutex> lock(guard);
    kinds[device] = kind;
    return kind;
}

bool HardLinksKnown(int fd) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0)
        return false;
    const auto type = static_cast<std::uint32_t>(fs.f_type);
    return KindOfType(type) == VolumeKind::LocalDisk && type != kExFat;
}

VolumeKind VolumeKindAt(const std::string& host) {
    struct statfs fs {};
    if (statfs(host.c_str(), &fs) != 0)
        return VolumeKind::Remote;
    return KindOfType(static_cast<std::uint32_t>(fs.f_type));
}
