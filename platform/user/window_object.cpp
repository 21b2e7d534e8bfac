// The window model's lifetime: making dialogs from templates, holding and freeing them.
#include "platform/user/window_object.h"

#include "platform/ui/backend.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window_internal.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_set>

namespace {

// Owns the dialogs and decides which handles count as alive. MakeDialog builds a dialog with its
// items and registers them; the backend hears nothing of it until Announce, and Changed stays
// silent before that. Destroy first runs the procedure, the owned dialogs and the backend, and
// only then takes the window out of the live set. The memory outlasts that step until the last
// WindowHold is gone, so code further up the call stack can still read the destroyed flag.
struct WindowState {
    std::vector<std::unique_ptr<WindowObject>> dialogs; // owned, including destroyed ones
    std::vector<HWND> topLevel;                         // live dialogs, oldest first
    std::unordered_set<const WindowObject*> live;       // live dialogs and their items
};

WindowState& State() {
    static WindowState state;
    return state;
}

// Erasing the owning pointer also frees the items. A Foreign window is not in this list, so
// nothing happens for one; its backend frees it.
void Free(WindowObject* dialog) {
    auto& dialogs = State().dialogs;
    std::erase_if(dialogs, [dialog](const auto& owned) { return owned.get() == dialog; });
}

} // namespace

// When several items share an id, the first in template order is returned.
WindowObject* WindowObject::Control(int controlId) const {
    for (const auto& control : controls) {
        if (control->id == controlId)
            return control.get();
    }
    return nullptr;
}

bool WindowObject::IsButton() const {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::ThreeState:
    case ControlKind::AutoThreeState:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
        // The role is checked because kind has a default value in dialogs and Foreign windows too,
        // where it means nothing.
        return role == WindowRole::Control;
    default:
        return false;
    }
}

bool WindowObject::IsCombo() const {
    return role == WindowRole::Control &&
           (kind == ControlKind::ComboDropDown || kind == ControlKind::ComboDropDownList);
}

bool WindowObject::IsList() const {
    return IsCombo() || (role == WindowRole::Control && kind == ControlKind::ListBox);
}

const std::vector<HWND>& TopLevelWindows() {
    return State().topLevel;
}

// Marked as announced because the backend made it itself; without that, Changed would drop every
// report. It joins neither the owned dialogs nor TopLevelWindows, so FindWindow reaches it only
// through the backend.
void AddForeignWindow(WindowObject* window) {
    window->role = WindowRole::Foreign;
    window->announced = true;
    State().live.insert(window);
}

void RemoveForeignWindow(WindowObject* window) {
    State().live.erase(window);
}

