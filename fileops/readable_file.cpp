#include "fileops/readable_file.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"

bool CanOpenForReading(std::string_view path) {
    DosHandle handle = kNoHandle;
    bool ok = DosOpen(path, OpenAccess::Read, handle) == DOS_OK;
    if (ok)
        ok = DosClose(handle) == DOS_OK;
    SetDosError(DOS_OK);
    return ok;
}
