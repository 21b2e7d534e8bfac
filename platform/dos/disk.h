// DiskFree: free bytes of a drive.
#pragma once

#include <cstdint>

// drive: 0 = current, 1 = A, 2 = B, ...; -1 for an unmapped drive or a missing root.
std::int64_t DiskFree(int drive);
