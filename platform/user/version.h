// GetVersion / SetErrorMode.
#pragma once

#include "platform/types.h"

// Windows 3.10 in the low word: major version in the low byte, minor in the high one (0x0A03).
DWORD GetVersion();
// Tests of the Windows 95 side report 3.95; 0 restores the default.
void SetReportedVersion(WORD lowWord);

enum : UINT { SEM_FAILCRITICALERRORS = 0x0001, SEM_NOOPENFILEERRORBOX = 0x8000 };
// Records the error mode and returns the previous one. Host calls never prompt the user,
// so the mode changes nothing else.
UINT SetErrorMode(UINT mode);
