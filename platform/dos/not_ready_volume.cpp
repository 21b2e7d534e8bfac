/*
 * Answers each volume call with a fixed result, without touching the host's file system. Calls
 * that hand back a list, a string, a descriptor or a size reset it first, so a caller reusing a
 * variable does not find an earlier call's value in it; Stat and FolderIdOf leave theirs as it
 * was.
 */
#include "platform/dos/not_ready_volume.h"

#include "platform/dos/dos_error.h"

// No host path stands for a path on the drive, so that nothing reaches the empty folder by a
// host path either.
Resolution NotReadyVolume::Resolve(std::string_view, std::string& host) {
    host.clear();
    return Resolution::NotAFolder;
}

int NotReadyVolume::List(std::string_view, std::vector<VolumeEntry>& entries) {
    entries.clear();
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::Stat(std::string_view, VolumeEntry&) {
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::SetAttr(std::string_view, WORD) {
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::Open(std::string_view, OpenAccess, int& fd) {
    // No descriptor was opened, and -1 cannot be mistaken for one, as 0 could.
    fd = -1;
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::Create(std::string_view, int& fd) {
    fd = -1;
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::CreateTemp(std::string_view, std::string& tempPath, int& fd) {
    tempPath.clear();
    fd = -1;
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::Replace(std::string_view, std::string_view) {
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::Rename(std::string_view, std::string_view) {
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::Erase(std::string_view) {
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::MakeDir(std::string_view) {
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::RemoveDir(std::string_view) {
    return DOS_PATH_NOT_FOUND;
}

int NotReadyVolume::SetMtime(std::string_view, std::time_t) {
    return DOS_PATH_NOT_FOUND;
}

// A negative count, which differs from the 0 of a full disk.
std::int64_t NotReadyVolume::FreeBytes() {
    return -1;
}

int NotReadyVolume::LinkOver(std::string_view, std::string_view) {
    return DOS_PATH_NOT_FOUND;
}

// Succeeds, unlike the calls that name a path, since there is no pending data that could fail to
// reach a disk.
int NotReadyVolume::Flush() {
    return 0;
}

EntryKind NotReadyVolume::KindOf(std::string_view, std::int64_t& size) {
    size = 0;
    return EntryKind::None;
}

int NotReadyVolume::FolderIdOf(std::string_view, FolderId&) {
    return DOS_PATH_NOT_FOUND;
}

// The one call that answers with the drive's own state instead of a missing path.
int NotReadyVolume::ListLeftOut(std::string_view, std::vector<LeftOutEntry>& entries) {
    entries.clear();
    return DOS_DRIVE_NOT_READY;
}
