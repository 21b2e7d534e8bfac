// Control objects over the dialog item functions.
#include "platform/owl/controls.h"

#include "platform/owl/dialog_window.h"
#include "platform/user/controls.h"
#include "platform/user/list_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

#include <algorithm>

// Joins the dialog's list, through which DialogWindow can reach its controls. The dialog is held
// by reference and must outlive the control.
Control::Control(DialogWindow& dialog, int id) : dialog_(dialog), id_(id) {
    dialog_.controls_.push_back(this);
}

// Leaves the list, so that the dialog keeps no pointer to a control that is gone.
Control::~Control() {
    std::erase(dialog_.controls_, this);
}

// Looked up by id on each call and not stored, so it follows the dialog's current window.
HWND Control::Handle() const {
    return GetDlgItem(dialog_.Handle(), id_);
}

void Control::Enable(bool enable) {
    EnableWindow(Handle(), enable ? TRUE : FALSE);
}

std::string Control::GetText() const {
    std::string text;
    // The size counts a terminating null, hence the extra one: a text of 5 characters asks for 6.
    GetWindowText(Handle(), text, GetWindowTextLength(Handle()) + 1);
    return text;
}

void Control::SetText(std::string_view text) {
    SetWindowText(Handle(), text);
}

// The limit leaves out the terminating null: a textLength of 41 lets the user type 40 characters.
// With 0 no limit is sent.
void EditControl::Attached() {
    if (textLength_ > 0)
        SendMessage(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(textLength_ - 1), 0);
}

void ComboBox::Attached() {
    if (textLength_ > 0)
        SendMessage(Handle(), CB_LIMITTEXT, static_cast<WPARAM>(textLength_ - 1), 0);
}

UINT CheckBox::GetCheck() const {
    return IsDlgButtonChecked(dialog_.Handle(), Id());
}

void CheckBox::SetCheck(UINT state) {
    CheckDlgButton(dialog_.Handle(), Id(), state);
}

namespace {
// List boxes and combo boxes offer the same operations under different message numbers. Each
// ListBox method passes both and lets IsCombo choose, so ComboBox inherits the methods without
// overriding them.
UINT Pick(bool combo, UINT listMessage, UINT comboMessage) {
    return combo ? comboMessage : listMessage;
}
} // namespace

int ListBox::AddString(std::string_view text) {
    return static_cast<int>(SendDlgItemMessage(
        dialog_.Handle(), Id(), Pick(IsCombo(), LB_ADDSTRING, CB_ADDSTRING), 0, text));
}

// The index travels in wParam and the text in lParam, the reverse of this method's own parameter
// order.
int ListBox::InsertString(std::string_view text, int index) {
    return static_cast<int>(SendDlgItemMessage(dialog_.Handle(), Id(),
                                               Pick(IsCombo(), LB_INSERTSTRING, CB_INSERTSTRING),
                                               static_cast<WPARAM>(index), text));
}

int ListBox::DeleteString(int index) {
    return static_cast<int>(SendDlgItemMessage(dialog_.Handle(), Id(),
                                               Pick(IsCombo(), LB_DELETESTRING, CB_DELETESTRING),
                                               static_cast<WPARAM>(index), 0));
}

void ListBox::ClearList() {
    SendDlgItemMessage(dialog_.Handle(), Id(), Pick(IsCombo(), LB_RESETCONTENT, CB_RESETCONTENT), 0,
                       0);
}

int ListBox::GetCount() const {
    return static_cast<int>(SendDlgItemMessage(dialog_.Handle(), Id(),
                                               Pick(IsCombo(), LB_GETCOUNT, CB_GETCOUNT), 0, 0));
}

// The search starts with the item behind after, so the default of -1 begins at the first item.
int ListBox::FindString(std::string_view prefix, int after) const {
    return static_cast<int>(SendDlgItemMessage(dialog_.Handle(), Id(),
                                               Pick(IsCombo(), LB_FINDSTRING, CB_FINDSTRING),
                                               static_cast<WPARAM>(after), prefix));
}

int ListBox::FindExactString(std::string_view text, int after) const {
    return static_cast<int>(SendDlgItemMessage(
        dialog_.Handle(), Id(), Pick(IsCombo(), LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT),
        static_cast<WPARAM>(after), text));
}

int ListBox::GetSelIndex() const {
    return static_cast<int>(SendDlgItemMessage(dialog_.Handle(), Id(),
                                               Pick(IsCombo(), LB_GETCURSEL, CB_GETCURSEL), 0, 0));
}

// An index of -1 takes the selection away.
int ListBox::SetSelIndex(int index) {
    return static_cast<int>(SendDlgItemMessage(dialog_.Handle(), Id(),
                                               Pick(IsCombo(), LB_SETCURSEL, CB_SETCURSEL),
                                               static_cast<WPARAM>(index), 0));
}

// text is passed as the buffer to be filled, and an item that cannot be fetched leaves it empty.
std::string ListBox::GetString(int index) const {
    std::string text;
    SendDlgItemMessage(dialog_.Handle(), Id(), Pick(IsCombo(), LB_GETTEXT, CB_GETLBTEXT),
                       static_cast<WPARAM>(index), text);
    return text;
}

// With nothing selected the index is negative, and the answer is an empty string without asking
// for an item.
std::string ListBox::GetSelString() const {
    const int index = GetSelIndex();
    return index >= 0 ? GetString(index) : std::string();
}
