#include "platform/dos/resolution_hold.h"

#include "platform/dos/listing_cache.h"

#include <cstdint>

namespace {

// Process state of the layer, as its other kept state.
struct Holds {
    int depth = 0;
    std::uint64_t serial = 0; // of the outermost hold, never 0 while one lives
    std::uint64_t read[2] = {0, 0};
};

Holds& Current() {
    static Holds holds;
    return holds;
}

} // namespace

ResolutionHold::ResolutionHold() {
    if (Current().depth++ == 0)
        ++Current().serial;
}

ResolutionHold::~ResolutionHold() {
    if (Current().depth == 1)
        TakeHeldFolderStates();
    --Current().depth;
}

bool ReadInThisHold(ChangeReports reports) {
    Holds& holds = Current();
    std::uint64_t& read = holds.read[static_cast<int>(reports)];
    if (holds.depth > 0 && read == holds.serial)
        return true;
    read = holds.depth > 0 ? holds.serial : 0;
    return false;
}

std::uint64_t CurrentHoldMark() {
    return Current().depth > 0 ? Current().serial : 0;
}
