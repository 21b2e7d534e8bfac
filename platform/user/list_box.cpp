// SendDlgItemMessage: item messages addressed by dialog and id.
#include "platform/user/list_box.h"

#include "platform/user/window_internal.h"

using namespace user_detail;

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    // A missing item answers LB_ERR, which has the same value as CB_ERR, so one result serves both
    // kinds of box.
    WindowObject* item = LiveItem(dialog, id);
    return item != nullptr ? ItemMessage(item, message, wParam, lParam, nullptr)
                           : static_cast<LRESULT>(LB_ERR);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam,
                           std::string_view text) {
    // The string overload needs something it can write to. Passing text on as a string_view would
    // call this function again without end. Whatever LB_GETTEXT writes goes into the copy and is
    // lost.
    std::string copy(text);
    return SendDlgItemMessage(dialog, id, message, wParam, copy);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, std::string& text) {
    WindowObject* item = LiveItem(dialog, id);
    return item != nullptr ? ItemMessage(item, message, wParam, 0, &text)
                           : static_cast<LRESULT>(LB_ERR);
}
