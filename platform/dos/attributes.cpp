#include "platform/dos/attributes.h"

#include "platform/dos/confined_path.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/dos/host_files.h"
#include "platform/dos/volume.h"
#include "platform/dos/volume_kind.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The name Samba and Wine keep DOS attributes under, as "0x%x".
constexpr const char* kAttrName = "user.DOSATTRIB";
constexpr WORD kStoredBits = faHidden | faSysFile | faArchive;

WORD DefaultStored(bool isFolder) {
    return isFolder ? 0 : faArchive;
}

bool NoAttributeSupport(int err) {
    return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM || err == ENOSYS;
}

// A volume that holds no Unix modes (a FAT stick through FUSE) refuses chmod as a whole.
bool NoModeSupport(int err) {
    return err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

constexpr std::uint32_t kFatBits = ATTR_RO | ATTR_HIDDEN | ATTR_SYS | ATTR_ARCH;

// The kernel's vfat keeps read-only, hidden, system and archive in the directory entry, where
// other systems read them. The entry's bits, by the folder's descriptor where there is one;
// false when the file cannot be opened or does not answer as a FAT file.
bool ReadFatBits(const std::string& host, std::string_view name, int folderFd,
                 std::uint32_t& bits) {
    const int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    const int fd = folderFd >= 0 && !name.empty()
                       ? openat(folderFd, std::string(name).c_str(), flags)
                       : open(host.c_str(), flags);
    if (fd < 0)
        return false;
    const bool answered = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &bits) == 0;
    close(fd);
    return answered;
}

// Sets the entry's four DOS bits to attr's; ENOTTY when the file is no FAT file after all.
int WriteFatBits(const std::string& host, WORD attr) {
    const int fd = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    std::uint32_t bits = 0;
    int err = 0;
    if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &bits) != 0) {
        err = errno;
    } else {
        bits = (bits & ~kFatBits) | (attr & kFatBits);
        if (ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &bits) != 0)
            err = errno;
    }
    close(fd);
    return err;
}

// The stored bits of files as last read, by inode, with the change time the inode had then.
// Every change to an extended attribute or the mode gives the inode a new change time, which
// no program can set, so bits read of an inode whose change time was settled before the read
// stand for as long as the change time is the same. A run looks at a file more than once (its
// listing, then the checks and the copy); the bits are read once. Process state of the layer:
// a fixed table, each inode in one slot by its hash (a newer inode takes the slot of an older),
// its slots in shards with a lock each, so that the threads looking at the entries of one
// listing seldom wait for each other and nothing is allocated per file.
class StoredBitsCache {
public:
    bool Find(const struct stat& st, WORD& stored) {
        const std::size_t index = IndexOf(st);
        std::lock_guard<std::mutex> lock(locks_[index % kShards]);
        const Slot& slot = slots_[index];
        if (!slot.used || slot.device != st.st_dev || slot.inode != st.st_ino ||
            !SameTime(slot.changed, st.st_ctim)) {
            return false;
        }
        stored = slot.stored;
        return true;
    }

    // Keeps bits read of st's inode; only for a change time that had settled before the read
    // began, so that no change after the read can carry the same time.
    void Keep(const struct stat& st, WORD stored) {
        const std::size_t index = IndexOf(st);
        std::lock_guard<std::mutex> lock(locks_[index % kShards]);
        slots_[index] = Slot{st.st_dev, st.st_ino, st.st_ctim, stored, true};
    }

private:
    static constexpr int kSlotBits = 13;
    static constexpr std::size_t kShards = 64;

    struct Slot {
        dev_t device;
        ino_t inode;
        timespec changed;
        WORD stored;
        bool used;
    };

    static bool SameTime(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }

    // Neighbouring inodes (the files of one folder) are scattered over the table.
    static std::size_t IndexOf(const struct stat& st) {
        const auto key = static_cast<std::uint64_t>(st.st_ino) ^
                         (static_cast<std::uint64_t>(st.st_dev) * 0xC2B2AE3D27D4EB4FULL);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
    }

    std::mutex locks_[kShards];
    Slot slots_[std::size_t{1} << kSlotBits] = {};
};

StoredBitsCache& StoredBits() {
    static StoredBitsCache* cache = new StoredBitsCache;
    return *cache;
}

// The stored attribute of name in the folder open as folderFd, read relative to the folder
// (getxattrat, Linux 6.13), so that the kernel need not walk the whole path for each entry of
// a listing; the path is read where the kernel lacks the call. As getxattr.
ssize_t ReadStoredAttribute(const std::string& host, std::string_view name, int folderFd,
                            char* text, std::size_t size) {
#if defined(__x86_64__)
    static std::atomic<bool> relativeMissing{false};
    constexpr long kGetXattrAt = 464;
    if (folderFd >= 0 && !relativeMissing.load(std::memory_order_relaxed)) {
        struct {
            std::uint64_t value;
            std::uint32_t size;
            std::uint32_t flags;
        } args{reinterpret_cast<std::uintptr_t>(text), static_cast<std::uint32_t>(size), 0};
        const std::string entry(name);
        const long length =
            syscall(kGetXattrAt, folderFd, entry.c_str(), 0, kAttrName, &args, sizeof args);
        if (length >= 0 || errno != ENOSYS)
            return length;
        relativeMissing.store(true, std::memory_order_relaxed);
    }
#else
    (void)name;
    (void)folderFd;
#endif
    return getxattr(host.c_str(), kAttrName, text, size);
}

} // namespace

