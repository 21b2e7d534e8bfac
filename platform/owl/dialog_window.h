// DialogWindow: a dialog object above the user layer, with control objects, a transfer
// record, dispatch of commands by control id, modal Execute and modeless Create.
#pragma once

#include "platform/owl/transfer.h"
#include "platform/types.h"

#include <string>
#include <vector>

class Control;

class DialogWindow {
public:
    DialogWindow(HWND parent, std::string templateName);
    virtual ~DialogWindow(); // destroys the window when it is still there
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Modal: runs the dialog and returns its result (IDOK, IDCANCEL, ...), -1 when the
    // template is missing.
    int Execute();
    // Modeless: makes the window; false when the template is missing.
    bool Create();

    // Closes the dialog with result: the end of Execute, or the window's destruction for a
    // modeless one. Asks CanClose first unless result is IDCANCEL.
    void CloseWindow(int result);
    void Destroy();

    HWND Handle() const { return handle_; }
    HWND Parent() const { return parent_; }
    const std::string& TemplateName() const { return templateName_; }
    bool IsModal() const { return modal_; }

    // The record whose fields the dialog's controls show and return (may stay empty).
    TransferRecord& Transfer() { return transfer_; }

protected:
    // Runs after the controls exist and the record's values were put into them.
    virtual void SetupWindow() {}
    // WM_COMMAND: control id and notification code. The default runs Ok for IDOK and
    // Cancel for IDCANCEL and leaves other ids unhandled (returns false).
    virtual bool Command(int id, int notifyCode);
    // Any other message; true when handled.
    virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam);
    // Standard OK: CanClose, then the controls' values into the record, then close with IDOK.
    virtual void Ok();
    // Standard Cancel: close with IDCANCEL; the record stays as it was.
    virtual void Cancel();
    virtual bool CanClose() { return true; }
    // The window is about to go (WM_DESTROY).
    virtual void Destroyed() {}

private:
    friend class Control;
    BOOL Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND parent_;
    std::string templateName_;
    HWND handle_ = nullptr;
    bool modal_ = false;
    std::vector<Control*> controls_;
    TransferRecord transfer_;
};
