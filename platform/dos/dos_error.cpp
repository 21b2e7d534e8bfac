#include "platform/dos/dos_error.h"

#include <cerrno>

namespace {
// The layer's process state, as DOS keeps it per process.
int lastDosError = 0;
} // namespace

int DosError() {
    return lastDosError;
}

void SetDosError(int code) {
    lastDosError = code;
}

int DosErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return DOS_OK;
    case ENOENT:
        return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOS_TOO_MANY_OPEN_FILES;
    case EBADF:
        return DOS_INVALID_HANDLE;
    case ENOMEM:
        return DOS_INSUFFICIENT_MEMORY;
    case ENODEV:
    case ENXIO:
        return DOS_INVALID_DRIVE;
    case EXDEV:
        return DOS_NOT_SAME_DEVICE;
    case EROFS:
        return DOS_WRITE_PROTECTED;
    case ENOMEDIUM:
    case ENOTCONN:
    case ESTALE:
        return DOS_DRIVE_NOT_READY;
    case EIO:
        return DOS_WRITE_FAULT;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DOS_DISK_FULL;
    // DOS answers "access denied" for an existing name, a non-empty folder and a folder where
    // a file was meant, and so does everything else the host refuses.
    default:
        return DOS_ACCESS_DENIED;
    }
}
