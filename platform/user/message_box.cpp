// MessageBox through the active backend.
#include "platform/user/message_box.h"

#include "platform/ui/backend.h"
#include "platform/user/unattended_answers.h"
#include "platform/user/window_internal.h"

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT style) {
    // Asked before the backend, so a box can be answered with no backend active.
    if (const MessageAnswerer& answerer = CurrentMessageAnswerer())
        return answerer(text, caption, style);
    UiBackend* backend = ActiveUiBackend();
    if (backend == nullptr)
        return 0;
    return backend->ShowMessageBox(user_detail::Live(owner), text, caption, style);
}

int SafeMessageBoxAnswer(UINT style) {
    // The mask drops the icon and default button bits: MB_YESNO with MB_ICONQUESTION is 0x24,
    // which leaves 4 and gives IDNO.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    // Abort stops the work, the most careful of the three.
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    // MB_OK lands here, and so does any button set not listed above.
    default:
        return IDOK;
    }
}
