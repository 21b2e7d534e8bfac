#include "platform/dos/staged_write.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/early_writeback.h"
#include "platform/dos/entry_kind.h"
#include "platform/dos/host_files.h"
#include "platform/dos/opened_file.h"
#include "platform/dos/volume.h"
#include "platform/host/staged_flusher.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <string>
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

// The folder c:\a of c:\a\f.txt, the root c:\ of c:\f.txt.
std::string FolderOfDosPath(const std::string& path) {
    const auto slash = path.rfind('\\');
    if (slash == std::string::npos)
        return path;
    return path.substr(0, slash == 0 || path[slash - 1] == ':' ? slash + 1 : slash);
}

// The folder, open to flush the entry a rename made in it, or -1. It is only read to be
// flushed, on whichever thread flushes it.
int OpenFolderToFlush(const std::string& dosFolder) {
    auto location = LocateDosPath(dosFolder);
    std::string host;
    if (!location || location->Owner->Resolve(location->Inside(), host) != Resolution::Found)
        return -1;
    return open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Replaces target by the staged file at temp, keeping the replaced file open where the volume
// can: its host descriptor in held, or -1.
int ReplaceHolding(const std::string& temp, const std::string& target, int& held) {
    ReplacedFileHold hold;
    const int err = ReplaceFile(temp, target);
    held = hold.Take();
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

namespace {

// A file without a name takes target's through its descriptor, so it stays open until then; a
// failure of the close after that is the drive's flush to report at the end of the run.
void StageUnnamed(StagedFile& file, DosHandle handle) {
    file.Target = StagedTargetKind::NewName;
    file.Close = [] { return 0; };
    file.Rename = [handle, to = file.Name] {
        const int err = PlaceUnnamedFile(handle, to);
        if (err == 0)
            (void)DosClose(handle);
        return err;
    };
    file.Discard = [handle] { (void)DosClose(handle); };
}

} // namespace

StagedFile StageDosReplace(DosHandle handle, std::string_view tempPath, std::string_view target,
                           bool targetSeen) {
    StagedFile file;
    file.Fd = handle;
    file.VolumeFlushedLater = true;
    NoteDriveWritten(target);
    file.Name = std::string(target);
    file.Folder = FolderOfDosPath(file.Name);
    file.OpenFolder = [folder = file.Folder] { return OpenFolderToFlush(folder); };
    file.FromErrno = DosErrorFromErrno;
    if (tempPath.empty()) {
        StageUnnamed(file, handle);
        return file;
    }
    // A target that cannot be read is replaced all the same, so any entry counts. One seen a
    // moment ago counts without another look: were it gone since, the copy is only flushed
    // before its rename where it need not be.
    file.Target = targetSeen || DosEntryKind(target) != EntryKind::None
                      ? StagedTargetKind::ReplacesFile
                      : StagedTargetKind::NewName;
    file.Close = [handle] { return DosClose(handle); };
    file.Rename = [temp = std::string(tempPath), to = file.Name] { return ReplaceFile(temp, to); };
    // The staged file is dropped; the caller reports why.
    file.Discard = [temp = std::string(tempPath)] { (void)DosErase(temp); };
    file.RenameHolding = [temp = std::string(tempPath), to = file.Name](int& held) {
        return ReplaceHolding(temp, to, held);
    };
    return file;
}

int DosPlaceStaged(StagedFile& file) {
    return Finish(PlaceStagedFile(file));
}

void DosPlaceStagedGroup(std::span<StagedFile> group,
                         const std::function<void(std::size_t, int)>& placed,
                         StagedFlusher* helpers) {
    PlaceStagedGroup(
        group,
        [&](std::size_t i, int err) {
            SetDosError(err);
            placed(i, err);
        },
        helpers);
}

void NoteDriveWritten(std::string_view dosPath) {
    if (auto location = LocateDosPath(dosPath)) {
        if (WrittenDrives().insert(location->Drive).second)
            WriteBackDrive(location->Drive);
    }
}

int FlushWrittenDrives() {
    // The flush below has the disk to itself and reports as it always did.
    StopEarlyWriteback();
    AwaitFinishedGroups();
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
    state = FileStateOf(st);
    return Finish(DOS_OK);
}
