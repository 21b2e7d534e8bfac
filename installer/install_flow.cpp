// Program start, the welcome window and the order of an installation run.
#include "common/text_builder.h"
#include "installer/installer.h"
#include "installer/resources/installer_dialogs.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/staged_write.h"
#include "platform/profile/profile.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/instance.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

std::string JoinPath(const std::string& directory, const std::string& name) {
    return directory.size() > 3 ? directory + "\\" + name : directory + name;
}

void InstallerDebug(const Installer& installer, const std::string& text) {
    if (installer.DebugMode) {
        MessageBox(nullptr, text, "Debug", MB_OK | MB_ICONINFORMATION);
    }
}

namespace {

// While files expand the welcome window shows the hourglass. The pointer belongs to the
// program here, not to one window, so it is set for as long as the expansion runs.
void SetExpandingFiles(Installer& installer, bool expanding) {
    installer.ExpandingFiles = expanding;
    SetCursor(LoadCursor(0, installer.ExpandingFiles ? IDC_WAIT : IDC_ARROW));
}

} // namespace

void RunInstallation(Installer& installer) {
    installer.WindowsDirectory = GetWindowsDirectory();
    bool continued = SelectInstallDirectory(installer);
    installer.Ending = continued ? 2 : 3;
    if (!continued || installer.WindowsDirectory.empty() || installer.DirectoryRejected) {
        return;
    }
    if (!HasEnoughSpace(installer)) {
        return;
    }
    PrepareInstallDirectory(installer, installer.InstallDirectory);
    if (!installer.DirectoryReady) {
        return;
    }
    EnableWindow(installer.Welcome, FALSE);
    SetExpandingFiles(installer, true);
    ExpandDistribution(installer);
    // The files are on the disk before Setwise says they have been placed.
    NoteDriveWritten(installer.InstallDirectory);
    NoteDriveWritten(installer.WindowsDirectory);
    if (FlushWrittenDrives() != DOS_OK) {
        // Files a disk would not take are not placed, and no group is offered for them.
        MessageBox(installer.Welcome,
                   "The Installed Files Could Not All Be Written Through To Their Disk - "
                   "Check The Disk Before You Remove It",
                   "Setwise Cannot Complete Installation", MB_OK | MB_ICONSTOP);
        installer.InstallComplete = false;
    }
    SetExpandingFiles(installer, false);
    EnableWindow(installer.Welcome, TRUE);
    installer.Ending = installer.InstallComplete && installer.MissingFiles.empty() ? 0 : 2;
    // A group would offer items for files that are not there.
    if (!installer.MissingFiles.empty()) {
        ReportMissingFiles(installer);
        return;
    }
    if (installer.DirectoryReady && installer.InstallComplete) {
        AskForProgramGroup(installer);
    }
}

int RunSetwise(Installer& installer, const std::vector<std::string>& arguments) {
    // An unmapped current drive leaves the start directory empty.
    (void)GetDir(0, installer.StartDirectory);
    if (HWND other = FindWindow(nullptr, WelcomeTitle)) {
        if (IsIconic(other)) {
            ShowWindow(other, SW_SHOWNORMAL);
        } else {
            BringWindowToTop(other);
        }
        return 0;
    }
    // A copy in another process is reached through the copies' own channel.
    if (HasPreviousInstance(kModuleName)) {
        ShowOtherCopyWindow(WelcomeTitle);
        return 0;
    }
    std::string first = arguments.empty() ? "" : arguments[0].substr(0, 3);
    if (first == "/D") {
        installer.DebugMode = true;
        InstallerDebug(installer, "Debug Mode Is ON");
    }
    RegisterInstallerDialogs();
    HWND welcome =
        CreateDialog(nullptr, "DIALOG_WELCOME",
                     [&installer](HWND window, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                         switch (message) {
                         case WM_INITDIALOG:
                             SetWindowText(window, WelcomeTitle);
                             return TRUE;
                         case WM_COMMAND:
                             if (LOWORD(wParam) == IDOK) {
                                 RunInstallation(installer);
                             } else if (LOWORD(wParam) == IDCANCEL) {
                                 DestroyWindow(window);
                             }
                             return TRUE;
                         case WM_CLOSE:
                             DestroyWindow(window);
                             return TRUE;
                         case WM_DESTROY:
                             EndProgmanConversation(installer);
                             installer.Welcome = nullptr;
                             PostQuitMessage(0);
                             return TRUE;
                         }
                         return FALSE;
                     });
    if (welcome == nullptr) {
        return 1;
    }
    // A window closed while it was being set up is gone already.
    installer.Welcome = IsWindow(welcome) ? welcome : nullptr;
    if (installer.Welcome != nullptr)
        PublishWindow(installer.Welcome, WelcomeTitle);
    MSG msg;
    while (GetMessage(msg, nullptr, 0, 0)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
        ServeOtherCopies();
    }
    PublishWindow(nullptr, "");
    return msg.wParam != 0 ? static_cast<int>(msg.wParam) : installer.Ending;
}
