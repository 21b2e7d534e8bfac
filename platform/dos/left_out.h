// What a folder holds that the DOS view leaves out, and why (not a DOS service: a Synq names
// what it cannot take part in).
#pragma once

#include "platform/dos/volume.h"

#include <string_view>
#include <vector>

// The entries of the DOS folder dosFolder that no search reports, in byte order. Sets DosError.
[[nodiscard]] int FindLeftOut(std::string_view dosFolder, std::vector<LeftOutEntry>& entries);
