// Volume: what stands behind a drive letter. HostVolume is a Linux folder; tests mount others
// (a simulated Windows 95 volume with short aliases) by deriving from it.
#pragma once

#include "platform/dos/entry_kind.h"
#include "platform/dos/file_io.h"
#include "platform/host/layer_temp_files.h"
#include "platform/types.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// One entry of a folder as the DOS view reports it.
struct VolumeEntry {
    std::string Name;
    WORD Attr = 0;
    std::time_t Mtime = 0;
    std::int64_t Size = 0;
};

// Why an entry of a folder takes no part in the DOS view.
enum class LeftOutReason {
    NameNotShown, // a colon, a backslash or a control character in its name
    CaseTwin,     // an earlier name differs from it only in case
    LinkOutside,  // a symbolic link that leads outside the drive
    LinkDangling, // a symbolic link that leads nowhere
    NotAFile,     // a FIFO, a socket or a device
};

struct LeftOutEntry {
    std::string Name; // as the host spells it
    LeftOutReason Reason = LeftOutReason::NameNotShown;
};

// How far a path inside a volume exists.
enum class Resolution {
    Found,         // every component exists
    LastMissing,   // the folder exists, the last component does not
    FolderMissing, // a folder on the way is missing
    NotAFolder,    // a component on the way exists but is a file
};

// Paths inside a volume are DOS paths without the drive: "\" for the root, else "\a\b",
// already made absolute and normalised by FullDosPath. Every operation returns 0 or the DOS
// error code; none sets DosError (the DOS services do).
class Volume {
public:
    virtual ~Volume() = default;

    // The host path a volume path names (missing components as given).
    [[nodiscard]] virtual Resolution Resolve(std::string_view path, std::string& host) = 0;
    // The visible entries of a folder in byte order of their names, without "." and "..".
    [[nodiscard]] virtual int List(std::string_view folder, std::vector<VolumeEntry>& entries) = 0;
    [[nodiscard]] virtual int Stat(std::string_view path, VolumeEntry& entry) = 0;
    [[nodiscard]] virtual int SetAttr(std::string_view path, WORD attr) = 0;

    // File descriptors of the host, owned by the caller.
    [[nodiscard]] virtual int Open(std::string_view path, OpenAccess access, int& fd) = 0;
    // As Open, with what the open found of the file: its entry as Stat gives it and its state.
    [[nodiscard]] virtual int OpenLooking(std::string_view path, OpenAccess access, int& fd,
                                          VolumeEntry& entry, struct stat& state);
    // Whether the file opens so, and what the open found of it; the file is closed again.
    [[nodiscard]] virtual int Probe(std::string_view path, OpenAccess access, VolumeEntry& entry,
                                    struct stat& state);
    [[nodiscard]] virtual int Create(std::string_view path, int& fd) = 0;
    // A new hidden temporary file in folder; its volume path is returned in tempPath.
    [[nodiscard]] virtual int CreateTemp(std::string_view folder, std::string& tempPath,
                                         int& fd) = 0;
    // A new file in folder that has no name yet, for a copy to a name not there yet: it takes
    // its name only through PlaceUnnamed, so a run killed meanwhile leaves nothing behind. 1
    // where the volume offers no such files (the caller then stages under a temporary name).
    [[nodiscard]] virtual int CreateUnnamed(std::string_view /*folder*/, int& fd) {
        fd = -1;
        return 1;
    }
    // Gives the unnamed file open as fd the name path; an entry of that name, visible or not,
    // is never replaced.
    [[nodiscard]] virtual int PlaceUnnamed(int /*fd*/, std::string_view /*path*/) { return 1; }
    // Holds folder open for copies made ahead of their turn (copies_ahead.h), with the host
    // names of names there in hostNames (empty where a name is not that of one visible entry).
    // 1 where the volume takes no such copies: all but a disk file system of this machine.
    [[nodiscard]] virtual int HoldForCopiesAhead(std::string_view /*folder*/,
                                                 const std::vector<std::string>& /*names*/,
                                                 HeldFolder& /*held*/,
                                                 std::vector<std::string>& /*hostNames*/) {
        return 1;
    }
    // Takes the unnamed file fd, made ahead of its turn in the folder made, for a copy into
    // folder: 0 where folder is that folder still. named, the file is given a temporary name
    // (as CreateTemp's), its volume path in tempPath.
    [[nodiscard]] virtual int TakeUnnamed(std::string_view /*folder*/, int /*fd*/,
                                          const FolderId& /*made*/, bool /*named*/,
                                          std::string& /*tempPath*/) {
        return 1;
    }
    // Atomically puts temp in the place of target (which may exist, not read-only); the file
    // keeps temp's modification time.
    [[nodiscard]] virtual int Replace(std::string_view temp, std::string_view target) = 0;

