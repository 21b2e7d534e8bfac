#include "shell/single_copy.h"

#include "platform/profile/profile.h"
#include "platform/user/instance.h"
#include "platform/user/window.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"

bool ActivateOtherCopy(Program&) {
    if (!HasPreviousInstance()) return false;
    // The other copy's window class follows the look its settings chose.
    const bool styled = GetPrivateProfileInt(SettingsSection, "UseBorDlg", 2, SettingsFile) == 1;
    const char* className = styled ? kStyledMainClass : kPlainMainClass;
    if (HWND other = FindWindow(className, nullptr); other != nullptr) {
        if (IsIconic(other)) {
            ShowWindow(other, SW_SHOWNORMAL);
        } else {
            BringWindowToTop(other);
        }
        return true;
    }
    // FindWindow reaches windows of other processes only where the backend can; the copy's
    // own channel reaches the first copy everywhere.
    const OtherCopyWindow other = FindOtherCopyWindow(className);
    if (other.found) {
        if (other.iconic) {
            RestoreOtherCopyWindow(className);
        } else {
            RaiseOtherCopyWindow(className);
        }
    }
    return true;
}
