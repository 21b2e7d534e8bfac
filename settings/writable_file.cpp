#include "settings/writable_file.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"

#include <string>

bool CanWriteFile(std::string_view path) {
    DosHandle handle = kNoHandle;
    const int opened = DosOpen(path, OpenAccess::Write, handle);
    if (opened == DOS_OK)
        // The probe only opened the file.
        (void)DosClose(handle);
    bool writable = opened == DOS_OK || opened == DOS_FILE_NOT_FOUND;
    std::string probe;
    if (writable && CreateTempBeside(path, probe, handle) == DOS_OK) {
        // The probe is erased at once; only its creation mattered.
        (void)DosClose(handle);
        (void)DosErase(probe);
    } else {
        writable = false;
    }
    SetDosError(DOS_OK);
    return writable;
}
