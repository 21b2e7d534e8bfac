#include "platform/dos/staged_write.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/volume.h"

#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Process state of the layer: the drives written since the last flush.
std::set<char>& WrittenDrives() {
    static std::set<char> drives;
    return drives;
}

int Finish(int err) {
    SetDosError(err);
    return err;
}

} // namespace

int DosLinkOver(std::string_view path, std::string_view linkPath) {
    auto a = LocateDosPath(path);
    auto b = LocateDosPath(linkPath);
    if (!a || !b)
        return Finish(DOS_PATH_NOT_FOUND);
    if (a->Drive != b->Drive)
        return Finish(DOS_NOT_SAME_DEVICE);
    const int err = a->Owner->LinkOver(a->Inside(), b->Inside());
    if (err == 0)
        WrittenDrives().insert(a->Drive);
    return Finish(err);
}

int DosCommit(DosHandle handle) {
    if (handle < 0)
        return Finish(DOS_INVALID_HANDLE);
    if (fdatasync(handle) == 0)
        return Finish(DOS_OK);
    // A medium that cannot be flushed (a pipe, a special file system) has nothing to wait for.
    if (errno == EINVAL || errno == EROFS)
        return Finish(DOS_OK);
    return Finish(DosErrorFromErrno(errno));
}

void NoteDriveWritten(std::string_view dosPath) {
    if (auto location = LocateDosPath(dosPath))
        WrittenDrives().insert(location->Drive);
}

int FlushWrittenDrives() {
    int first = 0;
    for (char drive : WrittenDrives()) {
        auto volume = VolumeOf(drive);
        const int err = volume ? volume->Flush() : DOS_INVALID_DRIVE;
        if (first == 0)
            first = err;
    }
    WrittenDrives().clear();
    return Finish(first);
}

int GetFileState(DosHandle handle, FileState& state) {
    state = FileState{};
    struct stat st;
    if (handle < 0 || fstat(handle, &st) != 0)
        return Finish(handle < 0 ? DOS_INVALID_HANDLE : DosErrorFromErrno(errno));
    state.ModifiedSeconds = st.st_mtim.tv_sec;
    state.ModifiedNanoseconds = st.st_mtim.tv_nsec;
    state.ChangedSeconds = st.st_ctim.tv_sec;
    state.ChangedNanoseconds = st.st_ctim.tv_nsec;
    state.Size = static_cast<std::int64_t>(st.st_size);
    state.Links = static_cast<std::uint64_t>(st.st_nlink);
    return Finish(DOS_OK);
}