bool IsSettledTime(const timespec& time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long margin = time.tv_nsec == 0 ? 3'000'000'000LL : 50'000'000LL;
    const long long age = (static_cast<long long>(now.tv_sec) - time.tv_sec) * 1'000'000'000LL +
                          (now.tv_nsec - time.tv_nsec);
    return age >= margin;
}

WORD HostAttributes(const std::string& host, std::string_view name, const struct stat& st,
                    int folderFd, std::optional<VolumeKind> folderKind) {
    bool isFolder = S_ISDIR(st.st_mode);
    WORD attr = isFolder ? faDirectory : 0;
    if (!(st.st_mode & S_IWUSR))
        attr |= faReadOnly;
    if (!name.empty() && name[0] == '.')
        attr |= faHidden;

    WORD stored = DefaultStored(isFolder);
    if (StoredBits().Find(st, stored))
        return attr | stored;
    const VolumeKind kind = folderKind      ? *folderKind
                            : folderFd >= 0 ? VolumeKindOf(folderFd)
                                            : VolumeKindAt(host);
    std::uint32_t fatBits = 0;
    if (kind == VolumeKind::KernelFat && ReadFatBits(host, name, folderFd, fatBits))
        return (attr & ~faReadOnly) | static_cast<WORD>(fatBits & kFatBits);
    // Change times stand for the stored bits only where every writer's change passes this
    // kernel; elsewhere each look asks the file.
    const bool settled = ChangesAreReported(kind) && IsSettledTime(st.st_ctim);
    // A file server follows the text with a NUL and a binary record of its own, so the
    // value can be far longer than the text the bits are read from.
    char text[256];
    ssize_t length = ReadStoredAttribute(host, name, folderFd, text, sizeof text - 1);
    if (length > 0) {
        text[length] = '\0';
        char* end = nullptr;
        unsigned long value = std::strtoul(text, &end, 16);
        if (end != text)
            stored = static_cast<WORD>(value) & kStoredBits;
    }
    // Only an answer the file gave is kept; a failed read is asked again next time.
    if (settled && (length > 0 || errno == ENODATA || NoAttributeSupport(errno))) {
        StoredBits().Keep(st, stored);
    }
    return attr | stored;
}

int SetHostAttributes(int heldFd, const struct stat& st, std::string_view name, WORD attr) {
    const std::string host = DescriptorPath(heldFd);
    if (VolumeKindOf(heldFd) == VolumeKind::KernelFat) {
        const int err = WriteFatBits(host, attr);
        if (err != ENOTTY && err != ENOTSUP && err != EOPNOTSUPP)
            return err == 0 ? 0 : DosErrorFromErrno(err);
    }
    mode_t mode = st.st_mode & 07777;
    if (attr & faReadOnly) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (!(mode & S_IWUSR)) {
        mode |= S_IWUSR;
    }
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0 && !NoModeSupport(errno)) {
        return DosErrorFromErrno(errno);
    }

    // A leading dot already hides a name; only what differs from the default is stored.
    WORD stored = attr & kStoredBits;
    if (!name.empty() && name[0] == '.')
        stored &= ~faHidden;
    if (stored == DefaultStored(S_ISDIR(st.st_mode))) {
        if (removexattr(host.c_str(), kAttrName) != 0 && errno != ENODATA &&
            !NoAttributeSupport(errno)) {
            return DosErrorFromErrno(errno);
        }
        return 0;
    }
    char text[16];
    int length = std::snprintf(text, sizeof text, "0x%x", stored);
    if (setxattr(host.c_str(), kAttrName, text, length, 0) != 0 && !NoAttributeSupport(errno)) {
        return DosErrorFromErrno(errno);
    }
    return 0;
}

int GetFAttr(std::string_view path, WORD& attr) {
    attr = 0;
    VolumeEntry entry;
    int err = WithVolume(
        path, [&](Volume& volume, std::string_view inside) { return volume.Stat(inside, entry); });
    if (err == 0)
        attr = entry.Attr;
    SetDosError(err);
    return err;
}

int SetFAttr(std::string_view path, WORD attr) {
    int err = WithVolume(path, [&](Volume& volume, std::string_view inside) {
        return volume.SetAttr(inside, attr);
    });
    SetDosError(err);
    return err;
}

bool HoldsArchiveOnly(DosHandle handle) {
    bool made = false;
    struct stat st {};
    if (const struct stat* kept = KeptStateOf(handle, made))
        st = *kept;
    else if (fstat(handle, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))
        return false;
    // A FAT entry holds its own bits, and a remote volume may keep them where no call shows.
    if (VolumeKindOf(handle, st.st_dev) != VolumeKind::LocalDisk)
        return false;
    // A file the layer has just made for a copy stores no bits: a new file has none, and no
    // other program writes to the layer's own temporary files.
    if (made)
        return true;
    char text[256];
    return fgetxattr(handle, kAttrName, text, sizeof text) < 0 &&
           (errno == ENODATA || NoAttributeSupport(errno));
}
