// The program's icons, drawn rather than loaded, so that they scale with the dialog font.
#pragma once

#include <string_view>
#include <wx/bitmap.h>

// The icon resource of that name ("DIRSYNQR" or "DIRSYNQR_BWCC") at size pixels; an unknown
// name gives the plain icon.
wxBitmap ProgramIcon(std::string_view name, int size);
