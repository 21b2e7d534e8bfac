#include "shell/single_copy.h"

#include "platform/profile/profile.h"
#include "platform/user/instance.h"
#include "platform/user/window.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"

namespace {

// Restores or raises the other copy's window of that class; false when none is found.
bool ShowOtherWindow(const char* className) {
    if (HWND other = FindWindow(className, nullptr); other != nullptr) {
        if (IsIconic(other)) {
            ShowWindow(other, SW_SHOWNORMAL);
        } else {
            BringWindowToTop(other);
        }
        return true;
    }
    // FindWindow reaches windows of other processes only where the backend can; the copies'
    // own channel reaches the first copy everywhere.
    return ShowOtherCopyWindow(className) != FALSE;
}

} // namespace

bool ActivateOtherCopy(Program&) {
    if (!HasPreviousInstance(kModuleName))
        return false;
    // The other copy's window class follows the look its settings chose. A file that asks
    // for the styled look on a machine without BWCC.DLL runs in the plain one, so the other
    // class is looked for as well.
    const bool styled = GetPrivateProfileInt(SettingsSection, "UseBorDlg", 2, SettingsFile) == 1;
    const char* named = styled ? kStyledMainClass : kPlainMainClass;
    const char* other = styled ? kPlainMainClass : kStyledMainClass;
    if (!ShowOtherWindow(named))
        ShowOtherWindow(other);
    return true;
}
