// GetFAttr / SetFAttr: DOS file attributes (INT 21h function 43h) over host files.
#pragma once

#include "platform/types.h"

#include <string_view>

// Read-only is the owner's missing write permission; hidden is a leading "." or the stored
// bit; system and archive are stored bits (extended attribute user.DOSATTRIB). A file's
// default is archive, a folder's nothing. Both return the DOS error code and set DosError.
[[nodiscard]] int GetFAttr(std::string_view path, WORD& attr);
[[nodiscard]] int SetFAttr(std::string_view path, WORD attr);
