// GetWinFlags / MakeProcInstance / FreeProcInstance: the KERNEL calls around a DDE callback.
#pragma once

#include "platform/types.h"

enum : DWORD {
    WF_PMODE = 0x0001,
    WF_CPU386 = 0x0004,
    WF_ENHANCED = 0x0020,
};

// Always protected mode in 386 enhanced mode here.
DWORD GetWinFlags();

// Without segments a procedure instance is the procedure itself; FreeProcInstance has nothing
// to give back.
template <typename Proc> Proc MakeProcInstance(Proc proc, UINT instance) {
    (void)instance;
    return proc;
}
template <typename Proc> void FreeProcInstance(Proc proc) {
    (void)proc;
}
