// console_demo: shows windows through the console backend, for tests that drive it as a
// separate process over a pipe. Each argument names one window, shown in turn; after each
// the demo writes "= <id>" (dialogs add the edit text and the check state).
//
//   ok okcancel yesno yesnocancel abortretryignore retrycancel   message boxes
//   confirm   a confirmation dialog: a name field, a backup check box, four buttons
//   notice    a dialog with one button
//   main      a modeless main window waited on idle; Synq runs a status dialog
#include "platform/ui/choose_backend.h"
#include "platform/ui/console/console_backend.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace {

// Control ids shared by the templates and the dialog procedures. The confirmation dialog and the
// main window both use kName, which is fine because ids are looked up within one dialog.
enum : int { kName = 101, kBackup = 102, kStatusLine = 103, kSynq = 111 };

// Has to run before any dialog is shown, since DialogBox and CreateDialog find these templates by
// name.
void RegisterTemplates() {
    DialogTemplate confirm;
    confirm.name = "DEMO_CONFIRM";
    confirm.caption = "Confirm File Transfer";
    confirm.rect = {0, 0, 220, 90};
    // The id of the button pressed becomes the printed result, so "OK To All" reports 153. Labels
    // use -1 because nothing looks them up.
    confirm.controls = {
        {-1,
         ControlKind::StaticLeft,
         "STATIC",
         "Copy c:\\one\\a.txt over d:\\two\\a.txt?",
         {8, 8, 200, 10}},
        {-1, ControlKind::StaticLeft, "STATIC", "&Name:", {8, 24, 40, 10}},
        {kName, ControlKind::Edit, "EDIT", "", {50, 22, 160, 12}, CF_TABSTOP},
        {kBackup,
         ControlKind::AutoCheckBox,
         "BUTTON",
         "Keep a &backup",
         {8, 40, 100, 10},
         CF_TABSTOP},
        {1, ControlKind::DefPushButton, "BUTTON", "&OK", {8, 70, 45, 14}, CF_TABSTOP},
        {153, ControlKind::PushButton, "BUTTON", "OK To &All", {58, 70, 45, 14}, CF_TABSTOP},
        {152, ControlKind::PushButton, "BUTTON", "N&ext File", {108, 70, 45, 14}, CF_TABSTOP},
        {151, ControlKind::PushButton, "BUTTON", "&Cancel Synq", {158, 70, 55, 14}, CF_TABSTOP},
    };
    RegisterDialogTemplate(confirm);

    DialogTemplate notice;
    notice.name = "DEMO_NOTICE";
    notice.caption = "Synq Complete";
    notice.rect = {0, 0, 120, 50};
    notice.controls = {
        {-1, ControlKind::StaticCenter, "STATIC", "All files are in step.", {8, 8, 104, 10}},
        {1, ControlKind::DefPushButton, "BUTTON", "&OK", {40, 30, 40, 14}, CF_TABSTOP},
    };
    RegisterDialogTemplate(notice);

    DialogTemplate main;
    main.name = "DEMO_MAIN";
    main.caption = "DirSynqR";
    main.rect = {0, 0, 160, 60};
    // The main and status windows are made with CreateDialog and no later call shows them, so the
    // style must make them visible.
    main.style |= WS_VISIBLE;
    main.controls = {
        {-1, ControlKind::StaticLeft, "STATIC", "Dir &1:", {8, 8, 30, 10}},
        {kName, ControlKind::Edit, "EDIT", "c:\\one", {40, 6, 110, 12}, CF_TABSTOP},
        {kSynq, ControlKind::DefPushButton, "BUTTON", "&Synq", {8, 40, 40, 14}, CF_TABSTOP},
        {2, ControlKind::PushButton, "BUTTON", "E&xit", {60, 40, 40, 14}, CF_TABSTOP},
    };
    RegisterDialogTemplate(main);

    DialogTemplate status;
    status.name = "DEMO_STATUS";
    status.caption = "Transferring Files";
    status.rect = {0, 0, 160, 40};
    status.style |= WS_VISIBLE;
    status.controls = {
        {kStatusLine, ControlKind::StaticLeft, "STATIC", "", {8, 8, 144, 10}},
        {2, ControlKind::PushButton, "BUTTON", "Cancel", {60, 22, 40, 14}},
    };
    RegisterDialogTemplate(status);
}

