// DialogBox / CreateDialog / EndDialog: dialogs made from registered templates.
#pragma once

#include "platform/types.h"
#include "platform/user/window_object.h"

#include <string_view>

// Modal: makes the dialog, sends WM_INITDIALOG (lParam = initParam) and runs it until
// EndDialog; returns EndDialog's result, or -1 when the template is missing or no backend
// can show it.
int DialogBox(HWND owner, std::string_view templateName, DialogProc proc, LPARAM initParam = 0);
// Modeless: makes the dialog and sends WM_INITDIALOG; it is shown at once when its template
// has WS_VISIBLE. Returns null when the template is missing. DestroyWindow ends it.
[[nodiscard]] HWND CreateDialog(HWND owner, std::string_view templateName, DialogProc proc,
                                LPARAM initParam = 0);
// Ends a modal dialog with result once its procedure returns; FALSE for a window that is
// not a modal dialog.
BOOL EndDialog(HWND dialog, int result);
