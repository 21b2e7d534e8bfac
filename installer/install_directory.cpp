// The directory dialog and the checks of the installation directory.
#include "common/text_builder.h"
#include "installer/installer.h"
#include "installer/resources/installer_dialogs.h"
#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/disk.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/profile/profile.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/version.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

constexpr const char* kProbeName = "X2Y3Z1A4.ZZZ";

bool HasDriveForm(const std::string& path) {
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':' && path[2] == '\\';
}

// The same host folder, however it is named: two drives may map it, and a link may lead to it.
bool SameDirectory(const std::string& a, const std::string& b) {
    std::optional<std::string> first = HostPathOf(a);
    std::optional<std::string> second = HostPathOf(b);
    std::error_code error;
    return first && second && std::filesystem::equivalent(*first, *second, error);
}

// Creates the probe file in folder and removes it again. A file that already bears the
// probe's name belongs to the user: it is neither emptied nor deleted, and a temporary file
// beside it does the probing instead.
bool CanWriteIn(const std::string& folder) {
    std::string probe = JoinPath(folder, kProbeName);
    SearchRec rec;
    FindFirst(probe, faReadOnly | faHidden | faSysFile | faArchive, rec);
    bool taken = DosError() == DOS_OK;
    DosHandle handle = kNoHandle;
    std::string created = probe;
    int error = taken ? CreateTempBeside(probe, created, handle) : DosCreate(probe, handle);
    if (error != DOS_OK) {
        return false;
    }
    // The probe is erased at once; only its creation mattered.
    (void)DosClose(handle);
    (void)DosErase(created);
    return true;
}

// A count of bytes written as decimal digits; none for anything else.
std::optional<long long> ByteCount(const std::string& text) {
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(text);
}

} // namespace

bool SelectInstallDirectory(Installer& installer) {
    int result = DialogBox(installer.Welcome, "DIALOG_SELECTDIRECTORY",
                           [&installer](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                               if (message == WM_INITDIALOG) {
                                   SetDlgItemText(dialog, IDC_PRODUCTNAME, ProductName);
                                   SetDlgItemText(dialog, IDC_DIRECTORY, DefaultDirectory);
                                   installer.InstallDirectory = DefaultDirectory;
                                   SendMessage(GetDlgItem(dialog, IDC_DIRECTORY), EM_SETSEL, 0, 9);
                                   return TRUE;
                               }
                               if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
                                   CheckInstallDirectory(installer, dialog);
                                   return TRUE;
                               }
                               if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
                                   EndDialog(dialog, IDCANCEL);
                                   return TRUE;
                               }
                               return FALSE;
                           });
    return result == IDOK;
}

void CheckInstallDirectory(Installer& installer, HWND dialog) {
    GetDlgItemText(dialog, IDC_DIRECTORY, installer.InstallDirectory, kMaxPath + 1);
    installer.DirectoryRejected = false;
    // A text of the right form that still names no legal DOS path (a bad character, a
    // path too long) is refused the same way, before anything is created on the drive.
    if (!HasDriveForm(installer.InstallDirectory) || !FullDosPath(installer.InstallDirectory)) {
        MessageBox(nullptr,
                   "Cannot Use Directory Name - Please Verify That The Name Is A Legal Directory "
                   "Name",
                   "Error", MB_OK | MB_ICONSTOP);
        installer.DirectoryRejected = true;
    } else {
        installer.DirectoryRejected =
            !CanInstallInto(installer, installer.InstallDirectory.substr(0, 3), dialog);
    }
    EndDialog(dialog, IDOK);
}

bool CanInstallInto(const Installer& installer, const std::string& folder, HWND owner) {
    SetErrorMode(SEM_FAILCRITICALERRORS);
    bool writable = CanWriteIn(folder);
    SetErrorMode(0);
    if (writable) {
        return true;
    }
    TextBuilder text(300);
    text.AppendText("The Path ");
    text.AppendText(installer.InstallDirectory.c_str());
    text.AppendText(" Points To A Write-Protected Or Read-Only Disk (Perhaps a CDROM).");
    text.AppendText(" The Program Cannot Be Installed Here.  Please Select Another Path");
    text.AppendText(" For Installing ");
    text.AppendText(ProductName);
    text.AppendText(".");
    MessageBox(owner, text.Text(), "Read-Only Disk Warning", MB_OK | MB_ICONSTOP);
    return false;
}