    [[nodiscard]] virtual int Rename(std::string_view from, std::string_view to) = 0;
    [[nodiscard]] virtual int Erase(std::string_view path) = 0;
    [[nodiscard]] virtual int MakeDir(std::string_view path) = 0;
    [[nodiscard]] virtual int RemoveDir(std::string_view path) = 0;
    [[nodiscard]] virtual int SetMtime(std::string_view path, std::time_t mtime) = 0;
    [[nodiscard]] virtual std::int64_t FreeBytes() = 0; // -1 when the root is missing

    // Makes linkPath a second name of the existing file at path (a hard link), in one step
    // replacing a file of that name (not a read-only one, nor a folder), so that a backup
    // takes nothing from the file's own name. 1 where the volume has no hard links.
    [[nodiscard]] virtual int LinkOver(std::string_view path, std::string_view linkPath) = 0;
    // Whether the volume is known to give a file a second name (LinkOver). Where it is not, a
    // backup may be a copy that takes room of its own.
    virtual bool HasHardLinks() { return true; }
    // Writes everything the volume holds in memory to its medium (syncfs).
    [[nodiscard]] virtual int Flush() = 0;
    // What the entry path names is in itself, no link followed, whether the DOS view shows it or
    // not (its size for a file); None when there is no such entry.
    virtual EntryKind KindOf(std::string_view path, std::int64_t& size) = 0;
    // The identity of the folder a path leads to, whichever links lead there.
    [[nodiscard]] virtual int FolderIdOf(std::string_view path, FolderId& id) = 0;
    // The entries of a folder that List leaves out, in byte order, each with its reason.
    [[nodiscard]] virtual int ListLeftOut(std::string_view folder,
                                          std::vector<LeftOutEntry>& entries) = 0;
};

struct ConfinedWalk;
struct ResolvedFolders;

// How closely a listing of a host folder looks at its entries. A plain file or folder is told
// apart by the type its folder's listing gives; links and entries of unknown type are looked at
// in full either way.
enum class ListLook {
    Everything, // every entry in full, as List gives it
    Folders,    // the folders only, in full; the files are left out unlooked at
    Kinds,      // every entry, a plain file with its name alone, a plain folder with faDirectory
};

// A Linux folder with the DOS rules of the layer: names resolved ignoring ASCII case,
// attributes from permissions and user.DOSATTRIB, read-only enforced even for root. Every path
// is resolved beneath the root folder, relative to descriptors held open on the way; a link
// counts only when it leads to a file or folder beneath the root.
class HostVolume : public Volume {
public:
    explicit HostVolume(std::string hostRoot);
    const std::string& HostRoot() const { return root_; }

