/*
 * Builds the installer's three dialog templates in code and registers them under their names. Each
 * builder function fills a DialogTemplate from a few helpers for icons, text lines and buttons,
 * which keep the layout on common columns and rows. Code that opens a dialog finds it by the
 * registered name, so registration has to come first, as RunSetwise does before it creates the
 * welcome window.
 */
#include "installer/resources/installer_dialogs.h"

#include "installer/installer.h"
#include "platform/user/dialog_template.h"

#include <string>
#include <vector>

namespace {

// Text starts to the right of an icon that spans 8 to 28. Rows are 10 apart and 8 high, which
// leaves a gap of 2.
constexpr int kTextX = 36;
constexpr int kLine = 10;

// For an icon control the text field holds the name of the icon resource. The id -1 is shared by
// controls that are not addressed singly.
ControlTemplate Icon(int x, int y) {
    return {-1, ControlKind::Icon, "STATIC", "APPNAME", {x, y, 20, 20}};
}

// Fixed lines of text beside the icon, from row y on.
void AddLines(DialogTemplate& dialog, const std::vector<const char*>& lines, int y, int width,
              ControlKind kind = ControlKind::StaticLeft) {
    // Three lines from y = 10 land on rows 10, 20 and 30. The caller's y is unchanged, so a
    // following block needs its own start row.
    for (const char* line : lines) {
        dialog.controls.push_back({-1, kind, "STATIC", line, {kTextX, y, width, 8}});
        y += kLine;
    }
}

// Only id 1 opens a group, so the button with id 2 added after it belongs to the same one.
// RunSetwise handles the welcome window's two buttons as IDOK and IDCANCEL, so the ids must keep
// matching those.
ControlTemplate Button(int id, ControlKind kind, const char* text, int x, int y) {
    return {id, kind, "BUTTON", text, {x, y, 60, 14}, CF_TABSTOP | (id == 1 ? CF_GROUP : 0u)};
}

DialogTemplate Welcome() {
    DialogTemplate dialog;
    dialog.name = "DIALOG_WELCOME";
    // RunSetwise replaces this caption with WelcomeTitle at WM_INITDIALOG, and a second copy
    // searches for that title.
    dialog.caption = "Setwise";
    dialog.rect = {0, 0, 250, 110};
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    dialog.iconName = "APPNAME";
    dialog.controls.push_back(Icon(8, 10));
    AddLines(dialog,
             {"This Procedure Will Allow You To Install DirSynqR v4.2",
              "On Your Hard Disk.  You Can Exit The Procedure At", "Any Time If You Wish.  "},
             10, 206);
    AddLines(dialog, {"Press Exit When You Are Finished Installing DirSynqR v4.2"}, 52, 206);
    dialog.controls.push_back(Button(1, ControlKind::DefPushButton, "Continue", 55, 84));
    dialog.controls.push_back(Button(2, ControlKind::PushButton, "Exit", 135, 84));
    return dialog;
}

DialogTemplate SelectDirectory() {
    DialogTemplate dialog;
    dialog.name = "DIALOG_SELECTDIRECTORY";
    dialog.caption = "Directory Selection";
    dialog.rect = {0, 0, 260, 130};
    dialog.iconName = "APPNAME";
    dialog.controls.push_back(Icon(8, 10));
    // The second icon mirrors the first: text spans 36 to 226 and ends short of this icon at 232.
    dialog.controls.push_back(Icon(232, 10));
    AddLines(dialog, {"Please Enter The Directory In Which You Wish To Install "}, 10, 190,
             ControlKind::StaticCenter);
    // Starts empty and has an id of its own so that its text can be set at run time. Row 20 lies
    // between the text blocks at 10 and 36.
    dialog.controls.push_back(
        {IDC_PRODUCTNAME, ControlKind::StaticCenter, "STATIC", "", {kTextX, 20, 190, 8}});
    AddLines(dialog,
             {"The Default Directory Is Shown.  You May Use This Or",
              "Enter Another Path If You Like.  Press Continue To",
              "Use/Create This Directory When You're Ready"},
             36, 190, ControlKind::StaticCenter);
    ControlTemplate edit{IDC_DIRECTORY,
                         ControlKind::Edit,
                         "EDIT",
                         "",
                         {kTextX, 74, 190, 12},
                         CF_TABSTOP | CF_BORDER | CF_GROUP};
    edit.limit = kDirectoryFieldLimit;
    dialog.controls.push_back(edit);
    dialog.controls.push_back(Button(1, ControlKind::DefPushButton, "Continue", 60, 104));
    dialog.controls.push_back(Button(2, ControlKind::PushButton, "Exit", 140, 104));
    return dialog;
}

// Has no buttons, so the dialog itself offers no command to stop the work.
DialogTemplate WaitUnzip() {
    DialogTemplate dialog;
    dialog.name = "DIALOG_WAITUNZIP";
    dialog.caption = "Installing....";
    dialog.rect = {0, 0, 180, 56};
    dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    dialog.iconName = "APPNAME";
    dialog.controls.push_back(Icon(8, 12));
    AddLines(dialog, {"Please Wait While We Create", "The Necessary Files ", " On Your Drive..."},
             10, 136, ControlKind::StaticCenter);
    return dialog;
}

} // namespace

void RegisterInstallerDialogs() {
    RegisterDialogTemplate(Welcome());
    RegisterDialogTemplate(SelectDirectory());
    RegisterDialogTemplate(WaitUnzip());
}
