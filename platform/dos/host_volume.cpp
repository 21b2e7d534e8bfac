#include "platform/dos/confined_walk.h"
#include "platform/dos/disk.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/dos/host_files.h"
#include "platform/dos/listing_cache.h"
#include "platform/dos/listing_looks.h"
#include "platform/dos/volume.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {
int LastError() {
    return DosErrorFromErrno(errno);
}

// A new temporary file of the layer in a held folder, which the folder's kept listing learns
// of, so that the event its creation gives drops nothing.
int CreateKeptTemp(const HeldFolder& folder, std::string& name) {
    const int fd = CreateLayerTempFileIn(folder, name);
    if (fd >= 0)
        NoteAdded(folder, name);
    return fd;
}

// A path the kernel follows to the held entry itself, whatever is renamed meanwhile: the entry
// opened as a path, without following a link. Invalid when the entry is gone or is a link now.
// The state of the entry as held is put in state when asked for.
UniqueFd HoldEntry(int folderFd, const std::string& name, struct stat* state = nullptr) {
    struct stat st {};
    UniqueFd fd(name.empty() ? fcntl(folderFd, F_DUPFD_CLOEXEC, 0)
                             : openat(folderFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    const bool checked = name.empty() ? state == nullptr || fstat(fd.Get(), &st) == 0
                                      : fstat(fd.Get(), &st) == 0 && IsFileOrFolder(st);
    if (fd.Valid() && !checked)
        fd.Reset();
    if (state != nullptr)
        *state = st;
    return fd;
}

// The entry the DOS view shows for state st of the real entry realName in the folder open as
// realFolderFd; name is the name it is shown under. False when it is invisible by its kind.
bool EntryFromState(int realFolderFd, const std::string& realName, std::string_view name,
                    const struct stat& st, VolumeEntry& entry,
                    std::optional<VolumeKind> folderKind = std::nullopt) {
    if (!IsFileOrFolder(st))
        return false;
    entry.Name = std::string(name);
    const std::string host = realName.empty() ? DescriptorPath(realFolderFd)
                                              : DescriptorPath(realFolderFd) + "/" + realName;
    entry.Attr = realName.empty() ? HostAttributes(host, realName, st)
                                  : HostAttributes(host, realName, st, realFolderFd, folderKind);
    if (!name.empty() && name[0] == '.')
        entry.Attr |= faHidden;
    entry.Mtime = st.st_mtime;
    entry.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    return true;
}

bool EntryOfWalk(const ConfinedWalk& walk, VolumeEntry& entry) {
    return EntryFromState(walk.RealFolderFd(), walk.RealName(), walk.Name, walk.RealState(), entry);
}

// Opens the real file of a walk, no link followed on its last step, so a name swapped for a
// link meanwhile fails instead of leading elsewhere; only a regular file is kept open.
// The flags of every open of a real file; O_NONBLOCK is added while it opens, so that a FIFO
// put in the file's place does not hold the open up.
int RealFileFlags(int flags) {
    return flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
}

// The status flags of the open, without O_NONBLOCK; the others do not count here.
void EndNonBlocking(int fd, int flags) {
    fcntl(fd, F_SETFL, RealFileFlags(flags));
}

// The open file's state is put in state when asked for. A probe's open, closed at once, keeps
// O_NONBLOCK.
int OpenRealFile(const ConfinedWalk& walk, int flags, int& fd, struct stat* state = nullptr,
                 bool probe = false) {
    fd = openat(walk.RealFolderFd(), walk.RealName().c_str(), RealFileFlags(flags) | O_NONBLOCK);
    if (fd < 0)
        return errno == ELOOP ? DOS_ACCESS_DENIED : LastError();
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        fd = -1;
        return DOS_ACCESS_DENIED;
    }
    if (!probe)
        EndNonBlocking(fd, flags);
    if (state != nullptr)
        *state = st;
    return 0;
}

int OpenFlags(OpenAccess access) {
    return access == OpenAccess::Read ? O_RDONLY : access == OpenAccess::Write ? O_WRONLY : O_RDWR;
}

// Renames without replacing: an invisible entry of the new name (a FIFO, a link leading outside,
// a name that differs only in case) must never be lost to a rename.
int RenameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    if (renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno == EEXIST ? DOS_ACCESS_DENIED : LastError();
    struct stat st;
    if (fstatat(toFolder, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return DOS_ACCESS_DENIED;
    return renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0 ? 0 : LastError();
}

// Some volumes (FAT through FUSE) give a file that replaces another the time of the rename;
// the time is part of the copy, so the staged file's is put back (to the second, which is all
// such a volume holds). 0, or the error that kept the time from being put back.
int KeepStagedTime(const HeldFolder& folder, const std::string& name, const struct stat& staged) {
    // A file system of this machine's kernel never gives a file a time of its own for a rename.
    if (VolumeKindOf(folder.Fd.Get(), folder.State.st_dev) == VolumeKind::LocalDisk)
        return 0;
    const int folderFd = folder.Fd.Get();
    struct stat placed {};
    if (fstatat(folderFd, name.c_str(), &placed, AT_SYMLINK_NOFOLLOW) != 0 ||
        placed.st_mtim.tv_sec == staged.st_mtim.tv_sec) {
        return 0;
    }
    UniqueFd fd(openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid())
        return LastError();
    // The access time is given as it is: the older interface of FUSE takes an omitted one
    // for "now".
    const struct timespec times[2] = {placed.st_atim, {staged.st_mtim.tv_sec, 0}};
    if (futimens(fd.Get(), times) != 0)
        return LastError();
    return fstat(fd.Get(), &placed) == 0 && placed.st_mtim.tv_sec == staged.st_mtim.tv_sec
               ? 0
               : DOS_WRITE_FAULT;
}

// After a rename by the layer that returned result.
int NoteMoved(int result, const HeldFolder& fromFolder, const std::string& from,
              const HeldFolder& toFolder, const std::string& to) {
    if (result == 0 && fromFolder.Host == toFolder.Host) {
        NoteRenamed(toFolder, from, to);
    } else if (result == 0) {
        NoteRemoved(fromFolder, from);
        NoteAdded(toFolder, to);
    }
    return result;
}

thread_local ReplacedFileHold* currentHold = nullptr;

// The replaced entry, held for the thread's ReplacedFileHold where there is one: only on a
// local disk, which frees a file still open at its last close without showing it (a FUSE or
// network volume keeps such a file under a name of its own while it is open). An entry opened
// as a path holds the file as well as any open does, and needs no right to read it.
void HoldReplacedEntry(const ConfinedWalk& walk) {
    ReplacedFileHold* hold = ReplacedFileHold::Current();
    if (!hold ||
        VolumeKindOf(walk.Folder.Fd.Get(), walk.Folder.State.st_dev) != VolumeKind::LocalDisk) {
        return;
    }
    hold->Keep(openat(walk.Folder.Fd.Get(), walk.Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

// What a look at one name of a listed folder found.
enum class LookOutcome : unsigned char {
    NotLooked,
    Gone,      // removed since the folder was read
    Refused,   // cannot be looked at: the listing fails
    Invisible, // no file or folder, or a link leading outside the root, dangling or looping
    Shown,
};

struct NameLook {
    LookOutcome Outcome = LookOutcome::NotLooked;
    VolumeEntry Entry;
};

// Looks at the entry name of a listed folder; safe to call from several threads at once.
NameLook LookAtName(const ConfinedRoot& root, const HeldFolder& folder, const std::string& name,
                    VolumeKind kind) {
    NameLook found;
    struct stat st;
    if (fstatat(folder.Fd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        found.Outcome =
            errno == ENOENT || errno == ENOTDIR ? LookOutcome::Gone : LookOutcome::Refused;
        return found;
    }
    bool shown;
    if (S_ISLNK(st.st_mode)) {
        RealEntry real;
        shown = root.Follow(folder, name, real) &&
                EntryFromState(real.Folder.Fd.Get(), real.Name, name, real.State, found.Entry);
    } else {
        shown = EntryFromState(folder.Fd.Get(), name, name, st, found.Entry, kind);
    }
    found.Outcome = shown ? LookOutcome::Shown : LookOutcome::Invisible;
    return found;
}

} // namespace

bool IsDosVisibleName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // A colon would be read as a drive letter's.
        return c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F;
    });
}

int HostVolume::Lookup(std::string_view path, std::string& host, VolumeEntry& entry) {
    ConfinedWalk walk;
    if (int err = WalkExisting(path, walk))
        return err;
    host = walk.Host;
    return EntryOfWalk(walk, entry) ? 0 : DOS_FILE_NOT_FOUND;
}

int HostVolume::List(std::string_view folderPath, std::vector<VolumeEntry>& entries) {
    return ListLooking(folderPath, ListLook::Everything, entries);
}

int HostVolume::ListLooking(std::string_view folderPath, ListLook look,
                            std::vector<VolumeEntry>& entries) {
    entries.clear();
    ConfinedWalk walk;
    HeldFolder folder;
    if (WalkFolder(folderPath, walk, folder) != 0)
        return DOS_PATH_NOT_FOUND;
    // A folder that cannot be read is no empty folder: a mirror run would take it for one.
    // Nor is one whose entries cannot be looked at.
    std::vector<std::string> names;
    std::vector<unsigned char> types;
    if (!ReadNames(folder, names, types))
        return DOS_ACCESS_DENIED;
    const VolumeKind kind = VolumeKindOf(folder.Fd.Get());
    // A plain file or folder that look lets be told by its type alone.
    auto byType = [&](std::size_t i) {
        const bool plain = types[i] == DT_REG || types[i] == DT_DIR;
        return plain && look != ListLook::Everything &&
               (look == ListLook::Kinds || types[i] == DT_REG);
    };
    // Every name that may need a look is looked at first, on several threads in a large
    // folder; which looks count, and in which order, is decided below one name after another.
    std::vector<NameLook> looks(names.size());
    std::vector<std::size_t> wanted;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!IsLayerTempName(names[i]) && !byType(i))
            wanted.push_back(i);
    }
    LookAtEach(wanted.size(), [&](std::size_t k) {
        looks[wanted[k]] = LookAtName(walk.Root, folder, names[wanted[k]], kind);
    });

    std::unordered_set<std::string> seen;
    bool lookedAtOne = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (IsLayerTempName(name))
            continue;
        std::string key = AsciiLower(name);
        if (seen.count(key))
            continue;
        // The first entry is looked at in full all the same, so that a folder whose entries
        // cannot be looked at (a failing disk) fails here as a full listing does.
        if (lookedAtOne && byType(i)) {
            seen.insert(key);
            if (look == ListLook::Kinds)
                entries.push_back({name, types[i] == DT_DIR ? WORD{faDirectory} : WORD{0}, 0, 0});
            continue;
        }
        lookedAtOne = true;
        NameLook& found = looks[i];
        if (found.Outcome == LookOutcome::NotLooked)
            found = LookAtName(walk.Root, folder, name, kind);
        switch (found.Outcome) {
        case LookOutcome::Gone:
        case LookOutcome::Invisible:
        case LookOutcome::NotLooked:
            continue;
        case LookOutcome::Refused:
            entries.clear();
            return DOS_ACCESS_DENIED;
        case LookOutcome::Shown:
            break;
        }
        seen.insert(key);
        if (look != ListLook::Folders || (found.Entry.Attr & faDirectory) != 0)
            entries.push_back(std::move(found.Entry));
    }
    return 0;
}

