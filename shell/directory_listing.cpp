#include "shell/directory_listing.h"

#include "fileops/long_name_paths.h"
#include "fileops/long_names.h"
#include "platform/ascii_case.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_path.h"
#include "platform/user/controls.h"
#include "platform/user/dlg_dir_list.h"
#include "platform/user/list_box.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"

#include <string>

namespace {

constexpr int kFieldTextSize = kMaxPath + 2; // 260 characters and the terminator

// The 16-bit set-current-directory: "x:" changes only the drive, a longer path the drive and
// then its directory. A drive that does not become current counts as failure.
bool MakeCurrent(std::string_view path) {
    std::string dosPath = DosPathFromUserText(path);
    if (dosPath.size() > 3 && dosPath.back() == '\\')
        dosPath.pop_back();
    if (dosPath.size() < 2 || dosPath[1] != ':')
        return ChDir(dosPath) == 0;
    const char drive = AsciiLower(dosPath.substr(0, 1))[0];
    if (ChDir(dosPath.substr(0, 2)) != 0 || CurrentDrive() != drive)
        return false;
    return dosPath.size() == 2 || ChDir(dosPath) == 0;
}

std::string ItemText(HWND window, int listId) {
    const LRESULT index = SendDlgItemMessage(window, listId, LB_GETCURSEL, 0, LPARAM{0});
    std::string item;
    if (index >= 0) {
        SendDlgItemMessage(window, listId, LB_GETTEXT, static_cast<WPARAM>(index), item);
    }
    return item;
}

// A host path typed into the field is taken in its DOS form, which navigation builds on.
std::string FieldText(HWND window, int editId) {
    std::string text;
    GetDlgItemText(window, editId, text, kFieldTextSize);
    return DosPathFromUserText(text);
}

// The long-name listing: the drives from the DOS view, the long-named subdirectories through
// the 32-bit functions, and the current path in the edit field.
void FillLongNames(Program& program, HWND window, int listId, int editId, std::string_view path,
                   ListingFallback fallback) {
    const LongNameListing listing = ListLongNameDirectories(program, path, fallback);
    SetDlgItemText(window, editId, listing.currentPath);
    DlgDirList(window, "*.*", listId, 0, DDL_EXCLUSIVE | DDL_DRIVES);
    for (const std::string& item : listing.items) {
        SendDlgItemMessage(window, listId, LB_ADDSTRING, 0, std::string_view(item));
    }
}

} // namespace

bool ListSetUpDirectory(Program& program, HWND window, int listId, int editId,
                        std::string_view path) {
    if (LongNamesActive(program)) {
        FillLongNames(program, window, listId, editId, path, ListingFallback::RootC);
        return true;
    }
    if (ListDirectory(window, listId, editId, path))
        return true;
    // A directory that cannot be made current is replaced by c:\, silently. Without a drive
    // c the directory that is current is listed, so that the lists still offer the drives.
    if (!ListDirectory(window, listId, editId, "c:\\")) {
        std::string current;
        if (GetDir(0, current) == 0)
            ListDirectory(window, listId, editId, current);
    }
    return false;
}

bool ListDirectory(HWND window, int listId, int editId, std::string_view path) {
    if (!MakeCurrent(path))
        return false;
    return DlgDirList(window, "*.*", listId, editId, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY) !=
           FALSE;
}

void ListDrives(HWND window, int listId) {
    DlgDirList(window, "*.*", listId, 0, DDL_EXCLUSIVE | DDL_DRIVES);
}

void NavigateDirectories(Program& program, HWND window, int listId) {
    const bool separate = program.options.SelectSeparate != 0;
    const std::string item = ItemText(window, listId);
    if (!separate && listId == kDir2List) {
        // List 106 then holds drives only: Dir2 becomes Dir1's path on the chosen drive.
        if (item.size() < 3)
            return;
        std::string dir2 = FieldText(window, kDir1Edit);
        if (dir2.empty())
            return;
        dir2[0] = item[2];
        SetDlgItemText(window, kDir2Edit, dir2);
        program.Dir2Drive = item[2];
        return;
    }
    const int editId = listId == kDir1List ? kDir1Edit : kDir2Edit;
    const std::string field = FieldText(window, editId);
    std::string next = field;
    if (item.size() >= 3 && item[1] == '-') {
        next = std::string(1, item[2]) + ":";
    } else if (!item.empty() && item[0] == '[') {
        next = field + (field.size() > 3 ? "\\" : "") + item.substr(1, item.size() - 2);
    }
    if (LongNamesActive(program)) {
        FillLongNames(program, window, listId, editId, next, ListingFallback::None);
    } else {
        // A path that cannot be entered falls back to the field's own directory; when that
        // fails too, nothing changes, rather than showing what another list left current.
        if (!MakeCurrent(next) && !MakeCurrent(field))
            return;
        std::string current;
        // The drive was just made current, so it has a directory.
        (void)GetDir(0, current);
        ListDirectory(window, listId, editId, current);
    }
    if (!separate)
        SetDlgItemText(window, kDir2Edit,
                       Dir1OnDir2Drive(program, AsciiLower(FieldText(window, kDir1Edit))));
}

std::string Dir1OnDir2Drive(const Program& program, std::string dir1) {
    if (dir1.empty())
        return dir1;
    // A path typed without its drive is on Dir1's current drive; on Dir2's it keeps the rest.
    if (dir1.size() >= 2 && dir1[1] == ':') {
        dir1[0] = program.Dir2Drive;
    } else {
        dir1 = std::string(1, program.Dir2Drive) + ":" + dir1;
    }
    return dir1;
}
