#include "settings/directory_search.h"

#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"

std::string SearchInDirectory(std::string_view dir, std::string_view name) {
    const char previousDrive = CurrentDrive();
    std::string previous;
    const bool hadCurrent = GetDir(0, previous) == DOS_OK;
    std::string found;
    if (ChDir(dir) == DOS_OK)
        found = FileSearch(name, dir);
    // The current drive goes back even where its directory could not be read.
    if (hadCurrent) {
        ChDir(previous);
    } else {
        ChDir(std::string(1, previousDrive) + ":");
    }
    SetDosError(DOS_OK);
    return found;
}