int HostVolume::Stat(std::string_view path, VolumeEntry& entry) {
    std::string host;
    return Lookup(path, host, entry);
}

int HostVolume::SetAttr(std::string_view path, WORD attr) {
    ConfinedWalk walk;
    if (int err = WalkExisting(path, walk))
        return err;
    struct stat held {};
    UniqueFd entry = HoldEntry(walk.RealFolderFd(), walk.RealName(), &held);
    if (!entry.Valid())
        return DOS_ACCESS_DENIED;
    return SetHostAttributes(entry.Get(), held, walk.RealName(), attr);
}

int Volume::OpenLooking(std::string_view path, OpenAccess access, int& fd, VolumeEntry& entry,
                        struct stat& state) {
    if (int err = Open(path, access, fd))
        return err;
    if (int err = Stat(path, entry); err != 0 || fstat(fd, &state) != 0) {
        close(fd);
        fd = -1;
        return err != 0 ? err : LastError();
    }
    return 0;
}

int Volume::Probe(std::string_view path, OpenAccess access, VolumeEntry& entry,
                  struct stat& state) {
    int fd = -1;
    if (int err = OpenLooking(path, access, fd, entry, state))
        return err;
    return close(fd) == 0 ? 0 : LastError();
}

int HostVolume::Open(std::string_view path, OpenAccess access, int& fd) {
    VolumeEntry entry;
    struct stat state {};
    return OpenLooking(path, access, fd, entry, state);
}

