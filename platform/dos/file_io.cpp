#include "platform/dos/file_io.h"

#include "platform/dos/copies_ahead.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_time.h"
#include "platform/dos/host_files.h"
#include "platform/dos/opened_file.h"
#include "platform/dos/staged_write.h"
#include "platform/dos/volume.h"
#include "platform/host/layer_temp_files.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the writes through every handle of the layer, so that a stamp set since the last one
// is known to stand (two handles may lead to one file).
std::uint64_t& WritesMade() {
    static std::uint64_t writes = 0;
    return writes;
}

// The stamp SetFTime or CopyFTime gave a handle: DOS writes it at close, so that later writes
// do not change it. Only a write after it was set makes that needed: through any handle, or
// through this one alone where no other can lead to its file (a new temporary file).
struct HandleTime {
    std::optional<struct timespec> stamp;
    std::uint64_t writesBefore = 0;
    bool sole = false;
    std::uint64_t ownWrites = 0;

    // Of a file the layer has just made: the permission bits it holds where known without a
    // look, and its state as last looked at since its last write.
    bool made = false;
    std::optional<mode_t> mode;
    std::optional<struct stat> looked;

    std::uint64_t Writes() const { return sole ? ownWrites : WritesMade(); }
    void Stamp(const struct timespec& time) {
        stamp = time;
        writesBefore = Writes();
    }
};

// The handles the layer opened; each is a regular file.
std::map<DosHandle, HandleTime>& Handles() {
    static std::map<DosHandle, HandleTime> handles;
    return handles;
}

int Finish(int err) {
    SetDosError(err);
    return err;
}

// sole: no other handle can lead to the file (one the layer has just made for itself).
int Register(int err, int fd, DosHandle& handle, bool sole = false) {
    handle = err == 0 ? fd : kNoHandle;
    if (err == 0) {
        Handles()[fd] = HandleTime{};
        Handles()[fd].sole = sole;
    }
    return Finish(err);
}

bool Known(DosHandle handle) {
    return Handles().count(handle) != 0;
}

void NoteWritten(DosHandle handle) {
    ++WritesMade();
    HandleTime& time = Handles()[handle];
    ++time.ownWrites;
    time.looked.reset();
}

// Registers a file the layer has just made for itself.
int RegisterMade(int err, int fd, DosHandle& handle) {
    Register(err, fd, handle, true);
    if (err == 0) {
        HandleTime& time = Handles()[fd];
        time.made = true;
        mode_t mode = 0;
        if (TakeCreationMode(fd, mode))
            time.mode = mode;
    }
    return Finish(err);
}

// The access time is given as it is rather than omitted: file systems behind the older
// interface of FUSE, which sets both times at once, take an omitted one for "now". A file only
// this handle leads to was made just now, so its access time is now.
int SetHandleTime(DosHandle handle, const struct timespec& mtime) {
    struct timespec times[2] = {{0, UTIME_NOW}, mtime};
    auto it = Handles().find(handle);
    if (it == Handles().end() || !it->second.sole) {
        struct stat st;
        if (fstat(handle, &st) != 0)
            return DosErrorFromErrno(errno);
        times[0] = st.st_atim;
    }
    return futimens(handle, times) == 0 ? 0 : DosErrorFromErrno(errno);
}

bool RefusedByVolume(int err) {
    return err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM || err == EACCES ||
           err == EINVAL;
}

