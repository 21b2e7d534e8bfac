// Dialog items: GetDlgItem, item texts and numbers, check boxes and radio buttons.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

// Edit field messages (also accepted by SendMessage / SendDlgItemMessage).
enum : UINT {
    EM_SETSEL = 0x00B1,    // wParam = start, lParam = end (-1: to the end)
    EM_LIMITTEXT = 0x00C5, // wParam = most characters; 0 = no limit
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
};

enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

HWND GetDlgItem(HWND dialog, int id); // null when the dialog has no such item
int GetDlgCtrlID(HWND control);       // -1 for a window that is not an item

BOOL SetDlgItemText(HWND dialog, int id, std::string_view text);
// Copies at most size-1 characters of the item's text into text; returns how many.
int GetDlgItemText(HWND dialog, int id, std::string& text, int size);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Reads a decimal number (leading blanks and, when isSigned, a minus sign allowed); ok
// receives FALSE when the text is not a number that fits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned);

BOOL CheckDlgButton(HWND dialog, int id, UINT state);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks checkId and clears the other radio buttons with ids from firstId to lastId.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
