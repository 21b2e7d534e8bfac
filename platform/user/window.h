// Window functions: texts, showing, placing, enabling, finding and destroying windows.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};

enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));

// System menu commands and menu flags.
enum : UINT {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
};

struct MenuObject;
using HMENU = MenuObject*;

BOOL SetWindowText(HWND window, std::string_view text);
// Copies at most size-1 characters of the caption or text; returns how many.
int GetWindowText(HWND window, std::string& text, int size);
int GetWindowTextLength(HWND window);

// Returns TRUE when the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsIconic(HWND window);
BOOL IsWindowVisible(HWND window);
// Only the z-order part is modelled: HWND_TOPMOST / HWND_NOTOPMOST; the host places windows.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND SetFocus(HWND control);
HWND GetFocus();
HWND GetParent(HWND window);

// Destroys a window (a dialog with all its items): WM_DESTROY, then it is gone.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// Returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// A top-level window by class name and/or caption (null matches any; both compared ignoring
// case); windows of this process first, then, through the backend, of other processes.
HWND FindWindow(const char* className, const char* caption);

// The system menu of a window and the removal of its commands (Maximize, Size).
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
