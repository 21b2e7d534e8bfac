// FuseImage: a real FAT, exFAT or NTFS file system in an image file under a test's folder,
// mounted through FUSE (fusefat, exfat-fuse over a loop device, ntfs-3g) for as long as the
// object lives. Where FUSE, a loop device or a tool is missing, Mounted() is false and
// SkipReason() says why; the test then skips with it.
#pragma once

#include <string>
#include <sys/types.h>

class FuseImage {
public:
    enum class Kind { Fat, ExFat, Ntfs };

    static constexpr long kDefaultBytes = 64L * 1024 * 1024;

    // Makes and formats <folder>/<name>.img of bytes and mounts it at <folder>/<name>.
    FuseImage(Kind kind, const std::string& folder, const std::string& name = "",
              long bytes = kDefaultBytes);
    ~FuseImage();
    FuseImage(const FuseImage&) = delete;
    FuseImage& operator=(const FuseImage&) = delete;

    static const char* KindName(Kind kind);

    bool Mounted() const { return daemon_ > 0; }
    const std::string& SkipReason() const { return skipReason_; }
    const std::string& MountPoint() const { return mountPoint_; }
    const std::string& ImagePath() const { return image_; }
    // The block device of an exFAT image (empty for the others).
    const std::string& Device() const { return device_; }

    // Unmounts and waits until the file system's process has written everything and ended.
    void Unmount();
    // Mounts the image again, read-only or read-write; false (with the reason) on failure.
    bool Mount(bool readOnly);
    // Where the next Mount puts it (an existing folder), as a stick mounted under another
    // name another day.
    void MoveMountPoint(const std::string& folder) { mountPoint_ = folder; }
    // For FAT: the output of fsck.fat -n over the unmounted image, empty when it found
    // nothing wrong.
    std::string CheckFat();
    // For exFAT: the output of fsck.exfat -n over the unmounted volume, empty when it found
    // nothing wrong.
    std::string CheckExFat();

private:
    bool Format();

    Kind kind_;
    long bytes_;
    std::string image_;
    std::string mountPoint_;
    std::string device_;
    std::string skipReason_;
    pid_t daemon_ = -1;
};

// FuseMirror: <folder>/mirrored seen through bindfs at <folder>/mirror, a FUSE file system whose
// files another writer changes behind its back, as on a network share: changes made in the
// mirrored folder reach the mirror without this kernel reporting them there. As on a share,
// the kernel keeps what it learnt of the mirror's files for a moment (FUSE's attribute
// time-out), so a folder's own state may not show at once that its names changed.
class FuseMirror {
public:
    explicit FuseMirror(const std::string& folder);
    ~FuseMirror();
    FuseMirror(const FuseMirror&) = delete;
    FuseMirror& operator=(const FuseMirror&) = delete;

    bool Mounted() const { return daemon_ > 0; }
    const std::string& SkipReason() const { return skipReason_; }
    const std::string& Source() const { return source_; }
    const std::string& MountPoint() const { return mountPoint_; }

private:
    std::string source_;
    std::string mountPoint_;
    std::string skipReason_;
    pid_t daemon_ = -1;
};
