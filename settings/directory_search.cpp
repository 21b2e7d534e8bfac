#include "settings/directory_search.h"

#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"

std::string SearchInDirectory(std::string_view dir, std::string_view name) {
    std::string previous;
    const bool hadCurrent = GetDir(0, previous) == DOS_OK;
    std::string found;
    if (ChDir(dir) == DOS_OK)
        found = FileSearch(name, dir);
    if (hadCurrent)
        ChDir(previous);
    SetDosError(DOS_OK);
    return found;
}
