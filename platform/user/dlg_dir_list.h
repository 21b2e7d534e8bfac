// DlgDirList / DlgDirListComboBox: a list of files, directories and drives from a DOS search.
#pragma once

#include "platform/types.h"

#include <string_view>

enum : UINT {
    DDL_READWRITE = 0x0000,
    DDL_READONLY = 0x0001,
    DDL_HIDDEN = 0x0002,
    DDL_SYSTEM = 0x0004,
    DDL_DIRECTORY = 0x0010,
    DDL_ARCHIVE = 0x0020,
    DDL_DRIVES = 0x4000,
    DDL_EXCLUSIVE = 0x8000,
};

// pathSpec is a file pattern, optionally after a path that is made current first. The list
// listId is emptied and filled: matching files (unless DDL_EXCLUSIVE), subdirectories as
// "[name]" and the parent as "[..]" (DDL_DIRECTORY), and every mapped drive as "[-x-]"
// (DDL_DRIVES), names in lower case. The item staticId (0: none) receives the current
// directory in lower case. Returns FALSE when the path cannot be made current.
int DlgDirList(HWND dialog, std::string_view pathSpec, int listId, int staticId, UINT attrs);
int DlgDirListComboBox(HWND dialog, std::string_view pathSpec, int comboId, int staticId,
                       UINT attrs);
