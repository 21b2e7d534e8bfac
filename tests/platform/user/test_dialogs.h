// Small dialog templates the user-layer tests build their windows from.
#pragma once

#include "platform/user/dialog_template.h"

#include <string>

namespace user_test {

enum : int {
    kEdit = 101,
    kCheck = 102,
    kThreeState = 103,
    kRadioA = 104,
    kRadioB = 105,
    kList = 106,
    kCombo = 107,
    kDropList = 108,
    kStatic = 109,
    kAction = 110,
};

// Registers "TEST_<name>": OK (default), Cancel, an edit with a limit of 8, check boxes,
// two radio buttons, a sorted notifying list, a drop-down combo, a drop-down list, a static
// text and a push button 110.
inline std::string RegisterTestDialog(const std::string& name, DWORD style = 0) {
    DialogTemplate dialog;
    dialog.name = "TEST_" + name;
    dialog.caption = "Test " + name;
    dialog.rect = {0, 0, 200, 120};
    dialog.style |= style;
    dialog.className = "TestClass";
    dialog.controls = {
        {1, ControlKind::DefPushButton, "BUTTON", "&OK", {10, 100, 40, 14}, CF_TABSTOP},
        {2, ControlKind::PushButton, "BUTTON", "&Cancel", {60, 100, 40, 14}, CF_TABSTOP},
        {kEdit, ControlKind::Edit, "EDIT", "", {10, 10, 80, 12}, CF_TABSTOP, 8},
        {kCheck, ControlKind::AutoCheckBox, "BUTTON", "&Check", {10, 25, 80, 10}},
        {kThreeState, ControlKind::ThreeState, "BUTTON", "&Three", {10, 35, 80, 10}},
        {kRadioA, ControlKind::AutoRadioButton, "BUTTON", "Radio &A", {10, 45, 80, 10}, CF_GROUP},
        {kRadioB, ControlKind::AutoRadioButton, "BUTTON", "Radio &B", {10, 55, 80, 10}},
        {kList,
         ControlKind::ListBox,
         "LISTBOX",
         "",
         {100, 10, 80, 40},
         CF_GROUP | CF_SORTED | CF_NOTIFY},
        {kCombo, ControlKind::ComboDropDown, "COMBOBOX", "", {100, 55, 80, 40}},
        {kDropList, ControlKind::ComboDropDownList, "COMBOBOX", "", {100, 70, 80, 40}},
        {kStatic, ControlKind::StaticLeft, "STATIC", "Label", {10, 70, 80, 10}},
        {kAction, ControlKind::PushButton, "BUTTON", "&Action", {110, 100, 40, 14}},
    };
    RegisterDialogTemplate(dialog);
    return dialog.name;
}

} // namespace user_test