long long RequiredSpace(const Installer& installer) {
    std::string note = JoinPath(installer.StartDirectory, kSpaceNoteFile);
    std::optional<long long> expanded =
        ByteCount(GetPrivateProfileString("Setwise", "ExpandedSize", "", 32, note));
    std::optional<long long> largest =
        ByteCount(GetPrivateProfileString("Setwise", "LargestFile", "", 32, note));
    if (!expanded || !largest) {
        return kDefaultRequiredSpace;
    }
    return *expanded + *largest;
}

bool HasEnoughSpace(const Installer& installer) {
    int drive = AsciiUpper(installer.InstallDirectory[0]) - 'A' + 1;
    // 64-bit: a 32-bit difference wraps for disks with more than 2 GiB free.
    if (DiskFree(drive) - RequiredSpace(installer) >= 1000) {
        return true;
    }
    TextBuilder text(200);
    text.AppendText("There Is Not Enough Space On The Disk To Add The Required Files To ");
    text.AppendText(installer.InstallDirectory.c_str());
    text.AppendText(".  Please Select A Different Drive Or Make Some Room On The One That ");
    text.AppendText("You Have Selected.");
    MessageBox(nullptr, text.Text(), "Insufficient Disk Space", MB_OK | MB_ICONSTOP);
    return false;
}

void PrepareInstallDirectory(Installer& installer, const std::string& path) {
    std::string upper = AsciiUpper(path);
    if (ChDir(upper) != DOS_OK) {
        installer.DirectoryReady = true;
        CreateDirectoryPath(installer, upper);
        if (!installer.DirectoryReady) {
            MessageBox(nullptr,
                       "Cannot Create Directory - Please Verify That The Name Is A Legal "
                       "Directory Name",
                       "Error", MB_OK | MB_ICONSTOP);
        } else {
            installer.DirectoryReady = CanInstallInto(installer, upper, nullptr);
        }
        return;
    }
    if (SameDirectory(upper, installer.StartDirectory)) {
        TextBuilder text(500);
        text.AppendText("Setwise Cannot Install To The Same Directory In Which It Is Located -");
        text.AppendText(" Please Select A Different Directory In Which To Install");
        MessageBox(nullptr, text.Text(), "Error", MB_OK | MB_ICONSTOP);
        installer.DirectoryReady = false;
        return;
    }
    // The drive's root may take files while this directory, a read-only mount or a folder
    // without write permission, does not.
    if (!CanInstallInto(installer, upper, nullptr)) {
        installer.DirectoryReady = false;
        return;
    }
    SearchRec rec;
    FindFirst(JoinPath(upper, "*.*"), 0, rec);
    bool twoFiles = false;
    if (DosError() == DOS_OK) {
        FindNext(rec);
        twoFiles = DosError() == DOS_OK;
    }
    installer.DirectoryReady =
        !twoFiles ||
        MessageBox(nullptr,
                   "The Installation Directory Selected Already Contains Files - Are You Sure "
                   "You Want To Put The Files There?",
                   "Directory Exists", MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void CreateDirectoryPath(Installer& installer, const std::string& path) {
    // The root keeps its backslash; the names below it follow. Any depth is allowed, and a
    // name too long for the host is refused rather than cut.
    std::string level = path.substr(0, 3);
    std::vector<std::string> names;
    for (std::size_t at = 3; at < path.size();) {
        std::size_t slash = path.find('\\', at);
        std::string name = path.substr(at, slash == std::string::npos ? slash : slash - at);
        if (!name.empty()) {
            names.push_back(name);
        }
        at = slash == std::string::npos ? path.size() : slash + 1;
    }
    if (ChDir(level) != DOS_OK) {
        installer.DirectoryReady = false;
        return;
    }
    std::size_t next = 0;
    for (; next < names.size(); ++next) {
        std::string deeper = JoinPath(level, names[next]);
        if (ChDir(deeper) != DOS_OK) {
            break;
        }
        level = deeper;
    }
    for (; next < names.size(); ++next) {
        if (names[next].size() > static_cast<std::size_t>(kMaxName) || ChDir(level) != DOS_OK) {
            installer.DirectoryReady = false;
            return;
        }
        // Whether the level now exists is seen by entering it.
        (void)MkDir(names[next]);
        level = JoinPath(level, names[next]);
        if (ChDir(level) != DOS_OK) {
            installer.DirectoryReady = false;
            return;
        }
    }
}
