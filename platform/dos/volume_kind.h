// What a host folder's file system can hold and how far its changes can be seen, told from
// the type statfs reports (platform/dos only).
#pragma once

#include <string>
#include <sys/types.h>

enum class VolumeKind {
    LocalDisk, // a disk file system of this machine: every writer's change passes its kernel
    KernelFat, // the kernel's own vfat: a local disk whose DOS attributes live in its entries
    Remote,    // FUSE, network file systems and anything unknown: changes may come unseen
};

// The kind of the file system the open descriptor fd lies on (Remote when it cannot be told).
VolumeKind VolumeKindOf(int fd);
// The same where the device the descriptor lies on is known already: told once per device
// until a drive or mount changes (the drive map is built again at every mount and unmount).
VolumeKind VolumeKindOf(int fd, dev_t device);
// The same for a host path.
VolumeKind VolumeKindAt(const std::string& host);

// Whether the file system the open descriptor fd lies on is known to give a file more than one
// name: a disk file system of this machine other than FAT and exFAT. Through FUSE or a network
// it cannot be told.
bool HardLinksKnown(int fd);

// Whether the kernel reports every change to folders of this kind (inotify, change times), so
// that what was read of them may be kept until it reports one.
inline bool ChangesAreReported(VolumeKind kind) {
    return kind != VolumeKind::Remote;
}
