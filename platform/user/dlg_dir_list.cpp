// DlgDirList and DlgDirListComboBox over the DOS directory search and the drive map.
#include "platform/user/dlg_dir_list.h"

#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/user/controls.h"
#include "platform/user/list_box.h"
#include "platform/user/window_internal.h"

#include <string>

using namespace user_detail;

namespace {

// The search attributes of the DDL_ bits that name DOS attributes.
WORD SearchAttributes(UINT attrs) {
    return static_cast<WORD>(attrs & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
}

// Makes the path part of pathSpec current and returns the pattern after it; empty when the
// path cannot be made current.
bool EnterPath(std::string_view pathSpec, std::string& pattern) {
    const std::size_t cut = pathSpec.find_last_of("\\:");
    pattern = std::string(cut == std::string_view::npos ? pathSpec : pathSpec.substr(cut + 1));
    if (pattern.empty())
        pattern = "*.*";
    if (cut == std::string_view::npos)
        return true;
    std::string path(pathSpec.substr(0, cut + 1));
    // "c:\" stays a root; "c:\work\" becomes "c:\work".
    if (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return ChDir(path) == 0;
}

int Fill(HWND dialog, std::string_view pathSpec, int listId, int staticId, UINT attrs,
         UINT addMessage, UINT resetMessage) {
    if (LiveItem(dialog, listId) == nullptr)
        return FALSE;
    std::string pattern;
    if (!EnterPath(pathSpec, pattern))
        return FALSE;
    SendDlgItemMessage(dialog, listId, resetMessage, 0, 0);

    auto add = [&](const std::string& item) {
        SendDlgItemMessage(dialog, listId, addMessage, 0, std::string_view(item));
    };
    if ((attrs & DDL_EXCLUSIVE) == 0) {
        SearchRec rec;
        for (FindFirst(pattern, SearchAttributes(attrs), rec); DosError() == 0; FindNext(rec)) {
            if ((rec.Attr & faDirectory) == 0)
                add(AsciiLower(rec.Name));
        }
    }
    if ((attrs & DDL_DIRECTORY) != 0) {
        SearchRec rec;
        const WORD mask = static_cast<WORD>(faDirectory | SearchAttributes(attrs));
        for (FindFirst("*.*", mask, rec); DosError() == 0; FindNext(rec)) {
            if ((rec.Attr & faDirectory) == 0 || rec.Name == ".")
                continue;
            add("[" + AsciiLower(rec.Name) + "]");
        }
    }
    if ((attrs & DDL_DRIVES) != 0) {
        for (char letter : MappedDrives())
            add(std::string("[-") + AsciiLower(std::string(1, letter)) + "-]");
    }
    if (staticId != 0) {
        std::string current;
        // An unmapped current drive leaves the text empty.
        (void)GetDir(0, current);
        SetDlgItemText(dialog, staticId, AsciiLower(current));
    }
    return TRUE;
}

} // namespace

int DlgDirList(HWND dialog, std::string_view pathSpec, int listId, int staticId, UINT attrs) {
    return Fill(dialog, pathSpec, listId, staticId, attrs, LB_ADDSTRING, LB_RESETCONTENT);
}

int DlgDirListComboBox(HWND dialog, std::string_view pathSpec, int comboId, int staticId,
                       UINT attrs) {
    return Fill(dialog, pathSpec, comboId, staticId, attrs, CB_ADDSTRING, CB_RESETCONTENT);
}
