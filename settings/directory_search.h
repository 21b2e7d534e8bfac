// The file search the settings and option-file loaders use to find a file in one directory.
#pragma once

#include <string>
#include <string_view>

// The full DOS path of name in dir, or empty. dir is made the current directory for the
// search, so the search's look at the current directory finds nothing elsewhere; afterwards
// the current drive and the searched drive's directory are as they were. A dir that cannot be
// entered holds nothing.
std::string SearchInDirectory(std::string_view dir, std::string_view name);