BOOL EndOnButton(HWND dialog, UINT message, WPARAM wParam) {
    // Edit fields send WM_COMMAND too, with other codes in the high word. Without this test,
    // typing a name could end the dialog.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    const int id = LOWORD(wParam);
    // A click on the check box only changes its state and must leave the dialog open.
    if (id == kBackup)
        return FALSE;
    EndDialog(dialog, id);
    return TRUE;
}

// Ticking the box, typing x and pressing "OK To All" prints "= 153 name=x backup=1".
void ShowConfirm() {
    std::string name;
    UINT backup = 0;
    const int result =
        DialogBox(nullptr, "DEMO_CONFIRM", [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_INITDIALOG)
                return TRUE;
            if (message == WM_COMMAND && LOWORD(wParam) != kBackup &&
                HIWORD(wParam) == BN_CLICKED) {
                // Read while the controls still exist: EndOnButton below ends the dialog, and
                // after DialogBox returns there is nothing left to query.
                GetDlgItemText(dialog, kName, name, 260);
                backup = IsDlgButtonChecked(dialog, kBackup);
            }
            return EndOnButton(dialog, message, wParam);
        });
    std::printf("= %d name=%s backup=%u\n", result, name.c_str(), backup);
}

void ShowNotice() {
    const int result =
        DialogBox(nullptr, "DEMO_NOTICE", [](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
            return EndOnButton(dialog, message, wParam);
        });
    std::printf("= %d\n", result);
}

// The status dialog of a short run: it writes a line per change and never waits.
void RunStatus() {
    // The procedure handles no message and no loop runs before DestroyWindow, so the Cancel button
    // has no effect here.
    HWND status =
        CreateDialog(nullptr, "DEMO_STATUS", [](HWND, UINT, WPARAM, LPARAM) { return FALSE; });
    // The second a.txt sets the text the line already holds, so three calls make only two
    // different texts.
    for (const char* file : {"a.txt", "a.txt", "b.txt"}) {
        SetDlgItemText(status, kStatusLine, std::string("Copying ") + file);
    }
    DestroyWindow(status);
}

void RunMain() {
    HWND main =
        CreateDialog(nullptr, "DEMO_MAIN", [](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
            if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
                return FALSE;
            if (LOWORD(wParam) == kSynq) {
                // Runs inside the main window's handler, so the main loop stands still until the
                // status dialog is destroyed. "= synq" therefore follows everything the dialog
                // wrote.
                RunStatus();
                std::printf("= synq\n");
            } else if (LOWORD(wParam) == 2) {
                DestroyWindow(dialog);
                // Destroying a modeless window does not end the message loop. Without this,
                // GetMessage would wait forever after Exit.
                PostQuitMessage(0);
            }
            return TRUE;
        });
    MSG msg;
    // Ends on WM_QUIT, whose wParam is the code given to PostQuitMessage. The message is consumed
    // here, so windows named by later arguments still work.
    while (GetMessage(msg, nullptr, 0, 0)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    // The handle is only tested, never used as a window, as it is normally destroyed by now. The
    // usual line is "= quit 0 main closed".
    std::printf("= quit %d main %s\n", static_cast<int>(msg.wParam),
                IsWindow(main) ? "open" : "closed");
}

} // namespace

int main(int argc, char** argv) {
    RegisterTemplates();
    // The backend must be set before the loop shows its first window.
    SetUiBackend(ChooseUiBackend());
    const std::map<std::string_view, UINT> boxes = {
        {"ok", MB_OK},
        {"okcancel", MB_OKCANCEL},
        {"yesno", MB_YESNO},
        {"yesnocancel", MB_YESNOCANCEL},
        {"retrycancel", MB_RETRYCANCEL},
        {"abortretryignore", MB_ABORTRETRYIGNORE},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view window = argv[i];
        std::fflush(stdout);
        if (auto box = boxes.find(window); box != boxes.end()) {
            const int result = MessageBox(nullptr, "Replace the file?\nc:\\one\\a.txt", "Demo",
                                          box->second | MB_ICONQUESTION);
            // Prints the standard button id, for example 6 for Yes and 7 for No.
            std::printf("= %d\n", result);
        } else if (window == "confirm") {
            ShowConfirm();
        } else if (window == "notice") {
            ShowNotice();
        } else if (window == "main") {
            RunMain();
        } else {
            std::fprintf(stderr, "console_demo: unknown window %s\n", argv[i]);
            // Stops at the first unknown name with exit code 2. Windows before it have been shown
            // and their results flushed; those after it are not shown.
            return 2;
        }
        // Over a pipe stdout is fully buffered. Without the flush, a test waiting for this result
        // before it answers the next window would hang.
        std::fflush(stdout);
    }
    return 0;
}
