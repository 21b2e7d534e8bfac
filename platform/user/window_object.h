// The window model: every window's state, kept by the user layer whatever the backend.
// A backend mirrors it in native widgets and hears of each change; item texts, checks and
// lists are read from here, so they behave the same in every backend.
#pragma once

#include "platform/types.h"
#include "platform/user/dialog_template.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The dialog procedure: returns nonzero when it handled the message.
using DialogProc = std::function<BOOL(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

enum class WindowRole {
    Dialog,  // a dialog made from a template (modal or modeless)
    Control, // an item of a dialog
    Foreign, // a stand-in a backend made for a window of another process (FindWindow)
};

// What changed, as told to the backend.
enum class WindowChange {
    Text, // caption of a dialog, text of a control
    Check,
    Items, // a list's items were added, removed or replaced
    Selection,
    Enabled,
    Visible,
    Iconic,
    Topmost,
    BroughtToTop,
    SystemMenu, // menuHasMaximize / menuHasSize
    Limit,
    Ended, // EndDialog was called on a modal dialog: its loop should return
};

struct WindowObject {
    WindowRole role = WindowRole::Dialog;
    HWND parent = nullptr; // the owner of a dialog, the dialog of a control
    std::string className;
    std::string text; // caption or control text
    DWORD style = 0;
    bool enabled = true;
    bool visible = false;

    // Dialogs.
    const DialogTemplate* dialogTemplate = nullptr;
    std::string templateName;
    DialogProc proc;
    bool modal = false;
    bool ended = false; // EndDialog was called
    int result = 0;     // EndDialog's result
    bool iconic = false;
    bool topmost = false;
    bool menuHasMaximize = true;
    bool menuHasSize = true;
    int focusId = -1;
    bool announced = false; // the backend was told of it (WindowCreated)
    bool destroyed = false; // DestroyWindow ran; freed once no call still holds it
    int holds = 0;
    std::vector<std::unique_ptr<WindowObject>> controls;

    // Controls.
    int id = -1;
    ControlKind kind = ControlKind::StaticLeft;
    DialogRect rect;
    unsigned flags = CF_NONE;
    UINT check = 0; // 0 clear, 1 checked, 2 indeterminate
    std::vector<std::string> items;
    int selection = -1; // -1 = none
    int limit = 0;      // 0 = no limit
    int selStart = 0;   // edit fields: the selected characters (EM_SETSEL)
    int selEnd = 0;

    // The backend's own data (its native widget, for instance); the user layer never reads it.
    void* native = nullptr;

    WindowObject* Control(int controlId) const;
    bool IsButton() const; // push buttons, check boxes and radio buttons
    bool IsList() const;   // list boxes and combo boxes
    bool IsCombo() const;
};

// The live top-level windows of this process, oldest first.
const std::vector<HWND>& TopLevelWindows();

// A backend registers its Foreign stand-ins so that the window functions accept them, and
// removes them before freeing them.
void AddForeignWindow(WindowObject* window);
void RemoveForeignWindow(WindowObject* window);
