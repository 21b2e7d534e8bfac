/*
 * Passes a DOS folder to its volume, which gathers the left-out entries.
 */
#include "platform/dos/left_out.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"

int FindLeftOut(std::string_view dosFolder, std::vector<LeftOutEntry>& entries) {
    // Emptied first, so a failed call leaves no earlier entries behind.
    entries.clear();
    const int err = WithVolume(dosFolder, [&](Volume& volume, std::string_view inside) {
        return volume.ListLeftOut(inside, entries);
    });
    SetDosError(err);
    return err;
}
