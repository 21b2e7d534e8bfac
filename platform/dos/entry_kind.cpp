/*
 * Both lookups split the DOS path into a volume and a path inside it, then let that volume answer.
 */
#include "platform/dos/entry_kind.h"

#include "platform/dos/dos_path.h"
#include "platform/dos/volume.h"

EntryKind DosEntryKind(std::string_view dosPath, std::int64_t* size) {
    auto location = LocateDosPath(dosPath);
    // On this return *size stays unwritten, so callers should initialise it.
    if (!location)
        return EntryKind::None;
    std::int64_t bytes = 0;
    const EntryKind kind = location->Owner->KindOf(location->Inside(), bytes);
    if (size)
        *size = bytes;
    return kind;
}

std::optional<FolderId> DosFolderId(std::string_view dosPath) {
    auto location = LocateDosPath(dosPath);
    FolderId id;
    // Nonzero means failure; id is then dropped.
    if (!location || location->Owner->FolderIdOf(location->Inside(), id) != 0)
        return std::nullopt;
    return id;
}
