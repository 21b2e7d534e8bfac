// The drive map: which host folder stands behind each drive letter (WIN.INI [Drives]).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Volume;

// Host root of a drive letter ('a'..'z', either case), empty when the letter is not mapped.
// Read from [Drives] of WIN.INI again whenever it, fstab or the mount table is reported
// changed (or at every call where they cannot be watched), so edits take effect at once, with
// the defaults: c = $HOME, z = /, mounted removable volumes from d on; Defaults=0 turns off c and
// the removable volumes. A removable volume keeps its first letter: it is written to
// [Drives] as "UUID=<uuid> <folder>", and follows the volume wherever it is mounted. A letter
// whose volume is absent, or whose folder is a mount point with nothing mounted, keeps its
// root here but is a drive with no disk in it (VolumeOf).
[[nodiscard]] std::optional<std::string> DriveRoot(char letter);

// The letters that are mapped, in order.
std::vector<char> MappedDrives();

// Tests mount a volume of their own behind a letter; it takes precedence over the map.
void MountVolume(char letter, std::shared_ptr<Volume> volume);
void UnmountVolume(char letter);
void UnmountAllVolumes();

// Changes every time the map is built again from WIN.INI and the mount tables, which every
// change of them, every mount and every unmount makes happen at the next call.
std::uint64_t DriveMapGeneration();

// The volume behind a letter (the host volume unless one was mounted), or null when unmapped.
std::shared_ptr<Volume> VolumeOf(char letter);
