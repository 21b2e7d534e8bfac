// The long-name view of a volume, which the 32-bit file functions use. A volume whose names
// have short aliases (the simulated Windows 95 volume of the tests) implements it; on any
// other volume every name is its own short name.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

class Volume;

struct LongVolumeEntry {
    std::string LongName;
    std::string ShortName; // the alias; empty when the long name is itself a short name
    WORD Attr = 0;
    std::time_t Mtime = 0;
    std::int64_t Size = 0;
    // The name the 16-bit directory search shows.
    const std::string& DosName() const { return ShortName.empty() ? LongName : ShortName; }
};

class LongNameVolume {
public:
    virtual ~LongNameVolume() = default;
    // The visible entries of a folder (volume path, long or short components) in byte order
    // of their long names; 0 or the DOS error code.
    virtual int ListLong(std::string_view folder, std::vector<LongVolumeEntry>& entries) = 0;
};

// ListLong of a volume with aliases; the plain listing of any other volume.
int ListLongEntries(Volume& volume, std::string_view folder, std::vector<LongVolumeEntry>& entries);
