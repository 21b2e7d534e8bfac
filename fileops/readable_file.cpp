/*
 * Tries a read-only open and keeps only its success, dropping what it found.
 */
#include "fileops/readable_file.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/opened_file.h"

bool CanOpenForReading(std::string_view path) {
    OpenedFile found;
    const bool ok = DosProbeOpen(path, OpenAccess::Read, found) == DOS_OK;
    SetDosError(DOS_OK);
    return ok;
}
