// The program's texts on widgets.
#pragma once

#include <string_view>
#include <wx/string.h>

// UTF-8, or, for bytes that are not (a name from an old disk), each byte as its Latin-1
// character, so that no message naming such a file goes blank.
wxString ProgramText(std::string_view text);
