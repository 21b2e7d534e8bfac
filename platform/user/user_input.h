// What the user does to a window, reported by a backend. Each function changes the model as
// the user's action would and sends the dialog procedure the messages Windows would send.
// All are safe to call on a window that has been destroyed in the meantime (they do nothing).
#pragma once

#include "platform/types.h"

#include <string>

// Typing into an edit field or a drop-down combo box's edit: EN_CHANGE / CBN_EDITCHANGE.
void UserTyped(HWND control, const std::string& text);
// Clicking a check box or radio button into a state: BN_CLICKED. Radio buttons clear the
// other radio buttons of their group.
void UserChecked(HWND control, UINT state);
// Selecting an item (-1 for none): LBN_SELCHANGE when the list notifies; CBN_SELCHANGE always.
void UserSelected(HWND control, int index);
// Double-clicking an item: selects it, then LBN_DBLCLK / CBN_DBLCLK.
void UserDoubleClicked(HWND control, int index);
// Clicking a push button (auto check boxes toggle first): BN_CLICKED. A disabled control
// ignores every action.
void UserPressed(HWND control);
// A key pressed in a dialog: VK_ESCAPE gives IDCANCEL, VK_RETURN the default push button
// (IDOK when there is none), VK_F1 the Help button 998 when there is one.
void UserKey(HWND dialog, UINT virtualKey);
// The window's close box: WM_CLOSE, which unhandled becomes IDCANCEL.
void UserClosed(HWND dialog);
// The window was minimised or restored, or became the active window.
void UserIconised(HWND dialog, bool iconic);
void UserActivated(HWND dialog);
