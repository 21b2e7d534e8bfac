// Whether a settings or option file can be written before its first key is.
#pragma once

#include <string_view>

// True when the file at the DOS path can be written now: its folder exists and takes a new
// file (every write of a profile file puts a new file beside the old), and a file already
// there is not read-only. Nothing is left behind by the look.
bool CanWriteFile(std::string_view path);
