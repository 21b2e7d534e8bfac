// BWCC.DLL: the module of the styled look. The program loads it at run time and finds its
// entry points by name; nothing links against it.
#pragma once

#include "platform/types.h"

class wxDC;
class wxRect;

// Forms of a BorShade panel (its template style).
enum : DWORD {
    BSS_GROUP = 1,  // a recessed, chiselled panel (the default, also for 0)
    BSS_HDIP = 2,   // a horizontal dividing groove
    BSS_VDIP = 3,   // a vertical dividing groove
    BSS_HBUMP = 4,  // a horizontal raised ridge
    BSS_VBUMP = 5,  // a vertical raised ridge
    BSS_RGROUP = 6, // a raised panel
};

// How the module draws the styled look; the graphical backend asks for it by name
// ("BWCCGETLOOK") and draws the Bor* classes with it. Colours are 0xRRGGBB.
struct BwccLook {
    int version;      // kBwccLookVersion
    DWORD faceColour; // the grey of dialogs and panels
    DWORD textColour;
    bool boldText; // texts and buttons in a bold face
    void (*PaintShade)(wxDC& dc, const wxRect& area, DWORD form);
    // A button's glyph by its id (OK, Cancel, Yes, No, Help ...); false when it has none.
    bool (*PaintGlyph)(wxDC& dc, const wxRect& area, int buttonId);
    // The icon of a message box's MB_ICON style, drawn into area; false for none.
    bool (*PaintIcon)(wxDC& dc, const wxRect& area, UINT iconStyle);
};

inline constexpr int kBwccLookVersion = 1;

// The exported entry points, with C names as the program looks them up.
extern "C" {
// BWCCMessageBox: MessageBox's arguments and results, drawn in the styled look.
int BWCCMESSAGEBOX(HWND owner, const char* text, const char* caption, UINT style);
// BWCCDefDlgProc: the default procedure of the styled dialog classes; FALSE when it leaves
// the message to the system's default handling.
LRESULT BWCCDEFDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
const BwccLook* BWCCGETLOOK();
}

using BwccGetLookProc = const BwccLook* (*)();
