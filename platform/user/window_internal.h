// The user layer's own bookkeeping of live windows, shared by its families.
#pragma once

#include "platform/ascii_case.h"
#include "platform/types.h"
#include "platform/user/dialog_template.h"
#include "platform/user/window_object.h"

#include <string>
#include <string_view>

class UiBackend;

namespace user_detail {

// The window when it is alive (not destroyed), else null.
WindowObject* Live(HWND window);
// A live dialog item of a live dialog, else null.
WindowObject* LiveItem(HWND dialog, int id);
WindowObject* DialogOf(WindowObject* window); // the dialog of an item, or itself

// Keeps a window's memory while a call that may destroy it is still using it.
class WindowHold {
public:
    explicit WindowHold(WindowObject* window);
    ~WindowHold();
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;

private:
    WindowObject* dialog_;
};

WindowObject* MakeDialog(HWND owner, const DialogTemplate& dialogTemplate, DialogProc proc,
                         bool modal);
void Announce(WindowObject* dialog);
void Destroy(WindowObject* dialog);
// Tells the backend, once the dialog is announced.
void Changed(WindowObject* window, WindowChange change);

// Calls the dialog procedure (0 when it has none or is gone).
BOOL CallProc(WindowObject* dialog, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND as a control sends it; an unhandled IDCANCEL ends a modal dialog with 2.
void SendCommand(WindowObject* dialog, int id, WORD code);

// Messages to an item (edit, button, list and combo box messages, WM_SETTEXT ...). text, when
// given, carries the string of messages that take or return one instead of lParam.
LRESULT ItemMessage(WindowObject* item, UINT message, WPARAM wParam, LPARAM lParam,
                    std::string* text);
void SetItemText(WindowObject* item, std::string_view text);
void SetItemCheck(WindowObject* item, UINT state);
void SetItemSelection(WindowObject* item, int index);

int CopyOut(const std::string& from, std::string& to, int size);

} // namespace user_detail