int HostVolume::OpenLooking(std::string_view path, OpenAccess access, int& fd, VolumeEntry& entry,
                            struct stat& state) {
    return OpenFound(path, access, fd, entry, state, false);
}

int HostVolume::Probe(std::string_view path, OpenAccess access, VolumeEntry& entry,
                      struct stat& state) {
    int fd = -1;
    if (int err = OpenFound(path, access, fd, entry, state, true))
        return err;
    return close(fd) == 0 ? 0 : LastError();
}

int HostVolume::OpenFound(std::string_view path, OpenAccess access, int& fd, VolumeEntry& entry,
                          struct stat& state, bool probe) {
    fd = -1;
    ConfinedWalk walk;
    const int flags = OpenFlags(access);
    if (int err = WalkExisting(path, walk, RealFileFlags(flags)))
        return err;
    if (!EntryOfWalk(walk, entry))
        return DOS_FILE_NOT_FOUND;
    if (entry.Attr & faDirectory)
        return DOS_ACCESS_DENIED;
    // A file opened by the walk is let go of unused when the layer refuses it.
    if (access != OpenAccess::Read && (entry.Attr & faReadOnly))
        return DOS_ACCESS_DENIED;
    if (walk.Opened.Valid()) {
        if (!probe)
            EndNonBlocking(walk.Opened.Get(), flags);
        state = walk.State;
        fd = walk.Opened.Release();
        return 0;
    }
    return OpenRealFile(walk, flags, fd, &state, probe);
}

