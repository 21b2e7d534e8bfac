// The user's actions, reported by a backend, turned into model changes and messages.
#include "platform/user/user_input.h"

#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/window_internal.h"

using namespace user_detail;

namespace {

// The item when it is alive and may take the user's action.
WindowObject* Actionable(HWND control) {
    WindowObject* item = Live(control);
    if (item == nullptr || item->role != WindowRole::Control)
        return nullptr;
    // A disabled dialog blocks its controls too, even those that are enabled themselves.
    if (!item->enabled || !item->parent->enabled)
        return nullptr;
    return item;
}

bool IsRadio(const WindowObject& item) {
    return item.kind == ControlKind::RadioButton || item.kind == ControlKind::AutoRadioButton;
}

// Clears the other radio buttons of item's group: from the item marked CF_GROUP before it
// up to the next one so marked.
void ClearGroup(WindowObject* item) {
    auto& controls = item->parent->controls;
    std::size_t at = 0;
    // The search has no end test: item must be among its parent's controls.
    while (controls[at].get() != item)
        ++at;
    std::size_t first = at;
    while (first > 0 && (controls[first]->flags & CF_GROUP) == 0)
        --first;
    for (std::size_t i = first; i < controls.size(); ++i) {
        // The mark on the first item opens the group and must not end it. With CF_GROUP on
        // controls 1 and 4 and item at 2, the loop covers 1 to 3 and clears the radio buttons at 1
        // and 3.
        if (i > first && (controls[i]->flags & CF_GROUP) != 0)
            break;
        if (controls[i].get() != item && IsRadio(*controls[i]))
            SetItemCheck(controls[i].get(), 0);
    }
}

// A combo box reports each choice; a plain list box does so only when it carries CF_NOTIFY.
bool ListNotifies(const WindowObject& item) {
    return item.IsCombo() || (item.flags & CF_NOTIFY) != 0;
}

void SendNotice(WindowObject* item, WORD code) {
    SendCommand(item->parent, item->id, code);
}

} // namespace

void UserTyped(HWND control, const std::string& text) {
    WindowObject* item = Actionable(control);
    if (item == nullptr || (item->flags & CF_READONLY) != 0)
        return;
    WindowHold hold(item);
    std::string typed = text;
    // A limit of 0 or less means none. With a limit of 5, "backup" is stored as "backu".
    if (item->limit > 0 && static_cast<int>(typed.size()) > item->limit) {
        typed.resize(static_cast<std::size_t>(item->limit));
    }
    // Compared after the cut, so typing beyond the limit into a full field sends no notice.
    if (item->text == typed)
        return;
    SetItemText(item, typed);
    // The text is stored before the notice goes out, so a handler that reads the item sees what
    // was typed.
    if (item->kind == ControlKind::Edit)
        SendNotice(item, EN_CHANGE);
    if (item->kind == ControlKind::ComboDropDown)
        SendNotice(item, CBN_EDITCHANGE);
}

void UserChecked(HWND control, UINT state) {
    WindowObject* item = Actionable(control);
    if (item == nullptr || !item->IsButton())
        return;
    WindowHold hold(item);
    SetItemCheck(item, state);
    // Tests the stored state and not the argument, since SetItemCheck may have altered it. Unlike
    // UserPressed, this clears the group for plain radio buttons as well.
    if (IsRadio(*item) && item->check == 1)
        ClearGroup(item);
    SendNotice(item, BN_CLICKED);
}

void UserSelected(HWND control, int index) {
    WindowObject* item = Actionable(control);
    if (item == nullptr || !item->IsList())
        return;
    WindowHold hold(item);
    SetItemSelection(item, index);
    // LBN_SELCHANGE and CBN_SELCHANGE are both 1, so one code serves lists and combo boxes. It is
    // sent even when the same index is chosen again.
    if (ListNotifies(*item))
        SendNotice(item, LBN_SELCHANGE);
}

void UserDoubleClicked(HWND control, int index) {
    WindowObject* item = Actionable(control);
    if (item == nullptr || !item->IsList())
        return;
    // UserSelected takes a hold of its own; this one also covers the time between the two notices.
    WindowHold hold(item);
    UserSelected(control, index);
    // The handler of the first notice may have destroyed the control, so it is looked up again
    // before the second is sent.
    if (Live(control) != nullptr && ListNotifies(*item))
        SendNotice(item, LBN_DBLCLK);
}

void UserPressed(HWND control) {
    WindowObject* item = Actionable(control);
    if (item == nullptr || !item->IsButton())
        return;
    WindowHold hold(item);
    switch (item->kind) {
    case ControlKind::AutoCheckBox:
        // Any state other than 0 goes back to 0.
        SetItemCheck(item, item->check == 0 ? 1 : 0);
        break;
    case ControlKind::AutoThreeState:
        // Runs through 0, 1, 2 and back to 0.
        SetItemCheck(item, (item->check + 1) % 3);
        break;
    case ControlKind::AutoRadioButton:
        SetItemCheck(item, 1);
        ClearGroup(item);
        break;
    // The other kinds keep their state when pressed; the program learns of the press from the
    // notice and may set the check itself.
    default:
        break;
    }
    SendNotice(item, BN_CLICKED);
}

void UserKey(HWND dialog, UINT virtualKey) {
    WindowObject* window = Live(dialog);
    if (window == nullptr || window->role != WindowRole::Dialog || !window->enabled)
        return;
    WindowHold hold(window);
    int id = -1;
    if (virtualKey == VK_ESCAPE) {
        id = 2;
    } else if (virtualKey == VK_RETURN) {
        // Used when the dialog has no default button. If several controls are DefPushButton, the
        // last one wins.
        id = 1;
        for (const auto& control : window->controls) {
            if (control->kind == ControlKind::DefPushButton)
                id = control->id;
        }
    } else if (virtualKey == VK_F1) {
        id = 998;
    }
    if (id < 0)
        return;
    // A disabled button cannot be reached by its key either.
    if (WindowObject* button = window->Control(id); button != nullptr && !button->enabled)
        return;
    SendCommand(window, id, BN_CLICKED);
}

void UserClosed(HWND dialog) {
    WindowObject* window = Live(dialog);
    if (window == nullptr || window->role != WindowRole::Dialog)
        return;
    WindowHold hold(window);
    // A nonzero result means the procedure dealt with the closing. Otherwise the dialog gets the
    // same command as for Escape.
    if (!CallProc(window, WM_CLOSE, 0, 0))
        SendCommand(window, 2, BN_CLICKED);
}

void UserIconised(HWND dialog, bool iconic) {
    WindowObject* window = Live(dialog);
    if (window == nullptr || window->role != WindowRole::Dialog)
        return;
    WindowHold hold(window);
    // Only a real change is reported to the backend side, but the activation message below is sent
    // each time.
    if (window->iconic != iconic) {
        window->iconic = iconic;
        Changed(window, WindowChange::Iconic);
    }
    // The high word of lParam tells whether the window is minimised: 1 shifted by 16 is 0x10000,
    // from which HIWORD reads 1.
    CallProc(window, WM_ACTIVATE, iconic ? WA_INACTIVE : WA_ACTIVE,
             static_cast<LPARAM>(iconic ? 1 : 0) << 16);
}

void UserActivated(HWND dialog) {
    WindowObject* window = Live(dialog);
    if (window == nullptr || window->role != WindowRole::Dialog)
        return;
    WindowHold hold(window);
    // Set before the message, so the window is already the active one when its procedure runs.
    SetActiveWindow(window);
    CallProc(window, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(window->iconic ? 1 : 0) << 16);
}