bool Later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Gives the open file the time wanted, or where the volume cannot hold it (FAT keeps two
// seconds, exFAT through FUSE one) the nearest it holds that is not later, so that a copy never
// looks newer than its source. The time the file then has is returned in held.
int SetNearestTime(int fd, const struct timespec& wanted, struct timespec& held, struct stat& st) {
    // Whole seconds, then the even second (FAT's stamps count two), then the one before it.
    const std::time_t even = wanted.tv_sec - (wanted.tv_sec & 1);
    const struct timespec tries[] = {wanted, {wanted.tv_sec, 0}, {even, 0}, {even - 2, 0}};
    for (const auto& time : tries) {
        if (int err = SetHandleTime(fd, time))
            return err;
        if (fstat(fd, &st) != 0)
            return DosErrorFromErrno(errno);
        if (!Later(st.st_mtim, wanted)) {
            held = time;
            return 0;
        }
    }
    return DOS_WRITE_FAULT;
}

// The folder of a file's volume path, "\" for a file of the root.
std::string FolderOfInside(std::string_view inside) {
    const auto slash = inside.rfind('\\');
    return std::string(slash == 0 || slash == std::string_view::npos ? std::string_view("\\")
                                                                     : inside.substr(0, slash));
}

// Runs op on the volume both paths lie on; 17 when they lie on different ones.
int OnOneVolume(std::string_view first, std::string_view second,
                const std::function<int(Volume&, std::string_view, std::string_view)>& op) {
    auto a = LocateDosPath(first);
    auto b = LocateDosPath(second);
    if (!a || !b)
        return DOS_PATH_NOT_FOUND;
    if (a->Drive != b->Drive)
        return DOS_NOT_SAME_DEVICE;
    return op(*a->Owner, a->Inside(), b->Inside());
}

} // namespace

int DosOpen(std::string_view path, OpenAccess access, DosHandle& handle) {
    int fd = -1;
    int err = WithVolume(path, [&](Volume& volume, std::string_view inside) {
        return volume.Open(inside, access, fd);
    });
    return Register(err, fd, handle);
}

int DosOpenLooking(std::string_view path, OpenAccess access, DosHandle& handle, OpenedFile& found) {
    found = OpenedFile{};
    int fd = -1;
    VolumeEntry entry;
    struct stat st {};
    int err = WithVolume(path, [&](Volume& volume, std::string_view inside) {
        return volume.OpenLooking(inside, access, fd, entry, st);
    });
    if (err == 0)
        found = OpenedFile{entry.Attr, FileStateOf(st), static_cast<unsigned>(st.st_mode & 0777)};
    return Register(err, fd, handle);
}

int DosProbeOpen(std::string_view path, OpenAccess access, OpenedFile& found) {
    found = OpenedFile{};
    VolumeEntry entry;
    struct stat st {};
    int err = WithVolume(path, [&](Volume& volume, std::string_view inside) {
        return volume.Probe(inside, access, entry, st);
    });
    if (err == 0)
        found = OpenedFile{entry.Attr, FileStateOf(st), static_cast<unsigned>(st.st_mode & 0777)};
    return Finish(err);
}

FileState FileStateOf(const struct stat& st) {
    FileState state;
    state.ModifiedSeconds = st.st_mtim.tv_sec;
    state.ModifiedNanoseconds = st.st_mtim.tv_nsec;
    state.ChangedSeconds = st.st_ctim.tv_sec;
    state.ChangedNanoseconds = st.st_ctim.tv_nsec;
    state.Size = static_cast<std::int64_t>(st.st_size);
    state.Links = static_cast<std::uint64_t>(st.st_nlink);
    return state;
}

int DosCreate(std::string_view path, DosHandle& handle) {
    int fd = -1;
    int err = WithVolume(
        path, [&](Volume& volume, std::string_view inside) { return volume.Create(inside, fd); });
    return Register(err, fd, handle);
}

int DosRead(DosHandle handle, void* buffer, std::size_t count, std::size_t& done) {
    done = 0;
    if (!Known(handle))
        return Finish(DOS_INVALID_HANDLE);
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t got = read(handle, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Finish(errno == EIO ? DOS_READ_FAULT : DosErrorFromErrno(errno));
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
        // A regular file reads short only at its end; one more read would only tell so.
        if (done < count)
            break;
    }
    return Finish(DOS_OK);
}

int DosWrite(DosHandle handle, const void* buffer, std::size_t count, std::size_t& done) {
    done = 0;
    if (!Known(handle))
        return Finish(DOS_INVALID_HANDLE);
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t put = write(handle, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return Finish(DosErrorFromErrno(errno));
        if (put == 0)
            return Finish(DOS_DISK_FULL);
        done += static_cast<std::size_t>(put);
    }
    if (done > 0)
        NoteWritten(handle);
    return Finish(DOS_OK);
}

