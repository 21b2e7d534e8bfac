#include "settings/writable_file.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"

#include <string>

bool CanWriteFile(std::string_view path) {
    DosHandle handle = kNoHandle;
    const int opened = DosOpen(path, OpenAccess::Write, handle);
    if (opened == DOS_OK)
        DosClose(handle);
    bool writable = opened == DOS_OK || opened == DOS_FILE_NOT_FOUND;
    std::string probe;
    if (writable && CreateTempBeside(path, probe, handle) == DOS_OK) {
        DosClose(handle);
        DosErase(probe);
    } else {
        writable = false;
    }
    SetDosError(DOS_OK);
    return writable;
}
