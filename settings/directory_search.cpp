#include "settings/directory_search.h"

#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"

#include <cctype>

std::string SearchInDirectory(std::string_view dir, std::string_view name) {
    // Entering dir changes the current drive and that drive's own directory; both go back,
    // or the next "current directory" a caller falls back to would be the searched folder.
    const char previousDrive = CurrentDrive();
    const char searchedDrive =
        dir.size() >= 2 && dir[1] == ':' ? AsciiLower(dir[0]) : previousDrive;
    const std::string searchedDriveDir =
        std::string(1, searchedDrive) + ":" + CurrentDirOfDrive(searchedDrive);
    std::string found;
    if (ChDir(dir) == DOS_OK) {
        found = FileSearch(name, dir);
        // The directory was current a moment ago.
        (void)ChDir(searchedDriveDir);
    }
    // A current drive that is not mapped cannot be made current again; the searched drive
    // then stays current, at the directory it had.
    (void)ChDir(std::string(1, previousDrive) + ":");
    SetDosError(DOS_OK);
    return found;
}
