// Dialog item texts, numbers and check states on the window model.
#include "platform/user/controls.h"

#include "platform/user/messages.h"
#include "platform/user/window_internal.h"

#include <cctype>
#include <charconv>
#include <climits>

using namespace user_detail;

HWND GetDlgItem(HWND dialog, int id) {
    return LiveItem(dialog, id);
}

int GetDlgCtrlID(HWND control) {
    WindowObject* window = Live(control);
    return window != nullptr && window->role == WindowRole::Control ? window->id : -1;
}

BOOL SetDlgItemText(HWND dialog, int id, std::string_view text) {
    WindowObject* item = LiveItem(dialog, id);
    if (item == nullptr)
        return FALSE;
    SetItemText(item, text);
    return TRUE;
}

int GetDlgItemText(HWND dialog, int id, std::string& text, int size) {
    WindowObject* item = LiveItem(dialog, id);
    if (item == nullptr) {
        text.clear();
        return 0;
    }
    return CopyOut(item->text, text, size);
}

// A missing item gives length 0, so the buffer still ends up as an empty string. Otherwise the
// string overload stops at size - 1 characters, which leaves room for the terminator: "hello" with
// size 4 gives "hel" and the null at index 3.
int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    std::string text;
    const int length = GetDlgItemText(dialog, id, text, size);
    text.copy(buffer, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when isSigned, else "4294967295".
    const std::string text =
        isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned) {
    // Set first so that each early return below reports failure; the returned 0 alone could also
    // be a real number.
    if (ok != nullptr)
        *ok = FALSE;
    std::string text;
    if (LiveItem(dialog, id) == nullptr)
        return 0;
    GetDlgItemText(dialog, id, text, INT_MAX);
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign itself, so the unsigned case has to refuse it here.
    if (first == last || (!isSigned && *first == '-'))
        return 0;
    // Wider than 32 bits so that the range check can still see a value such as 3000000000, which
    // passes as unsigned and fails as signed.
    long long value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Characters left over, as in "12x" or "12 ", make the whole text invalid.
    if (error != std::errc() || end != last)
        return 0;
    if (isSigned ? (value < INT_MIN || value > INT_MAX)
                 : value > static_cast<long long>(UINT_MAX)) {
        return 0;
    }
    if (ok != nullptr)
        *ok = TRUE;
    // A signed -5 comes back as 4294967291, which the caller casts to int.
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT state) {
    WindowObject* item = LiveItem(dialog, id);
    if (item == nullptr || !item->IsButton())
        return FALSE;
    SetItemCheck(item, state);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    WindowObject* item = LiveItem(dialog, id);
    return item != nullptr && item->IsButton() ? item->check : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    WindowObject* window = Live(dialog);
    if (window == nullptr)
        return FALSE;
    // A checkId outside the range leaves all the buttons in it cleared.
    for (const auto& control : window->controls) {
        if (control->id >= firstId && control->id <= lastId && control->IsButton()) {
            SetItemCheck(control.get(), control->id == checkId ? 1 : 0);
        }
    }
    return TRUE;
}
