// Expanding the distribution files and providing BWCC.DLL in the SYSTEM directory.
#include "common/text_builder.h"
#include "installer/installer.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/file_time.h"
#include "platform/lz/lzexpand.h"
#include "platform/profile/profile.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <array>
#include <utility>

namespace {

// The distribution name and the installed name of each product file, in copying order.
constexpr std::array<std::pair<const char*, const char*>, 8> kFileTable = {{
    {"FILE_ID.DIZ", "FILE_ID.DIZ"},
    {"HELPFILE.WR_", "HELPFILE.WRI"},
    {"README.TXT", "README.TXT"},
    {"REGISTER.TX_", "REGISTER.TXT"},
    {"VENDINFO.DIZ", "VENDINFO.DIZ"},
    {"VENDOR.TXT", "VENDOR.TXT"},
    {"DIRSYN42.EX_", "DIRSYN42.EXE"},
    {"DIRSYN42.HL_", "DIRSYN42.HLP"},
}};

// Names both files, so that the user knows which one is missing and where it should be.
void CannotCopy(const std::string& source, const std::string& target) {
    MessageBox(nullptr, "Cannot Copy File " + source + " To " + target, "Error",
               MB_OK | MB_ICONEXCLAMATION);
}

// Fills stamp only when it returns true; on a failed open or a failed stamp read it stays as the
// caller passed it, so callers must test the result before using the fields.
bool ReadStamp(const std::string& path, DateTime& stamp) {
    DosHandle handle = kNoHandle;
    if (DosOpen(path, OpenAccess::Read, handle) != DOS_OK) {
        return false;
    }
    DWORD packed = 0;
    // The result is kept instead of returned at once, so that the handle is closed whether or not
    // the stamp could be read.
    bool read = GetFTime(handle, packed) == DOS_OK;
    // The file was only read.
    (void)DosClose(handle);
    if (read) {
        UnpackTime(packed, stamp);
    }
    return read;
}

// Settles BWCC.DLL from two facts: whether it is already installed and whether the start directory
// offers BWCC.DL_. Installed and offered leads to the update question, installed alone needs
// nothing, offered alone is expanded, and with neither the user is told and InstallComplete is
// cleared.
void ProvideBwcc(Installer& installer) {
    InstallerDebug(installer, "Begin BWCC-Specific Code");
    std::string distributionPath = JoinPath(installer.StartDirectory, "BWCC.DL_");
    bool available = FileExists(distributionPath);
    InstallerDebug(installer, available ? "BWCC.DL_ Is Available In The Current Directory"
                                        : "BWCC.DL_ Is Not In The Current Directory");
    std::string windowsDirectory = GetWindowsDirectory();
    if (windowsDirectory.empty()) {
        MessageBox(nullptr, "Could Not Find Windows Directory", "Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string systemDirectory = windowsDirectory + "\\SYSTEM";
    std::string installedPath = systemDirectory + "\\BWCC.DLL";
    InstallerDebug(installer, installedPath);
    InstallerDebug(installer, distributionPath);

    if (FileExists(installedPath)) {
        InstallerDebug(installer, "BWCC.DLL Is In Your \\SYSTEM  Directory");
        if (available) {
            OfferSystemFileUpdate(installer, distributionPath, installedPath);
        }
        return;
    }
    InstallerDebug(installer, "BWCC.DLL Is Not Available In Your \\SYSTEM  Directory");
    if (available) {
        // A fresh Windows directory has no SYSTEM folder yet.
        // A folder that cannot be made makes the expansion fail, which reports it.
        (void)MkDir(systemDirectory);
        // ExpandFile has already shown its own message on failure; the entry in MissingFiles is
        // what lets ReportMissingFiles name the path again later.
        if (!ExpandFile(distributionPath, installedPath)) {
            installer.MissingFiles.push_back(installedPath);
        }
        return;
    }
    TextBuilder text(500);
    text.AppendText("The File BWCC.DLL Is Not Present In Your \\WINDOWS\\SYSTEM ");
    text.AppendText("Directory And Is Not Available In The Directory You Are Running ");
    text.AppendText("In Order To Successfully Install ");
    text.AppendText(ProductName);
    text.AppendText(".  Please Obtain This File (It Is Almost Certainly Available From");
    text.AppendText("The Source Where You Obtained ");
    text.AppendText(ProductName);
    text.AppendText(") And Place It In Your \\WINDOWS\\SYSTEM Directory Before Proceeding.");
    text.AppendText("  We Apologize For The Inconvenience.");
    MessageBox(nullptr, text.Text(), "Setwise Cannot Complete Installation", MB_OK | MB_ICONSTOP);
    installer.InstallComplete = false;
}

} // namespace

// Runs BWCC.DLL first and then the product files in table order. One failed file does not stop the
// rest: each failure adds its target path to MissingFiles, so after the call an empty list means
// that nothing attempted here was recorded as missing.
void ExpandDistribution(Installer& installer) {
    InstallerDebug(installer, "Starting UnZip");
    // Must come before ProvideBwcc, which may already add an entry; clearing also keeps a second
    // run from repeating the failures of the first.
    installer.MissingFiles.clear();
    // A modeless dialog, so the call returns at once and the copying goes on while it is up. Its
    // procedure handles no message, and it stays until DestroyWindow below.
    HWND wait = CreateDialog(nullptr, "DIALOG_WAITUNZIP",
                             [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
    ProvideBwcc(installer);
    // The sources are named in full; the current directory only follows them.
    (void)ChDir(installer.StartDirectory);
    for (const auto& [distributionName, installedName] : kFileTable) {
        std::string source = JoinPath(installer.StartDirectory, distributionName);
        std::string target = JoinPath(installer.InstallDirectory, installedName);
        InstallerDebug(installer, source);
        InstallerDebug(installer, target);
        if (!ExpandFile(source, target)) {
            installer.MissingFiles.push_back(target);
        }
    }
    // The notice is optional: when it could not be created the files are still copied, and there
    // is no window to destroy.
    if (wait != nullptr) {
        DestroyWindow(wait);
    }
}

// Copies one file through the LZ library, which expands a compressed source and copies a plain one
// unchanged, so README.TXT and HELPFILE.WR_ take the same road. Each failure shows one message and
// gives false. There is no early return, so the handles, the library and the cursor are always
// released or restored.
bool ExpandFile(const std::string& source, const std::string& target) {
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    // The expander needs nothing set up, so starting it cannot fail.
    (void)LZStart();
    bool copied = false;
    OFSTRUCT sourceInfo;
    OFSTRUCT targetInfo;
    HFILE in = LZOpenFile(source, sourceInfo, OF_READ);
    if (in < 0) {
        CannotCopy(source, target);
    } else {
        // OF_CREATE empties a file that already exists, so the target is opened only once the
        // source is known to open; a missing source leaves an earlier target untouched.
        HFILE out = LZOpenFile(target, targetInfo, OF_CREATE);
        if (out < 0) {
            CannotCopy(source, target);
        } else {
            // The result is a byte count or a negative error code, so 0, from an empty source,
            // counts as copied.
            copied = CopyLZFile(in, out) >= 0;
            if (!copied) {
                CannotCopy(source, target);
            }
            LZClose(out);
        }
        LZClose(in);
    }
    LZDone();
    SetCursor(previous);
    return copied;
}

// Meant for a list with at least one entry; the separator goes before every name but the first, so
// two entries read "first, second".
void ReportMissingFiles(const Installer& installer) {
    std::string text = "These Files Of " + std::string(ProductName) + " Could Not Be Placed: ";
    for (std::size_t i = 0; i < installer.MissingFiles.size(); ++i) {
        text += (i == 0 ? "" : ", ") + installer.MissingFiles[i];
    }
    text += ".  No Program Manager Group Was Created.";
    MessageBox(installer.Welcome, text, "Setwise Cannot Complete Installation",
               MB_OK | MB_ICONSTOP);
}

// Tests by opening for reading, so a file that is there but cannot be opened counts as absent.
bool FileExists(const std::string& path) {
    DosHandle handle = kNoHandle;
    if (DosOpen(path, OpenAccess::Read, handle) != DOS_OK) {
        // Clears the error of the failed open, since absence is an ordinary answer here and a
        // later DosError check should not see it.
        SetDosError(DOS_OK);
        return false;
    }
    return DosClose(handle) == DOS_OK;
}

// The answer describes first in relation to second: StampLater means that first is the newer one.
// If either stamp cannot be read there is no order at all.
StampOrder CompareFileStamps(const std::string& first, const std::string& second) {
    DateTime a;
    DateTime b;
    if (!ReadStamp(first, a) || !ReadStamp(second, b)) {
        return StampUnreadable;
    }
    // The fields run from most to least significant, so the first difference decides. For
    // 1995-12-31 against 1996-01-01 the years differ and the result is StampEarlier; the larger
    // month is never looked at. The loop bound must match the number of fields.
    const WORD fieldsA[] = {a.Year, a.Month, a.Day, a.Hour, a.Min, a.Sec};
    const WORD fieldsB[] = {b.Year, b.Month, b.Day, b.Hour, b.Min, b.Sec};
    for (int i = 0; i < 6; ++i) {
        if (fieldsA[i] != fieldsB[i]) {
            return fieldsA[i] > fieldsB[i] ? StampLater : StampEarlier;
        }
    }
    return StampEqual;
}

// Replaces the installed file only when the distribution copy is strictly newer and the user
// agrees. Neither MissingFiles nor InstallComplete is touched, so a declined or failed update is
// not recorded in them.
void OfferSystemFileUpdate(Installer& installer, const std::string& distributionPath,
                           const std::string& installedPath) {
    StampOrder order = CompareFileStamps(distributionPath, installedPath);
    if (order == StampUnreadable) {
        // Without both dates nobody can tell which copy is newer: the installed one stays.
        MessageBox(nullptr,
                   "Cannot Read The Date And Time Of " + distributionPath + " Or " + installedPath +
                       " - " + installedPath + " Was Left As It Is",
                   "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Equal stamps also end here, so running the installer again with the same file asks nothing.
    if (order != StampLater) {
        InstallerDebug(installer, "Guess We Don't Need An Update...");
        return;
    }
    // Swaps the extension for .SYQ: C:\WINDOWS\SYSTEM\BWCC.DLL becomes C:\WINDOWS\SYSTEM\BWCC.SYQ.
    // A dot before the last backslash belongs to a directory, so C:\WIN.31\BWCC keeps its whole
    // text and becomes C:\WIN.31\BWCC.SYQ. The test of slash against npos is needed because npos
    // is larger than any position and would make every dot look like part of a directory.
    std::size_t dot = installedPath.rfind('.');
    std::size_t slash = installedPath.rfind('\\');
    std::string newPath = (dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? installedPath
                               : installedPath.substr(0, dot)) +
                          ".SYQ";

    TextBuilder text(500);
    text.AppendText("The File ");
    text.AppendText(installedPath.c_str());
    text.AppendText(" In Your \\WINDOWS\\SYSTEM Directory Is Older Than The One Included With");
    text.AppendText(" ");
    text.AppendText(ProductName);
    text.AppendText(".  Do You Wish To Upate To The Later Version?  If You Don't Update");
    text.AppendText("This File, ");
    text.AppendText(ProductName);
    text.AppendText(" _MAY_ Not Run Properly.  If You Select Yes, ");
    text.AppendText(installedPath.c_str());
    text.AppendText(" Will Be Renamed To ");
    text.AppendText(newPath.c_str());
    TextBuilder caption(100);
    caption.AppendText("Update ");
    caption.AppendText(installedPath.c_str());
    caption.AppendText("?");
    if (MessageBox(nullptr, text.Text(), caption.Text(), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    InstallerDebug(installer, "Code To UpDate NewFilePath");
    // The rename has to come before the expansion, which creates its target under the installed
    // name and would otherwise overwrite the only old copy.
    if (DosRename(installedPath, newPath) != DOS_OK) {
        // The old copy could not be kept under its new name, so it is not replaced either.
        MessageBox(nullptr,
                   "Cannot Rename " + installedPath + " To " + newPath + " - " + installedPath +
                       " Was Not Updated",
                   "Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Where the new copy could not be made, the old one is put back, so the system keeps a
    // BWCC.DLL; where even that fails, the user learns where the old one is.
    if (!ExpandFile(distributionPath, installedPath) &&
        DosRename(newPath, installedPath) != DOS_OK) {
        // Reached only when the expansion and the rename back have both failed; after a successful
        // expansion the second rename is not tried, and the old copy stays under its .SYQ name.
        MessageBox(nullptr,
                   "Cannot Rename " + newPath + " Back To " + installedPath +
                       " - The Previous Copy Is Kept As " + newPath,
                   "Error", MB_OK | MB_ICONEXCLAMATION);
    }
}
