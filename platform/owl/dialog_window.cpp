// DialogWindow over DialogBox and CreateDialog.
#include "platform/owl/dialog_window.h"

#include "platform/owl/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

#include <algorithm>

DialogWindow::DialogWindow(HWND parent, std::string templateName)
    : parent_(parent), templateName_(std::move(templateName)) {}

DialogWindow::~DialogWindow() {
    // WM_DESTROY clears handle_, so a window already gone is not destroyed twice. If that message
    // arrives from here, the base Destroyed runs, because the derived part of the object no longer
    // exists.
    if (handle_ != nullptr && IsWindow(handle_))
        DestroyWindow(handle_);
}

int DialogWindow::Execute() {
    modal_ = true;
    // The callback holds this, so the object must outlive the dialog. handle_ is filled in by
    // WM_INITDIALOG while this call is still running.
    return DialogBox(parent_, templateName_,
                     [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
                         return Procedure(window, message, wParam, lParam);
                     });
}

bool DialogWindow::Create() {
    modal_ = false;
    handle_ = CreateDialog(parent_, templateName_,
                           [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
                               return Procedure(window, message, wParam, lParam);
                           });
    return handle_ != nullptr;
}

void DialogWindow::CloseWindow(int result) {
    if (handle_ == nullptr)
        return;
    // IDOK asks CanClose and then fills the record; another result such as IDYES asks CanClose but
    // leaves the record alone. The transfer comes before the close because it reads the live
    // controls.
    if (result != IDCANCEL) {
        if (!CanClose())
            return;
        if (result == IDOK)
            transfer_.Run(TransferDirection::FromControls);
    }
    if (modal_) {
        EndDialog(handle_, result);
    } else {
        DestroyWindow(handle_);
    }
}

void DialogWindow::Destroy() {
    if (handle_ == nullptr)
        return;
    // Neither CanClose nor the transfer runs on this path; a modal Execute ends with IDCANCEL.
    if (modal_) {
        EndDialog(handle_, IDCANCEL);
    } else {
        DestroyWindow(handle_);
    }
}

bool DialogWindow::Command(int id, int) {
    if (id == IDOK) {
        Ok();
        return true;
    }
    if (id == IDCANCEL) {
        Cancel();
        return true;
    }
    return false;
}

bool DialogWindow::Message(UINT, WPARAM, LPARAM) {
    return false;
}

void DialogWindow::Ok() {
    CloseWindow(IDOK);
}

void DialogWindow::Cancel() {
    CloseWindow(IDCANCEL);
}

BOOL DialogWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        handle_ = window;
        // Controls are attached before the transfer writes to them, and SetupWindow comes last so
        // that it can override what the record supplied.
        for (Control* control : controls_)
            control->Attached();
        transfer_.Run(TransferDirection::ToControls);
        SetupWindow();
        return TRUE;
    case WM_COMMAND:
        return Command(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_DESTROY:
        Destroyed();
        // Cleared after Destroyed, so an override can still use Handle(); from then on CloseWindow
        // and Destroy return at once.
        handle_ = nullptr;
        return TRUE;
    default:
        return Message(message, wParam, lParam) ? TRUE : FALSE;
    }
}
