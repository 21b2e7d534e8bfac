/*
 * Joins folder and name, and finds a path's own directory entry by stepping through a wildcard
 * search until the names agree.
 */
#include "common/dos_names.h"

#include "platform/dos/dos_error.h"

std::string DirPlusName(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (dir.size() > 3)
        path += '\\';
    path += name;
    return path;
}

bool FindFileEntry(std::string_view path, WORD attr, SearchRec& rec) {
    const std::size_t separator = path.find_last_of("\\:");
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    FindFirst(path, attr, rec);
    // DosError reflects the latest search step, so anything but DOS_OK ends the loop.
    while (DosError() == DOS_OK) {
        if (EqualsIgnoringCase(rec.Name, name))
            return true;
        FindNext(rec);
    }
    return false;
}
