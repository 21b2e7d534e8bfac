// The open of a file together with what the open found of it, so that a copy looks at its
// source once, at the open, and at an existing target once for reading and writing alike.
#pragma once

#include "platform/dos/file_io.h"
#include "platform/dos/staged_write.h"
#include "platform/types.h"

#include <string_view>

struct stat;

// What an open found of the file it opened, at the moment it opened it.
struct OpenedFile {
    WORD Attr = 0;             // as GetFAttr gives it
    FileState State;           // as GetFileState gives it
    unsigned AccessRights = 0; // the host's permission bits
};

// As DosOpen, with what the open found in found.
[[nodiscard]] int DosOpenLooking(std::string_view path, OpenAccess access, DosHandle& handle,
                                 OpenedFile& found);

// Whether the file opens so, with what the open found in found; the file is closed again at
// once. 0 or the DOS error code, as DosOpen gives it.
[[nodiscard]] int DosProbeOpen(std::string_view path, OpenAccess access, OpenedFile& found);

// As CopyAccessRights, from the source's permission bits as its open found them.
[[nodiscard]] int GiveAccessRights(unsigned sourceRights, DosHandle target);

// The state GetFileState gives, from the host's state of the file.
FileState FileStateOf(const struct stat& st);