    Resolution Resolve(std::string_view path, std::string& host) override;
    int List(std::string_view folder, std::vector<VolumeEntry>& entries) override;
    // List's entries, looked at only as closely as look asks; the host's own names.
    [[nodiscard]] int ListLooking(std::string_view folder, ListLook look,
                                  std::vector<VolumeEntry>& entries);
    int Stat(std::string_view path, VolumeEntry& entry) override;
    int SetAttr(std::string_view path, WORD attr) override;
    int Open(std::string_view path, OpenAccess access, int& fd) override;
    int OpenLooking(std::string_view path, OpenAccess access, int& fd, VolumeEntry& entry,
                    struct stat& state) override;
    int Probe(std::string_view path, OpenAccess access, VolumeEntry& entry,
              struct stat& state) override;
    int Create(std::string_view path, int& fd) override;
    int CreateTemp(std::string_view folder, std::string& tempPath, int& fd) override;
    int CreateUnnamed(std::string_view folder, int& fd) override;
    int PlaceUnnamed(int fd, std::string_view path) override;
    int HoldForCopiesAhead(std::string_view folder, const std::vector<std::string>& names,
                           HeldFolder& held, std::vector<std::string>& hostNames) override;
    int TakeUnnamed(std::string_view folder, int fd, const FolderId& made, bool named,
                    std::string& tempPath) override;
    int Replace(std::string_view temp, std::string_view target) override;
    int Rename(std::string_view from, std::string_view to) override;
    int Erase(std::string_view path) override;
    int MakeDir(std::string_view path) override;
    int RemoveDir(std::string_view path) override;
    int SetMtime(std::string_view path, std::time_t mtime) override;
    std::int64_t FreeBytes() override;
    int LinkOver(std::string_view path, std::string_view linkPath) override;
    bool HasHardLinks() override;
    int Flush() override;
    EntryKind KindOf(std::string_view path, std::int64_t& size) override;
    int FolderIdOf(std::string_view path, FolderId& id) override;
    int ListLeftOut(std::string_view folder, std::vector<LeftOutEntry>& entries) override;

protected:
    // The path of the host folder's own names that a volume path stands for; a volume that
    // shows other names (short aliases) translates them here.
    virtual std::string HostNamesPath(std::string_view path) { return std::string(path); }
    // Resolves and demands that the path exists (2 or 3 otherwise), with its host path.
    int Existing(std::string_view path, std::string& host);
    // Resolves an existing path and reads its entry.
    int Lookup(std::string_view path, std::string& host, VolumeEntry& entry);

private:
    // With openFlags, a regular file at the end of the way is opened with them (as OpenRealFile
    // does) instead of being looked at: the open's own look stands for the entry's.
    Resolution Walk(std::string_view path, ConfinedWalk& walk, int openFlags = -1);
    int WalkExisting(std::string_view path, ConfinedWalk& walk, int openFlags = -1);
    // OpenLooking; a probe's file keeps O_NONBLOCK, since it is closed at once.
    int OpenFound(std::string_view path, OpenAccess access, int& fd, VolumeEntry& entry,
                  struct stat& state, bool probe);
    // Resolves a path whose last part is to be made: 0 when its folder exists and it does not.
    int WalkToNew(std::string_view path, ConfinedWalk& walk);
    int WalkFolder(std::string_view path, ConfinedWalk& walk, HeldFolder& folder);
    bool HeldFolderOf(std::string_view path, ConfinedWalk& walk, HeldFolder& folder);

    std::string root_;
    // The root held open, and the folders resolved on the way to earlier paths, used again
    // while every folder on their way keeps its names.
    std::shared_ptr<ResolvedFolders> resolved_;
};

// While an object of this class lives (a pair's run), the folders resolved on each drive are
// kept open and used again while the kernel reports no change of names on their way. Outside,
// every path is resolved afresh and nothing stays open, so a stick can always be unmounted.
class FolderHolds {
public:
    FolderHolds();
    ~FolderHolds();
    FolderHolds(const FolderHolds&) = delete;
    FolderHolds& operator=(const FolderHolds&) = delete;
};

// True for a name the DOS view can show: no backslash, no colon, no control character, not "." or
// "..".
bool IsDosVisibleName(std::string_view name);
