// GetVersion and SetErrorMode.
#include "platform/user/version.h"

namespace {
// Holds the reported version and the error mode as process-wide values; passing 0 to
// SetReportedVersion restores the Windows 3.10 value.
constexpr WORD kWindows310 = 0x0A03;
WORD reportedVersion = kWindows310;
UINT errorMode = 0;
} // namespace

DWORD GetVersion() {
    return reportedVersion;
}

void SetReportedVersion(WORD lowWord) {
    reportedVersion = lowWord != 0 ? lowWord : kWindows310;
}

UINT SetErrorMode(UINT mode) {
    const UINT previous = errorMode;
    errorMode = mode;
    return previous;
}
