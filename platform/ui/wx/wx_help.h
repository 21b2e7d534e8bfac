// WinHelp over wxHtmlHelpController: the program's help book (a zip of HTML pages with their
// project, contents and index) in the toolkit's help viewer.
#pragma once

#include "platform/types.h"

#include <string_view>

class wxWindow;

// HELP_INDEX opens the contents, HELP_CONTEXT the topic the book maps to data, HELP_QUIT
// closes the viewer. A book that cannot be found is reported in a message box owned by
// parent; the result is then FALSE.
BOOL WxWinHelp(wxWindow* parent, std::string_view helpFile, UINT command, DWORD data);
// Closes the viewer and forgets the book; for the end of the backend.
void WxHelpShutdown();
