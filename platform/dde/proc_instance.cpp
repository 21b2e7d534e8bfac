/*
 * Answers GetWinFlags with one constant: 0x0001 | 0x0004 | 0x0020 is 0x0025.
 */
#include "platform/dde/proc_instance.h"

DWORD GetWinFlags() {
    return WF_PMODE | WF_CPU386 | WF_ENHANCED;
}
