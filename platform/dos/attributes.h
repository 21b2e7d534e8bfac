// GetFAttr / SetFAttr: DOS file attributes (INT 21h function 43h) over host files.
#pragma once

#include "platform/dos/file_io.h"
#include "platform/types.h"

#include <string_view>

// Read-only is the owner's missing write permission; hidden is a leading "." or the stored
// bit; system and archive are stored bits (extended attribute user.DOSATTRIB). A file's
// default is archive, a folder's nothing. Both return the DOS error code and set DosError.
[[nodiscard]] int GetFAttr(std::string_view path, WORD& attr);
[[nodiscard]] int SetFAttr(std::string_view path, WORD attr);

// Whether a file open as handle already holds what SetFAttr with archive alone would leave: the
// owner may write it, it stores no bits, and it lies on a local disk that keeps them in the
// file's extended attribute. False whenever that cannot be told.
bool HoldsArchiveOnly(DosHandle handle);
