// The module's entry points for the program: its message box and its default dialog
// procedure. The drawing lives in bwcc_paint.cpp.
#include "platform/bwcc/bwcc.h"
#include "platform/ui/wx/wx_message_box.h"
#include "platform/user/message_box.h"
#include "platform/user/window_object.h"

#include <string_view>
#include <wx/app.h>
#include <wx/toplevel.h>

// The program's own MessageBox, found in the program when it exports its symbols; without a
// graphical toolkit running, the styled box is the program's plain one.
[[gnu::weak]] int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                             UINT style);

namespace {

// The owner's window when the graphical backend shows it; the pointer is only used when it
// names a live top-level window.
wxWindow* OwnerWindow(HWND owner) {
    if (owner == nullptr)
        return wxGetActiveWindow();
    for (wxWindow* window : wxTopLevelWindows) {
        if (window == owner->native)
            return window;
    }
    return wxGetActiveWindow();
}

} // namespace

extern "C" int BWCCMESSAGEBOX(HWND owner, const char* text, const char* caption, UINT style) {
    const std::string_view textView = text != nullptr ? text : "";
    const std::string_view captionView = caption != nullptr ? caption : "";
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) {
        return MessageBox != nullptr ? MessageBox(owner, textView, captionView, style) : 0;
    }
    return ShowWxMessageBox(OwnerWindow(owner), textView, captionView, style, BWCCGETLOOK());
}

extern "C" LRESULT BWCCDEFDLGPROC(HWND, UINT, WPARAM, LPARAM) {
    // The styled classes need nothing beyond the system's dialog handling here: their look
    // is drawn by the backend with BWCCGETLOOK.
    return FALSE;
}