int HostVolume::Create(std::string_view path, int& fd) {
    fd = -1;
    ConfinedWalk walk;
    switch (Walk(path, walk)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::Found: {
        VolumeEntry entry;
        if (!EntryOfWalk(walk, entry))
            return DOS_FILE_NOT_FOUND;
        if (entry.Attr & (faDirectory | faReadOnly))
            return DOS_ACCESS_DENIED;
        return OpenRealFile(walk, O_WRONLY | O_TRUNC, fd);
    }
    case Resolution::LastMissing:
        break;
    }
    // Exclusive, so that an invisible entry of that name (a FIFO, a link) is never opened.
    fd = openat(walk.Folder.Fd.Get(), walk.Name.c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return LastError();
    NoteAdded(walk.Folder, walk.Name);
    return 0;
}

int HostVolume::CreateTemp(std::string_view folderPath, std::string& tempPath, int& fd) {
    fd = -1;
    ConfinedWalk walk;
    HeldFolder folder;
    if (WalkFolder(folderPath, walk, folder) != 0)
        return DOS_PATH_NOT_FOUND;
    std::string name;
    fd = CreateKeptTemp(folder, name);
    if (fd < 0)
        return errno == EEXIST ? DOS_ACCESS_DENIED : LastError();
    tempPath = JoinVolumePath(folderPath, name);
    return 0;
}

int HostVolume::CreateUnnamed(std::string_view folderPath, int& fd) {
    fd = -1;
    ConfinedWalk walk;
    HeldFolder folder;
    if (WalkFolder(folderPath, walk, folder) != 0)
        return DOS_PATH_NOT_FOUND;
    // Only a file system of the kernel's own is sure to report a failed write before the
    // file takes its name; elsewhere the copy is staged under a name.
    if (!ChangesAreReported(VolumeKindOf(folder.Fd.Get(), folder.State.st_dev)))
        return DOS_INVALID_FUNCTION;
    fd = CreateUnnamedFileIn(folder);
    if (fd >= 0)
        return 0;
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? DOS_INVALID_FUNCTION
                                                                     : LastError();
}

int HostVolume::PlaceUnnamed(int fd, std::string_view path) {
    ConfinedWalk walk;
    if (int err = WalkToNew(path, walk))
        return err;
    // An invisible entry of the name (a FIFO, a link leading outside) stays as it is.
    if (LinkUnnamedFile(fd, walk.Folder.Fd.Get(), walk.Name) != 0)
        return errno == EEXIST ? DOS_ACCESS_DENIED : LastError();
    NoteAdded(walk.Folder, walk.Name);
    return 0;
}

int HostVolume::HoldForCopiesAhead(std::string_view folderPath,
                                   const std::vector<std::string>& names, HeldFolder& held,
                                   std::vector<std::string>& hostNames) {
    hostNames.clear();
    ConfinedWalk walk;
    if (WalkFolder(folderPath, walk, held) != 0)
        return DOS_PATH_NOT_FOUND;
    // Only on a disk of this machine do a file's times and identity tell every change to it.
    if (VolumeKindOf(held.Fd.Get(), held.State.st_dev) != VolumeKind::LocalDisk)
        return DOS_INVALID_FUNCTION;
    hostNames.reserve(names.size());
    std::vector<std::string> matching;
    for (const std::string& name : names) {
        const std::string path = HostNamesPath(JoinVolumePath(folderPath, name));
        const std::string_view last = std::string_view(path).substr(path.rfind('\\') + 1);
        NamesLike(held, last, matching);
        hostNames.push_back(matching.size() == 1 ? matching.front() : std::string());
    }
    return 0;
}

int HostVolume::TakeUnnamed(std::string_view folderPath, int fd, const FolderId& made, bool named,
                            std::string& tempPath) {
    ConfinedWalk walk;
    HeldFolder folder;
    if (WalkFolder(folderPath, walk, folder) != 0)
        return DOS_PATH_NOT_FOUND;
    if (!(FolderId{folder.State.st_dev, folder.State.st_ino} == made))
        return DOS_ACCESS_DENIED;
    if (!named) {
        // The folder is cleared of what killed runs left, as the layer's other creations
        // (and the naming below) clear it.
        ClearAbandonedTemps(folder);
        return 0;
    }
    std::string name;
    if (NameUnnamedAsTemp(fd, folder, name) < 0)
        return errno == EEXIST ? DOS_ACCESS_DENIED : LastError();
    NoteAdded(folder, name);
    tempPath = JoinVolumePath(folderPath, name);
    return 0;
}

int HostVolume::Replace(std::string_view temp, std::string_view target) {
    ConfinedWalk staged;
    if (int err = WalkExisting(temp, staged))
        return err;
    if (staged.ThroughLink || !S_ISREG(staged.State.st_mode))
        return DOS_ACCESS_DENIED;
    ConfinedWalk walk;
    switch (Walk(target, walk)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::LastMissing:
        // The DOS view sees no file here, but an invisible entry (a link leading outside, a
        // FIFO) may bear the name; it must not be lost to the new file.
        if (int err = NoteMoved(RenameNoReplace(staged.Folder.Fd.Get(), staged.Name,
                                                walk.Folder.Fd.Get(), walk.Name),
                                staged.Folder, staged.Name, walk.Folder, walk.Name)) {
            return err;
        }
        return KeepStagedTime(walk.Folder, walk.Name, staged.State);
    case Resolution::Found:
        break;
    }
    VolumeEntry entry;
    if (!EntryOfWalk(walk, entry))
        return DOS_FILE_NOT_FOUND;
    if (entry.Attr & (faDirectory | faReadOnly))
        return DOS_ACCESS_DENIED;
    // The new file takes the old one's owner and permission bits. A link is replaced as an
    // entry: what it pointed at stays as it was.
    const struct stat& old = walk.RealState();
    const struct stat& now = staged.State;
    const bool ownerDiffers = now.st_uid != old.st_uid || now.st_gid != old.st_gid;
    const bool modeDiffers = (now.st_mode & 07777) != (old.st_mode & 07777);
    if (ownerDiffers || modeDiffers) {
        // Given through the staged file held, which must be the one walked to: a name swapped
        // since is refused.
        struct stat held {};
        UniqueFd file = HoldEntry(staged.Folder.Fd.Get(), staged.Name, &held);
        if (!file.Valid() || held.st_ino != now.st_ino || held.st_dev != now.st_dev)
            return DOS_ACCESS_DENIED;
        // A run as root (a nightly job) must not take a user's file away from the user; an
        // unprivileged writer cannot change owners and need not.
        if (ownerDiffers && fchownat(file.Get(), "", old.st_uid, old.st_gid, AT_EMPTY_PATH) != 0) {
        }
        if (modeDiffers)
            chmod(DescriptorPath(file.Get()).c_str(), old.st_mode & 07777);
    }
    HoldReplacedEntry(walk);
    int result = renameat(staged.Folder.Fd.Get(), staged.Name.c_str(), walk.Folder.Fd.Get(),
                          walk.Name.c_str()) == 0
                     ? 0
                     : LastError();
    if (int err = NoteMoved(result, staged.Folder, staged.Name, walk.Folder, walk.Name))
        return err;
    return KeepStagedTime(walk.Folder, walk.Name, staged.State);
}

int HostVolume::Rename(std::string_view from, std::string_view to) {
    ConfinedWalk source;
    if (int err = WalkExisting(from, source))
        return err;
    if (source.Name.empty())
        return DOS_ACCESS_DENIED;
    ConfinedWalk walk;
    std::string toName;
    switch (Walk(to, walk)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::LastMissing:
        toName = walk.Name;
        break;
    case Resolution::Found: {
        // The same entry under another spelling is a change of case, which DOS allows.
        if (walk.Name.empty() || walk.State.st_dev != source.State.st_dev ||
            walk.State.st_ino != source.State.st_ino) {
            return DOS_ACCESS_DENIED;
        }
        auto slash = to.find_last_of('\\');
        toName = std::string(slash == std::string_view::npos ? to : to.substr(slash + 1));
        if (toName == source.Name)
            return 0;
        break;
    }
    }
    return NoteMoved(
        RenameNoReplace(source.Folder.Fd.Get(), source.Name, walk.Folder.Fd.Get(), toName),
        source.Folder, source.Name, walk.Folder, toName);
}

int HostVolume::Erase(std::string_view path) {
    ConfinedWalk walk;
    VolumeEntry entry;
    if (int err = WalkExisting(path, walk))
        return err;
    if (!EntryOfWalk(walk, entry))
        return DOS_FILE_NOT_FOUND;
    if (walk.Name.empty() || (entry.Attr & (faDirectory | faReadOnly)))
        return DOS_ACCESS_DENIED;
    // The entry goes, a link included; never what a link leads to.
    if (unlinkat(walk.Folder.Fd.Get(), walk.Name.c_str(), 0) != 0)
        return LastError();
    NoteRemoved(walk.Folder, walk.Name);
    return 0;
}

int HostVolume::MakeDir(std::string_view path) {
    ConfinedWalk walk;
    if (int err = WalkToNew(path, walk))
        return err;
    if (mkdirat(walk.Folder.Fd.Get(), walk.Name.c_str(), 0777) != 0)
        return LastError();
    NoteAdded(walk.Folder, walk.Name);
    return 0;
}

int HostVolume::RemoveDir(std::string_view path) {
    ConfinedWalk walk;
    if (WalkExisting(path, walk) != 0 || !S_ISDIR(walk.RealState().st_mode))
        return DOS_PATH_NOT_FOUND;
    if (walk.Name.empty() || walk.ThroughLink)
        return DOS_ACCESS_DENIED;
    if (unlinkat(walk.Folder.Fd.Get(), walk.Name.c_str(), AT_REMOVEDIR) != 0)
        return LastError();
    NoteRemoved(walk.Folder, walk.Name);
    return 0;
}

int HostVolume::SetMtime(std::string_view path, std::time_t mtime) {
    ConfinedWalk walk;
    if (int err = WalkExisting(path, walk))
        return err;
    // The access time is given as it is: some volumes (FUSE ones) take an omitted one as now.
    struct timespec times[2] = {walk.RealState().st_atim, {mtime, 0}};
    if (walk.RealName().empty()) {
        return utimensat(AT_FDCWD, DescriptorPath(walk.RealFolderFd()).c_str(), times, 0) == 0
                   ? 0
                   : LastError();
    }
    return utimensat(walk.RealFolderFd(), walk.RealName().c_str(), times, AT_SYMLINK_NOFOLLOW) == 0
               ? 0
               : LastError();
}

EntryKind HostVolume::KindOf(std::string_view path, std::int64_t& size) {
    size = 0;
    const auto slash = path.find_last_of('\\');
    if (slash == std::string_view::npos || path.size() <= 1)
        return EntryKind::Folder;
    const std::string folderPath(slash == 0 ? std::string_view("\\") : path.substr(0, slash));
    ConfinedWalk walk;
    HeldFolder folder;
    if (WalkFolder(folderPath, walk, folder) != 0)
        return EntryKind::None;
    // Every entry of the name counts here, the ones the DOS view hides included.
    std::vector<std::string> candidates;
    NamesLike(folder, HostNamesPath(path).substr(HostNamesPath(path).find_last_of('\\') + 1),
              candidates, Reports::Read);
    for (const auto& name : candidates) {
        struct stat st;
        if (fstatat(folder.Fd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(st.st_mode))
            return EntryKind::Link;
        if (S_ISDIR(st.st_mode))
            return EntryKind::Folder;
        if (S_ISREG(st.st_mode)) {
            size = static_cast<std::int64_t>(st.st_size);
            return EntryKind::File;
        }
        return EntryKind::Other;
    }
    return EntryKind::None;
}

int HostVolume::FolderIdOf(std::string_view path, FolderId& id) {
    ConfinedWalk walk;
    if (WalkExisting(path, walk) != 0 || !S_ISDIR(walk.RealState().st_mode))
        return DOS_PATH_NOT_FOUND;
    id.Device = walk.RealState().st_dev;
    id.Inode = walk.RealState().st_ino;
    return 0;
}

namespace {

// Errors that say the file system keeps one name per file (FAT, exFAT and the like).
bool MeansNoLinks(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
}

} // namespace

int HostVolume::LinkOver(std::string_view path, std::string_view linkPath) {
    ConfinedWalk source;
    VolumeEntry entry;
    if (int err = WalkExisting(path, source))
        return err;
    if (!EntryOfWalk(source, entry))
        return DOS_FILE_NOT_FOUND;
    if (entry.Attr & faDirectory)
        return DOS_ACCESS_DENIED;
    ConfinedWalk walk;
    bool replaces = false;
    switch (Walk(linkPath, walk)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::Found: {
        VolumeEntry old;
        if (walk.Name.empty() || !EntryOfWalk(walk, old) ||
            (old.Attr & (faDirectory | faReadOnly))) {
            return DOS_ACCESS_DENIED;
        }
        // Already a second name of the file (a run killed after its backups): nothing to do.
        const struct stat& file = source.RealState();
        if (!walk.ThroughLink && walk.State.st_dev == file.st_dev &&
            walk.State.st_ino == file.st_ino) {
            return 0;
        }
        replaces = true;
        break;
    }
    case Resolution::LastMissing:
        break;
    }
    // The link is made under a fresh temporary name and renamed into place, so that an older
    // file of the link's name stays until the new one stands. The name is taken from a new
    // temporary file, which the link then replaces.
    std::string tempName;
    const int fd = CreateKeptTemp(walk.Folder, tempName);
    if (fd < 0)
        return LastError();
    close(fd);
    unlinkat(walk.Folder.Fd.Get(), tempName.c_str(), 0);
    NoteRemoved(walk.Folder, tempName);
    // A link inside the drive leads to the file meant; the second name is the file's own.
    if (linkat(source.RealFolderFd(), source.RealName().c_str(), walk.Folder.Fd.Get(),
               tempName.c_str(), 0) != 0) {
        const int err = errno;
        return MeansNoLinks(err) ? DOS_INVALID_FUNCTION : DosErrorFromErrno(err);
    }
    // Where the DOS view sees no file, an invisible entry of the name (a FIFO, a link leading
    // outside) may still be there; it is not lost to the link.
    const int folderFd = walk.Folder.Fd.Get();
    int err = 0;
    if (replaces)
        err = renameat(folderFd, tempName.c_str(), folderFd, walk.Name.c_str()) == 0 ? 0
                                                                                     : LastError();
    else
        err = RenameNoReplace(folderFd, tempName, folderFd, walk.Name);
    if (err != 0) {
        unlinkat(folderFd, tempName.c_str(), 0);
        return err;
    }
    NoteAdded(walk.Folder, walk.Name);
    return 0;
}

int HostVolume::Flush() {
    // syncfs needs a descriptor that is more than a path.
    const int fd = open(HostRoot().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    const int result = syncfs(fd) == 0 ? 0 : LastError();
    close(fd);
    return result;
}

int HostVolume::ListLeftOut(std::string_view folderPath, std::vector<LeftOutEntry>& entries) {
    entries.clear();
    ConfinedWalk walk;
    HeldFolder folder;
    if (WalkFolder(folderPath, walk, folder) != 0)
        return DOS_PATH_NOT_FOUND;
    // The kept listing of the folder holds the names the DOS view leaves out as well.
    std::vector<std::pair<std::string, unsigned char>> names;
    // A folder read only in part still reports what it gave.
    if (!ReadEveryName(folder, names) && names.empty())
        return DOS_ACCESS_DENIED;
    std::erase_if(names, [](const auto& entry) { return IsLayerTempName(entry.first); });
    // The names the DOS view shows, by their lower-case form, as the listing takes them.
    std::unordered_set<std::string> shown;
    for (const auto& [name, type] : names) {
        if (!IsDosVisibleName(name)) {
            entries.push_back({name, LeftOutReason::NameNotShown});
            continue;
        }
        // A plain file or folder needs no look of its own; anything else is looked at as the
        // listing looks at it.
        if (type != DT_REG && type != DT_DIR) {
            struct stat st {};
            if (fstatat(folder.Fd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(st.st_mode)) {
                RealEntry real;
                if (!walk.Root.Follow(folder, name, real)) {
                    entries.push_back({name, errno == EXDEV ? LeftOutReason::LinkOutside
                                                            : LeftOutReason::LinkDangling});
                    continue;
                }
                st = real.State;
            }
            if (!IsFileOrFolder(st)) {
                entries.push_back({name, LeftOutReason::NotAFile});
                continue;
            }
        }
        if (!shown.insert(AsciiLower(name)).second)
            entries.push_back({name, LeftOutReason::CaseTwin});
    }
    return 0;
}

ReplacedFileHold::ReplacedFileHold() : outer_(currentHold) {
    currentHold = this;
}

ReplacedFileHold::~ReplacedFileHold() {
    currentHold = outer_;
    if (fd_ >= 0)
        close(fd_);
}

int ReplacedFileHold::Take() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

ReplacedFileHold* ReplacedFileHold::Current() {
    return currentHold;
}

void ReplacedFileHold::Keep(int fd) {
    if (fd_ >= 0)
        close(fd_);
    fd_ = fd;
}