int DosCopyRange(DosHandle source, DosHandle target, std::size_t count, std::size_t& done) {
    done = 0;
    if (!Known(source) || !Known(target))
        return Finish(DOS_INVALID_HANDLE);
    while (done < count) {
        const ssize_t put = copy_file_range(source, nullptr, target, nullptr, count - done, 0);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && done == 0 &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
             errno == EBADF)) {
            return Finish(DOS_INVALID_FUNCTION);
        }
        if (put < 0)
            return Finish(errno == ENOSPC ? DOS_DISK_FULL : DosErrorFromErrno(errno));
        if (put == 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    if (done > 0)
        NoteWritten(target);
    return Finish(DOS_OK);
}

int DosClose(DosHandle handle) {
    auto it = Handles().find(handle);
    if (it == Handles().end())
        return Finish(DOS_INVALID_HANDLE);
    const HandleTime& time = it->second;
    const bool written = time.writesBefore != time.Writes();
    int err = time.stamp && written ? SetHandleTime(handle, *time.stamp) : 0;
    Handles().erase(it);
    if (close(handle) != 0 && err == 0)
        err = DosErrorFromErrno(errno);
    return Finish(err);
}

int GetFTime(DosHandle handle, DWORD& packed) {
    packed = 0;
    if (!Known(handle))
        return Finish(DOS_INVALID_HANDLE);
    struct stat st;
    if (fstat(handle, &st) != 0)
        return Finish(DosErrorFromErrno(errno));
    packed = PackedFromHostTime(st.st_mtime);
    return Finish(DOS_OK);
}

int SetFTime(DosHandle handle, DWORD packed) {
    auto it = Handles().find(handle);
    if (it == Handles().end())
        return Finish(DOS_INVALID_HANDLE);
    it->second.Stamp(timespec{HostTimeFromPacked(packed), 0});
    return Finish(SetHandleTime(handle, *it->second.stamp));
}

int CopyFTimeFromState(const FileState& source, DosHandle target) {
    auto it = Handles().find(target);
    if (it == Handles().end())
        return Finish(DOS_INVALID_HANDLE);
    const struct timespec wanted {
        static_cast<std::time_t>(source.ModifiedSeconds), source.ModifiedNanoseconds
    };
    struct timespec held {};
    struct stat st {};
    int err = SetNearestTime(target, wanted, held, st);
    if (err != 0)
        return Finish(err);
    HandleTime& time = it->second;
    time.Stamp(held);
    // The look that tells the time held shows the bits as well: where the ones creation gave
    // were not what they seemed, they are given now.
    if (time.mode && *time.mode != (st.st_mode & 07777)) {
        if (fchmod(target, *time.mode) == 0)
            st.st_mode = (st.st_mode & ~07777) | *time.mode;
        else if (!RefusedByVolume(errno))
            return Finish(DosErrorFromErrno(errno));
    }
    time.looked = st;
    return Finish(DOS_OK);
}

int CopyFTime(DosHandle source, DosHandle target) {
    auto it = Handles().find(target);
    if (!Known(source) || it == Handles().end())
        return Finish(DOS_INVALID_HANDLE);
    struct stat st;
    if (fstat(source, &st) != 0)
        return Finish(DosErrorFromErrno(errno));
    struct timespec held {};
    struct stat now {};
    int err = SetNearestTime(target, st.st_mtim, held, now);
    if (err == 0)
        it->second.Stamp(held);
    return Finish(err);
}

int CopyAccessRights(DosHandle source, DosHandle target) {
    if (!Known(source) || !Known(target))
        return Finish(DOS_INVALID_HANDLE);
    struct stat st;
    if (fstat(source, &st) != 0)
        return Finish(DosErrorFromErrno(errno));
    return GiveAccessRights(st.st_mode & 0777, target);
}

