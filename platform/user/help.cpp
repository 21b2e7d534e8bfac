// WinHelp through the backend, which owns the help viewer.
#include "platform/user/help.h"

#include "platform/ui/backend.h"
#include "platform/user/window_internal.h"

BOOL WinHelp(HWND window, std::string_view helpFile, UINT command, DWORD data) {
    UiBackend* backend = ActiveUiBackend();
    if (backend == nullptr)
        return FALSE;
    return backend->WinHelp(user_detail::Live(window), helpFile, command, data);
}
