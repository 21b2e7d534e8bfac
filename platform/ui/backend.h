// The UI backend: what the user layer asks of the backend that shows its windows.
// The window state lives in the model (platform/user/window_object.h); a backend mirrors it
// and reports what the user does through the functions of platform/user/user_input.h.
#pragma once

#include "platform/types.h"
#include "platform/user/window_object.h"

#include <string_view>

enum class CursorShape { Arrow, Wait };

// Where the system's text editor should run when the program starts NOTEPAD.EXE.
enum class EditorPlace { Graphical, Terminal };

class UiBackend {
public:
    virtual ~UiBackend() = default;

    // A modal message box; returns the id of the button pressed (IDOK ... IDNO).
    virtual int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                               UINT style) = 0;

    // A dialog is set up: the model holds its controls with the values WM_INITDIALOG gave
    // them. Called for modal and modeless dialogs alike, before RunModal for modal ones.
    virtual void WindowCreated(HWND dialog) = 0;
    // Something of a dialog or of one of its controls changed (window->parent is the dialog
    // of a control). Called only between WindowCreated and WindowDestroyed.
    virtual void WindowChanged(HWND window, WindowChange change) = 0;
    // The dialog is about to be freed; drop everything that refers to it.
    virtual void WindowDestroyed(HWND dialog) = 0;

    // Runs a modal dialog until dialog->ended is set (EndDialog); the backend reports the
    // user's actions meanwhile. Other windows keep receiving what the user does to them.
    virtual void RunModal(HWND dialog) = 0;

    // Lets the backend take in waiting user input without blocking (PeekMessage).
    virtual void PollInput() = 0;
    // Blocks until some input may have arrived (GetMessage with an empty queue).
    virtual void WaitInput() = 0;

    virtual void SetCursor(CursorShape shape) = 0;

    // WinHelp: HELP_INDEX, HELP_CONTEXT (data = context number), HELP_QUIT.
    virtual BOOL WinHelp(HWND window, std::string_view helpFile, UINT command, DWORD data) = 0;

    // FindWindow for a top-level window of another process (a previous copy of the program).
    // A backend that can reach one returns a Foreign window it owns; ShowWindow and
    // BringWindowToTop on it are passed on as WindowChanged.
    virtual HWND FindForeignWindow(std::string_view className, std::string_view caption) {
        (void)className;
        (void)caption;
        return nullptr;
    }

    virtual EditorPlace PreferredEditorPlace() const { return EditorPlace::Graphical; }
};

// Installs backend (null for none) and returns the one it replaces. Without a backend
// MessageBox returns 0 and DialogBox -1, as when Windows cannot show a window.
UiBackend* SetUiBackend(UiBackend* backend);
UiBackend* ActiveUiBackend();

// The backend DIRSYNQR_UI asks for: "console", "wx" or "scripted"; Default when unset or
// unknown (the program then takes wx when a display opens, console otherwise).
enum class UiBackendChoice { Default, Console, Wx, Scripted };
UiBackendChoice ChosenUiBackend();