namespace user_detail {

// The lookup compares the address and never reads through it, so a handle can be tested even after
// its memory was freed.
WindowObject* Live(HWND window) {
    if (window == nullptr || !State().live.contains(window))
        return nullptr;
    return window;
}

WindowObject* LiveItem(HWND dialog, int id) {
    WindowObject* window = Live(dialog);
    return window != nullptr ? window->Control(id) : nullptr;
}

// The window must not be null; WindowHold tests for that before calling.
WindowObject* DialogOf(WindowObject* window) {
    return window->role == WindowRole::Control ? window->parent : window;
}

// The count is kept on the dialog, which owns its items, so holding one item keeps the whole
// dialog in memory.
WindowHold::WindowHold(WindowObject* window) : dialog_(window ? DialogOf(window) : nullptr) {
    if (dialog_ != nullptr)
        ++dialog_->holds;
}

WindowHold::~WindowHold() {
    if (dialog_ == nullptr)
        return;
    // Holds nest: going from 2 to 1 frees nothing, and only the outermost hold releases a
    // destroyed dialog.
    if (--dialog_->holds == 0 && dialog_->destroyed)
        Free(dialog_);
}

WindowObject* MakeDialog(HWND owner, const DialogTemplate& dialogTemplate, DialogProc proc,
                         bool modal) {
    auto dialog = std::make_unique<WindowObject>();
    dialog->role = WindowRole::Dialog;
    // An owner that is already gone becomes null instead of a stale pointer.
    dialog->parent = Live(owner);
    dialog->className = dialogTemplate.className;
    dialog->text = dialogTemplate.caption;
    dialog->style = dialogTemplate.style;
    dialog->enabled = (dialogTemplate.style & WS_DISABLED) == 0;
    // Only the address is kept, so the template must outlive every use of this field.
    dialog->dialogTemplate = &dialogTemplate;
    dialog->templateName = dialogTemplate.name;
    dialog->proc = std::move(proc);
    dialog->modal = modal;
    dialog->iconic = (dialogTemplate.style & WS_MINIMIZE) != 0;
    dialog->rect = dialogTemplate.rect;
    for (const ControlTemplate& item : dialogTemplate.controls) {
        auto control = std::make_unique<WindowObject>();
        control->role = WindowRole::Control;
        control->parent = dialog.get();
        control->className = item.className;
        control->text = item.text;
        control->style = item.style;
        control->id = item.id;
        control->kind = item.kind;
        control->rect = item.rect;
        control->flags = item.flags;
        control->limit = item.limit;
        control->enabled = (item.flags & CF_DISABLED) == 0;
        control->visible = (item.flags & CF_HIDDEN) == 0;
        if (control->IsCombo())
            control->text.clear();
        // Registered before the move below, which leaves control empty.
        State().live.insert(control.get());
        dialog->controls.push_back(std::move(control));
    }
    // The raw pointer is the handle. It stays valid when the vector grows, because only the owning
    // pointers move and not the objects.
    WindowObject* made = dialog.get();
    State().live.insert(made);
    State().topLevel.push_back(made);
    State().dialogs.push_back(std::move(dialog));
    return made;
}

void Announce(WindowObject* dialog) {
    if (dialog->destroyed || dialog->announced)
        return;
    // Set before the backend is called, so changes made during WindowCreated are reported and a
    // second Announce does nothing.
    dialog->announced = true;
    if (UiBackend* backend = ActiveUiBackend())
        backend->WindowCreated(dialog);
}

void Destroy(WindowObject* dialog) {
    if (dialog->destroyed)
        return;
    {
        // Keeps the dialog readable through the steps below. It may be freed at the end of this
        // block, so nothing after the block may touch it.
        WindowHold hold(dialog);
        // Sent while the dialog and its items are still live, so the procedure can still read
        // their texts and states.
        CallProc(dialog, WM_DESTROY, 0, 0);
        // Owned dialogs go with their owner, as in Windows.
        std::vector<HWND> owned;
        // The handles are collected first because each nested Destroy erases from this same list,
        // which would invalidate the loop.
        for (HWND other : State().topLevel) {
            if (other->parent == dialog)
                owned.push_back(other);
        }
        for (HWND other : owned)
            Destroy(other);
        // A dialog that never reached WindowCreated gets no WindowDestroyed either.
        if (dialog->announced) {
            if (UiBackend* backend = ActiveUiBackend())
                backend->WindowDestroyed(dialog);
        }
        dialog->destroyed = true;
        for (const auto& control : dialog->controls)
            State().live.erase(control.get());
        State().live.erase(dialog);
        std::erase(State().topLevel, dialog);
        // A dialog still naming this one as its owner, such as one made during the steps above,
        // would otherwise keep a pointer to freed memory.
        for (HWND other : State().topLevel) {
            if (other->parent == dialog)
                other->parent = nullptr;
        }
    }
    // Wakes a loop waiting in GetMessage, so that it sees the window is gone.
    PostMessage(nullptr, WM_NULL, 0, 0);
}

void Changed(WindowObject* window, WindowChange change) {
    WindowObject* dialog = DialogOf(window);
    // Changes made before the announcement are not lost: the backend is handed the object with
    // them already in it.
    if (!dialog->announced || dialog->destroyed)
        return;
    if (UiBackend* backend = ActiveUiBackend())
        backend->WindowChanged(window, change);
}

BOOL CallProc(WindowObject* dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (dialog == nullptr || dialog->destroyed || !dialog->proc)
        return FALSE;
    // The procedure may destroy its own dialog; the hold delays the freeing until it has returned.
    WindowHold hold(dialog);
    // A copy, so that a procedure that replaces itself keeps running safely.
    DialogProc proc = dialog->proc;
    return proc(dialog, message, wParam, lParam);
}

void SendCommand(WindowObject* dialog, int id, WORD code) {
    if (dialog == nullptr || dialog->destroyed)
        return;
    // The tests after CallProc read the dialog, which the procedure may have destroyed by then.
    WindowHold hold(dialog);
    // The id goes in the low word and the code in the high one: id 5 with code 0x0300 gives
    // 0x03000005. lParam is the control's handle, or 0 when no item has that id.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(id), code);
    LPARAM lParam = reinterpret_cast<LPARAM>(dialog->Control(id));
    BOOL handled = CallProc(dialog, WM_COMMAND, wParam, lParam);
    // A dialog whose procedure leaves Cancel to the system still closes on Escape.
    if (!handled && id == 2 && code == 0 && dialog->modal && !dialog->destroyed && !dialog->ended) {
        dialog->ended = true;
        dialog->result = 2;
        Changed(dialog, WindowChange::Ended);
    }
}

// One place of size is kept for the terminator C callers expect: "Notepad" with size 5 gives
// "Note" and returns 4, and size 1 gives an empty text and 0.
int CopyOut(const std::string& from, std::string& to, int size) {
    if (size <= 0) {
        to.clear();
        return 0;
    }
    to = from.substr(0, static_cast<std::size_t>(size - 1));
    return static_cast<int>(to.size());
}

} // namespace user_detail
