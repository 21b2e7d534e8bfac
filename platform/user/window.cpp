// Window texts, showing, z-order, enabling, finding and destroying, on the window model.
#include "platform/user/window.h"

#include "platform/ui/backend.h"
#include "platform/user/messages.h"
#include "platform/user/window_internal.h"

using namespace user_detail;

namespace {

// Carries out the window calls by reading and writing the WindowObject model. The window handle
// goes through Live first, so a null or destroyed window gets a neutral answer such as FALSE, 0 or
// null. A changed flag is stored before Changed reports it, so the backend finds the new value in
// the model. The active and focus windows are bare pointers that are checked with Live when read,
// so destroying a window need not reset them.
HWND activeWindow = nullptr;
HWND focusWindow = nullptr;

bool IsTopLevel(const WindowObject* window) {
    return window->role != WindowRole::Control;
}

} // namespace

BOOL SetWindowText(HWND window, std::string_view text) {
    WindowObject* target = Live(window);
    if (target == nullptr)
        return FALSE;
    SetItemText(target, text);
    return TRUE;
}

int GetWindowText(HWND window, std::string& text, int size) {
    WindowObject* target = Live(window);
    if (target == nullptr) {
        text.clear();
        return 0;
    }
    return CopyOut(target->text, text, size);
}

// The full length, without the cut GetWindowText makes; a caller wanting the whole text must pass
// this plus one as the size there.
int GetWindowTextLength(HWND window) {
    WindowObject* target = Live(window);
    return target != nullptr ? static_cast<int>(target->text.size()) : 0;
}

BOOL ShowWindow(HWND window, int command) {
    WindowObject* target = Live(window);
    if (target == nullptr)
        return FALSE;
    const BOOL wasVisible = target->visible ? TRUE : FALSE;
    // Minimising also makes a hidden window visible, since only SW_HIDE clears the flag.
    const bool visible = command != SW_HIDE;
    // Starts from the current state, so SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE and SW_HIDE leave a
    // minimised window minimised.
    bool iconic = target->iconic;
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        iconic = true;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_RESTORE:
        iconic = false;
        break;
    default:
        break;
    }
    // A Foreign window is reported even when the flag already matches, because the flag need not
    // agree with the real window of the other process.
    if (target->visible != visible || target->role == WindowRole::Foreign) {
        target->visible = visible;
        Changed(target, WindowChange::Visible);
    }
    if (IsTopLevel(target) && target->iconic != iconic) {
        target->iconic = iconic;
        Changed(target, WindowChange::Iconic);
    }
    return wasVisible;
}

BOOL IsIconic(HWND window) {
    WindowObject* target = Live(window);
    return target != nullptr && target->iconic ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    WindowObject* target = Live(window);
    return target != nullptr && target->visible ? TRUE : FALSE;
}

// HWND_TOP or another window as insertAfter changes nothing. The topmost flag is touched only when
// SWP_NOZORDER is absent.
BOOL SetWindowPos(HWND window, HWND insertAfter, int, int, int, int, UINT flags) {
    WindowObject* target = Live(window);
    if (target == nullptr)
        return FALSE;
    if ((flags & SWP_NOZORDER) == 0 &&
        (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        const bool topmost = insertAfter == HWND_TOPMOST;
        if (target->topmost != topmost) {
            target->topmost = topmost;
            Changed(target, WindowChange::Topmost);
        }
    }
    // Showing comes before hiding, so a call with both flags ends with the window hidden.
    if ((flags & SWP_SHOWWINDOW) != 0)
        ShowWindow(window, SW_SHOW);
    if ((flags & SWP_HIDEWINDOW) != 0)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND window) {
    WindowObject* target = Live(window);
    if (target == nullptr)
        return FALSE;
    Changed(target, WindowChange::BroughtToTop);
    // For a control, its dialog becomes the active window, while the change above was reported for
    // the control itself.
    activeWindow = DialogOf(target);
    return TRUE;
}

HWND GetActiveWindow() {
    if (Live(activeWindow) != nullptr)
        return activeWindow;
    // Without a report from the backend, the newest visible window is the active one.
    const auto& windows = TopLevelWindows();
    // The list runs from oldest to newest, so it is walked backwards to meet the newest first.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->visible)
            return *it;
    }
    return nullptr;
}