int GiveAccessRights(unsigned sourceRights, DosHandle target) {
    if (!Known(target))
        return Finish(DOS_INVALID_HANDLE);
    // A volume that holds no modes (FAT, exFAT, some network shares) refuses the call; the
    // copy then holds what the volume can. A file the layer has just made is given bits only
    // where its creation gave others.
    HandleTime& time = Handles()[target];
    const auto wanted = static_cast<mode_t>(CopyModeOf(sourceRights));
    if (time.mode && *time.mode == wanted)
        return Finish(DOS_OK);
    time.mode.reset();
    if (fchmod(target, wanted) != 0)
        return Finish(RefusedByVolume(errno) ? DOS_OK : DosErrorFromErrno(errno));
    time.mode = wanted;
    return Finish(DOS_OK);
}

const struct stat* KeptStateOf(int handle, bool& made) {
    made = false;
    auto it = Handles().find(handle);
    if (it == Handles().end() || !it->second.looked)
        return nullptr;
    made = it->second.made;
    return &*it->second.looked;
}

int DosRename(std::string_view oldPath, std::string_view newPath) {
    NoteDriveWritten(newPath);
    return Finish(OnOneVolume(oldPath, newPath,
                              [](Volume& volume, std::string_view from, std::string_view to) {
                                  return volume.Rename(from, to);
                              }));
}

int DosErase(std::string_view path) {
    NoteDriveWritten(path);
    return Finish(WithVolume(
        path, [](Volume& volume, std::string_view inside) { return volume.Erase(inside); }));
}

int CreateTempBeside(std::string_view target, std::string& tempPath, DosHandle& handle) {
    tempPath.clear();
    auto location = LocateDosPath(target);
    if (!location || location->Inside() == "\\")
        return Register(DOS_PATH_NOT_FOUND, -1, handle);
    std::string tempInside;
    int fd = -1;
    int err = location->Owner->CreateTemp(FolderOfInside(location->Inside()), tempInside, fd);
    if (err == 0)
        tempPath = std::string(1, location->Drive) + ":" + tempInside;
    return RegisterMade(err, fd, handle);
}

int CreateStagingBeside(std::string_view target, std::string& tempPath, DosHandle& handle) {
    tempPath.clear();
    auto location = LocateDosPath(target);
    if (!location || location->Inside() == "\\")
        return Register(DOS_PATH_NOT_FOUND, -1, handle);
    int fd = -1;
    if (location->Owner->CreateUnnamed(FolderOfInside(location->Inside()), fd) == 0)
        return RegisterMade(DOS_OK, fd, handle);
    return CreateTempBeside(target, tempPath, handle);
}

bool TakeCopyAhead(AheadCopy& copy, DosHandle source, std::string_view target, bool named,
                   std::string& tempPath, DosHandle& handle) {
    tempPath.clear();
    handle = kNoHandle;
    struct stat st {};
    if (!copy.Made() || !Known(source) || fstat(source, &st) != 0 ||
        !(FolderId{st.st_dev, st.st_ino} == copy.Source) || !(FileStateOf(st) == copy.SourceState))
        return false;
    auto location = LocateDosPath(target);
    if (!location || location->Inside() == "\\")
        return false;
    std::string tempInside;
    if (location->Owner->TakeUnnamed(FolderOfInside(location->Inside()), copy.Fd, copy.Folder,
                                     named, tempInside) != 0)
        return false;
    if (named)
        tempPath = std::string(1, location->Drive) + ":" + tempInside;
    const int fd = copy.Release();
    (void)Register(DOS_OK, fd, handle, true);
    HandleTime& time = Handles()[fd];
    time.made = true;
    time.mode = static_cast<mode_t>(copy.Mode);
    return true;
}

int PlaceUnnamedFile(DosHandle handle, std::string_view target) {
    auto location = LocateDosPath(target);
    if (!Known(handle))
        return Finish(DOS_INVALID_HANDLE);
    if (!location)
        return Finish(DOS_PATH_NOT_FOUND);
    return Finish(location->Owner->PlaceUnnamed(handle, location->Inside()));
}

int ReplaceFile(std::string_view tempPath, std::string_view target) {
    return Finish(OnOneVolume(tempPath, target,
                              [](Volume& volume, std::string_view temp, std::string_view to) {
                                  return volume.Replace(temp, to);
                              }));
}
