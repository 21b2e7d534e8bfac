/*
 * Builds dialog templates one control at a time and settles how the two looks differ. A caller
 * names the template with LookName, then passes the same look to AddControl and AddIcon, which
 * append to the template's control list in call order. Both get the window class from ClassOf, so
 * the class names are chosen in one place.
 */
#include "shell/resources/template_maker.h"

namespace {

std::string ClassOf(ControlKind kind, DialogLook look) {
    const bool styled = look == DialogLook::Styled;
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return styled ? "BorBtn" : "BUTTON";
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::ThreeState:
    case ControlKind::AutoThreeState:
        return styled ? "BorCheck" : "BUTTON";
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
        return styled ? "BorRadio" : "BUTTON";
    // In the styled look a group box takes the class of a Shade panel; edits, lists, combos and
    // statics keep one class in both looks.
    case ControlKind::GroupBox:
        return styled ? "BorShade" : "BUTTON";
    case ControlKind::Shade:
        return "BorShade";
    case ControlKind::Edit:
        return "EDIT";
    case ControlKind::ListBox:
        return "LISTBOX";
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropDownList:
        return "COMBOBOX";
    case ControlKind::StaticLeft:
    case ControlKind::StaticCenter:
    case ControlKind::StaticRight:
    case ControlKind::Icon:
        return "STATIC";
    }
    // A kind with no case above ends up here and becomes a STATIC.
    return "STATIC";
}

} // namespace

std::string LookName(const std::string& baseName, DialogLook look) {
    return look == DialogLook::Styled ? baseName + "_BWCC" : baseName;
}

void AddControl(DialogTemplate& dialog, DialogLook look, int id, ControlKind kind,
                const std::string& text, DialogRect rect, unsigned flags, int limit) {
    ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.className = ClassOf(kind, look);
    control.text = text;
    control.rect = rect;
    control.flags = flags;
    control.limit = limit;
    dialog.controls.push_back(std::move(control));
}

void AddIcon(DialogTemplate& dialog, DialogLook look, int x, int y) {
    // Set before AddControl, which takes it as the control's text, so the template and its icon
    // control name the same icon. A second call would replace iconName but append another control.
    dialog.iconName = look == DialogLook::Styled ? "DIRSYNQR_BWCC" : "DIRSYNQR";
    AddControl(dialog, look, -1, ControlKind::Icon, dialog.iconName, {x, y, 20, 20});
}