// The previous window is read before the assignment. A dead or null handle leaves the active
// window as it was.
HWND SetActiveWindow(HWND window) {
    HWND previous = GetActiveWindow();
    if (WindowObject* target = Live(window))
        activeWindow = DialogOf(target);
    return previous;
}

// Focus is kept twice: here for GetFocus, and as focusId in the dialog when the target is a
// control. Focusing a dialog leaves its focusId alone.
HWND SetFocus(HWND control) {
    HWND previous = GetFocus();
    WindowObject* target = Live(control);
    if (target == nullptr)
        return previous;
    focusWindow = target;
    if (target->role == WindowRole::Control)
        target->parent->focusId = target->id;
    return previous;
}

HWND GetFocus() {
    return Live(focusWindow);
}

// Gives the dialog of a control, or the owner of a dialog, which is null when it has none.
HWND GetParent(HWND window) {
    WindowObject* target = Live(window);
    return target != nullptr ? Live(target->parent) : nullptr;
}

// Controls are refused, as they live and die with their dialog. Other windows that are not modal
// are destroyed before this returns.
BOOL DestroyWindow(HWND window) {
    WindowObject* target = Live(window);
    if (target == nullptr || target->role == WindowRole::Control)
        return FALSE;
    if (target->modal) {
        // A modal dialog is freed by the DialogBox that runs it; end its loop instead.
        if (!target->ended) {
            // The ended flag is tested first so that a result already set is not overwritten. The
            // value 2 is the one SendCommand also stores for an unhandled cancel.
            target->ended = true;
            target->result = 2;
            Changed(target, WindowChange::Ended);
        }
        return TRUE;
    }
    Destroy(target);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return Live(window) != nullptr ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    WindowObject* target = Live(window);
    if (target == nullptr)
        return FALSE;
    const BOOL wasDisabled = target->enabled ? FALSE : TRUE;
    // Comparing with FALSE turns any nonzero argument into true, so passing 5 to an enabled window
    // causes no report.
    if (target->enabled != (enable != FALSE)) {
        target->enabled = enable != FALSE;
        Changed(target, WindowChange::Enabled);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    WindowObject* target = Live(window);
    return target != nullptr && target->enabled ? TRUE : FALSE;
}

// Among windows of this process the oldest match wins, visible or not. A null argument reaches the
// backend as an empty string.
HWND FindWindow(const char* className, const char* caption) {
    for (HWND window : TopLevelWindows()) {
        if (className != nullptr && !EqualsIgnoringCase(window->className, className))
            continue;
        if (caption != nullptr && !EqualsIgnoringCase(window->text, caption))
            continue;
        return window;
    }
    UiBackend* backend = ActiveUiBackend();
    if (backend == nullptr)
        return nullptr;
    return backend->FindForeignWindow(className != nullptr ? className : "",
                                      caption != nullptr ? caption : "");
}

// The system menu is the window itself: its commands are flags of the model.
HMENU GetSystemMenu(HWND window, BOOL revert) {
    WindowObject* target = Live(window);
    if (target == nullptr || target->role == WindowRole::Control)
        return nullptr;
    if (revert && !(target->menuHasMaximize && target->menuHasSize)) {
        target->menuHasMaximize = true;
        target->menuHasSize = true;
        Changed(target, WindowChange::SystemMenu);
    }
    // The handle is the window pointer under another type; DeleteMenu casts it back and checks it
    // with Live, so it stops working once the window is destroyed.
    return reinterpret_cast<HMENU>(target);
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    WindowObject* target = Live(reinterpret_cast<HWND>(menu));
    if (target == nullptr || (flags & MF_BYPOSITION) != 0)
        return FALSE;
    // Only these two commands have a flag. Any other item, such as SC_CLOSE, gives FALSE, and so
    // does removing the same one twice.
    bool* entry = item == SC_MAXIMIZE ? &target->menuHasMaximize
                  : item == SC_SIZE   ? &target->menuHasSize
                                      : nullptr;
    if (entry == nullptr || !*entry)
        return FALSE;
    *entry = false;
    Changed(target, WindowChange::SystemMenu);
    return TRUE;
}
