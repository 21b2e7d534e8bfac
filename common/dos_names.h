// The DOS view's rules for names that every layer of the synchroniser shares: a folder and a
// name joined into a path, and the one directory entry a path names. Names compare by
// platform/ascii_case.h.
#pragma once

#include "platform/ascii_case.h"
#include "platform/dos/find.h"
#include "platform/types.h"

#include <string>
#include <string_view>

// dir, a "\" when dir is longer than a root such as "a:\", and name.
std::string DirPlusName(std::string_view dir, std::string_view name);

// The directory entry of the file at path itself, searched with attr. "?" and "*" are
// wildcards to the directory search yet may stand in a host name, so the entries that the
// name matches only as a pattern are passed over. False when the file has no entry.
bool FindFileEntry(std::string_view path, WORD attr, SearchRec& rec);
