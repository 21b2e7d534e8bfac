// DialogBox, CreateDialog and EndDialog.
#include "platform/user/dialog.h"

#include "platform/ui/backend.h"
#include "platform/user/messages.h"
#include "platform/user/window_internal.h"

using namespace user_detail;

namespace {

// The first enabled item that takes the focus, as Windows gives it after WM_INITDIALOG.
int FirstFocusItem(const WindowObject& dialog) {
    for (const auto& control : dialog.controls) {
        if (control->enabled && control->visible && (control->flags & CF_TABSTOP) != 0) {
            return control->id;
        }
    }
    return -1;
}

// The focus item is chosen before WM_INITDIALOG is sent, so the procedure already finds it set.
// That call may end or destroy the dialog, so a caller must look at its state again before showing
// it. Null means the template was not found, and then proc is never called.
WindowObject* SetUp(HWND owner, std::string_view templateName, DialogProc proc, LPARAM initParam,
                    bool modal) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateName);
    if (dialogTemplate == nullptr)
        return nullptr;
    WindowObject* dialog = MakeDialog(owner, *dialogTemplate, std::move(proc), modal);
    dialog->focusId = FirstFocusItem(*dialog);
    CallProc(dialog, WM_INITDIALOG, 0, initParam);
    return dialog;
}

} // namespace

int DialogBox(HWND owner, std::string_view templateName, DialogProc proc, LPARAM initParam) {
    UiBackend* backend = ActiveUiBackend();
    if (backend == nullptr)
        return -1;
    WindowObject* dialog = SetUp(owner, templateName, std::move(proc), initParam, true);
    if (dialog == nullptr)
        return -1;
    WindowHold hold(dialog);
    // If the procedure called EndDialog during WM_INITDIALOG, the dialog is never shown and its
    // result is returned straight away.
    if (!dialog->ended && !dialog->destroyed) {
        dialog->visible = true;
        Announce(dialog);
        backend->RunModal(dialog);
    }
    // A backend that gave up on the dialog leaves it as Escape would.
    const int result = dialog->ended ? dialog->result : 2;
    Destroy(dialog);
    return result;
}

HWND CreateDialog(HWND owner, std::string_view templateName, DialogProc proc, LPARAM initParam) {
    WindowObject* dialog = SetUp(owner, templateName, std::move(proc), initParam, false);
    if (dialog == nullptr)
        return nullptr;
    WindowHold hold(dialog);
    // The procedure may have destroyed the dialog in WM_INITDIALOG; the caller then gets null
    // rather than a dead handle.
    if (dialog->destroyed)
        return nullptr;
    if ((dialog->style & WS_VISIBLE) != 0)
        dialog->visible = true;
    Announce(dialog);
    return dialog;
}

BOOL EndDialog(HWND dialog, int result) {
    WindowObject* window = Live(dialog);
    if (window == nullptr || window->role != WindowRole::Dialog)
        return FALSE;
    // The result is dropped here, since no DialogBox call is waiting for it.
    if (!window->modal) {
        // Windows hides a modeless dialog on EndDialog; it stays until DestroyWindow.
        window->visible = false;
        Changed(window, WindowChange::Visible);
        return TRUE;
    }
    // For a modal dialog this only records the outcome: DialogBox reads both fields once RunModal
    // returns, and destroys the window itself. They are set before Changed so that whatever it
    // tells finds them complete.
    window->ended = true;
    window->result = result;
    Changed(window, WindowChange::Ended);
    return TRUE;
}
