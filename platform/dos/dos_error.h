// DosError: the code the last DOS file service left, as the WinDos unit keeps it.
#pragma once

// The DOS error codes the layer reports.
enum : int {
    DOS_OK = 0,
    DOS_INVALID_FUNCTION = 1, // a service the volume does not offer
    DOS_FILE_NOT_FOUND = 2,
    DOS_PATH_NOT_FOUND = 3,
    DOS_TOO_MANY_OPEN_FILES = 4,
    DOS_ACCESS_DENIED = 5,
    DOS_INVALID_HANDLE = 6,
    DOS_INSUFFICIENT_MEMORY = 8,
    DOS_INVALID_DRIVE = 15,
    DOS_NOT_SAME_DEVICE = 17,
    DOS_NO_MORE_FILES = 18,
    DOS_WRITE_PROTECTED = 19,
    DOS_DRIVE_NOT_READY = 21,
    DOS_WRITE_FAULT = 29,
    DOS_READ_FAULT = 30,
    DOS_DISK_FULL = 39, // reported by writes that could not write every byte
    DOS_FILE_EXISTS = 80,
};

// The code of the last DOS service call of this process (0 after a success).
int DosError();
void SetDosError(int code);

// Turns an errno value into the DOS code that stands for it; the one place that does.
int DosErrorFromErrno(int err);
