// Dialog templates: the dialog resources of both programs, held as data and found by name.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>
#include <vector>

// Window style bits of a dialog, with the values Windows gives them.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_MINIMIZE = 0x20000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    DS_SYSMODAL = 0x00000002,
    DS_SETFONT = 0x00000040,
    DS_MODALFRAME = 0x00000080,
};

// What a control is; the window class only decides its look.
enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,       // the program sets its state
    AutoCheckBox,   // toggles itself when clicked
    ThreeState,     // 0, 1 or 2, set by the program
    AutoThreeState, // cycles 0 -> 1 -> 2 -> 0 when clicked
    RadioButton,
    AutoRadioButton, // checks itself and clears the others of its group when clicked
    GroupBox,
    StaticLeft,
    StaticCenter,
    StaticRight,
    Icon,
    Edit,
    ListBox,
    ComboDropDown,     // an edit field with a list
    ComboDropDownList, // a list only; its text is the selected item
    Shade,             // a decorative panel of the styled look; no code refers to it
};

// Flags of a control in its template.
enum ControlFlag : unsigned {
    CF_NONE = 0,
    CF_GROUP = 0x0001, // starts a group (radio buttons, tab order)
    CF_TABSTOP = 0x0002,
    CF_SORTED = 0x0004, // list and combo boxes keep their items sorted
    CF_NOTIFY = 0x0008, // list boxes send LBN_SELCHANGE and LBN_DBLCLK
    CF_DISABLED = 0x0010,
    CF_HIDDEN = 0x0020,
    CF_READONLY = 0x0040, // edit fields
    CF_VSCROLL = 0x0080,
    CF_BORDER = 0x0100,
};

// A rectangle in dialog units (x and width in quarters of the average character width,
// y and height in eighths of the character height).
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate {
    int id = -1; // -1 for the static texts and panels no code refers to
    ControlKind kind = ControlKind::StaticLeft;
    std::string className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "BorBtn", ...
    std::string text;      // with "&" before the access letter
    DialogRect rect;
    unsigned flags = CF_NONE;
    int limit = 0;   // edit fields: the most characters a user may type; 0 = no limit
    DWORD style = 0; // class-specific style bits (for example a BorShade panel's form)
};

struct DialogTemplate {
    std::string name; // "DIALOG_OPTIONS", "DIALOG_OPTIONS_BWCC"
    std::string caption;
    DialogRect rect; // position (usually 0, 0) and size in dialog units
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    std::string className; // "" for the standard dialog class; "DirSynqR", "BorDlg", ...
    std::string iconName;  // "DIRSYNQR", "DIRSYNQR_BWCC", or ""
    std::string fontName = "Helv";
    int fontSize = 8;
    std::vector<ControlTemplate> controls;

    const ControlTemplate* Control(int id) const;
};

// Registers a template, replacing one of the same name (names are compared ignoring case,
// as resource names are). Program code registers its resources explicitly at start-up.
void RegisterDialogTemplate(DialogTemplate dialogTemplate);
// The registered template of that name, or null.
const DialogTemplate* FindDialogTemplate(std::string_view name);
