// A test dialog with one control of every kind, in both looks, for the backend's own tests.
#pragma once

#include "platform/types.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/messages.h"

#include <string>
#include <utility>
#include <vector>

namespace gui_test {

enum : int {
    kHelp = 998,
    kAuto = 201,
    kThree = 202,
    kRadio1 = 203,
    kRadio2 = 204,
    kEdit = 205,
    kList = 206,
    kCombo = 207,
    kChoice = 208,
    kStatus = 209,
    kPlain = 210, // a check box whose state only the program sets
};

// "GUI_EVERYTHING" (plain) or "GUI_EVERYTHING_BWCC" (the styled classes, with a panel).
inline std::string RegisterEverything(bool styled) {
    DialogTemplate dialog;
    dialog.name = styled ? "GUI_EVERYTHING_BWCC" : "GUI_EVERYTHING";
    dialog.caption = "Every Control";
    dialog.rect = {0, 0, 220, 150};
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.className = styled ? "BorDlg" : "";
    dialog.iconName = styled ? "DIRSYNQR_BWCC" : "DIRSYNQR";
    const char* button = styled ? "BorBtn" : "BUTTON";
    const char* check = styled ? "BorCheck" : "BUTTON";
    const char* radio = styled ? "BorRadio" : "BUTTON";
    if (styled) {
        ControlTemplate shade;
        shade.kind = ControlKind::Shade;
        shade.className = "BorShade";
        shade.rect = {4, 4, 212, 120};
        dialog.controls.push_back(shade);
    }
    std::vector<ControlTemplate> controls = {
        {-1, ControlKind::Icon, "STATIC", dialog.iconName, {8, 8, 20, 20}},
        {kAuto,
         ControlKind::AutoCheckBox,
         check,
         "&Auto Check",
         {36, 8, 80, 10},
         CF_TABSTOP | CF_GROUP},
        {kThree, ControlKind::AutoThreeState, check, "&Three State", {36, 20, 80, 10}, CF_TABSTOP},
        {kPlain, ControlKind::CheckBox, check, "&Program Check", {36, 32, 80, 10}, CF_TABSTOP},
        {kRadio1,
         ControlKind::AutoRadioButton,
         radio,
         "Radio &1",
         {36, 44, 80, 10},
         CF_TABSTOP | CF_GROUP},
        {kRadio2, ControlKind::AutoRadioButton, radio, "Radio &2", {36, 56, 80, 10}},
        {-1, ControlKind::StaticLeft, "STATIC", "&Name:", {36, 70, 30, 8}, CF_GROUP},
        {kEdit, ControlKind::Edit, "EDIT", "", {70, 68, 60, 12}, CF_TABSTOP, 10},
        {kList,
         ControlKind::ListBox,
         "LISTBOX",
         "",
         {136, 8, 76, 50},
         CF_TABSTOP | CF_SORTED | CF_NOTIFY | CF_VSCROLL},
        {kCombo, ControlKind::ComboDropDown, "COMBOBOX", "", {136, 64, 76, 50}, CF_TABSTOP, 20},
        {kChoice, ControlKind::ComboDropDownList, "COMBOBOX", "", {136, 82, 76, 50}, CF_TABSTOP},
        {kStatus, ControlKind::StaticCenter, "STATIC", "", {8, 100, 204, 8}},
        {1, ControlKind::DefPushButton, button, "OK", {8, 128, 60, 14}, CF_TABSTOP | CF_GROUP},
        {2, ControlKind::PushButton, button, "Cancel", {80, 128, 60, 14}, CF_TABSTOP},
        {kHelp, ControlKind::PushButton, button, "&Help", {152, 128, 60, 14}, CF_TABSTOP},
    };
    dialog.controls.insert(dialog.controls.end(), controls.begin(), controls.end());
    RegisterDialogTemplate(dialog);
    return dialog.name;
}

// A dialog procedure that fills the lists and records every command it receives; OK and
// Cancel end a modal dialog with their id.
struct Recorder {
    std::vector<std::pair<int, WORD>> commands; // id, notification
    std::vector<LPARAM> activations;            // WM_ACTIVATE's lParam
    DialogProc Proc();
};

} // namespace gui_test
