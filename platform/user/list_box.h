// List and combo box messages and SendDlgItemMessage.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

enum : UINT {
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETCURSEL = 0x0186,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_SELECTSTRING = 0x018C,
    LB_FINDSTRING = 0x018F,
    LB_FINDSTRINGEXACT = 0x01A2,

    CB_LIMITTEXT = 0x0141,
    CB_ADDSTRING = 0x0143,
    CB_DELETESTRING = 0x0144,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148,
    CB_GETLBTEXTLEN = 0x0149,
    CB_INSERTSTRING = 0x014A,
    CB_RESETCONTENT = 0x014B,
    CB_FINDSTRING = 0x014C,
    CB_SELECTSTRING = 0x014D,
    CB_SETCURSEL = 0x014E,
    CB_FINDSTRINGEXACT = 0x0158,
};

enum : int { LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2, CB_OKAY = 0, CB_ERR = -1 };

// The messages as Windows has them: texts travel as const char* (ADDSTRING, INSERTSTRING,
// FINDSTRING, SELECTSTRING: prefix match ignoring case, searching after index wParam, -1 for
// the whole list) or into a char buffer (GETTEXT, GETLBTEXT: it must hold GETTEXTLEN + 1).
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The same with the text as a string: an input for the messages that take one, the output
// of GETTEXT and GETLBTEXT. Preferred, as it cannot overrun a buffer.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, std::string_view text);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, std::string& text);
