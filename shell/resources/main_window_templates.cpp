/*
 * Builds and registers the main window's dialog templates, the separate and the batch layout each
 * in the plain and the styled look. Separate and Batch start from the frame that MainDialog makes,
 * add their controls and button row, and move the finished template into the registry. Rectangles
 * are given as x, y, width and height, and most horizontal positions derive from the dialog's
 * width, so a change of width moves the columns with it.
 */
#include "shell/resources/main_window_templates.h"

#include "shell/resources/template_maker.h"

namespace {

// A visible pop-up with caption, system menu and minimise button in a dialog frame; it can
// be neither maximised nor resized.
constexpr DWORD kMainStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;

constexpr unsigned kListFlags = CF_VSCROLL | CF_BORDER | CF_TABSTOP;

// The frame both layouts share. The look decides two things here, the registered name and the
// window class; the controls get it separately through AddControl.
DialogTemplate MainDialog(const char* baseName, DialogLook look, int width, int height) {
    DialogTemplate dialog;
    dialog.name = LookName(baseName, look);
    dialog.caption = "DirSynqR";
    dialog.rect = {0, 0, width, height};
    dialog.style = kMainStyle;
    dialog.className = look == DialogLook::Styled ? kStyledMainClass : kPlainMainClass;
    return dialog;
}

struct ButtonRow {
    int id;
    const char* text;
    int width;
};

// Places the buttons from left to right with gaps of 6. The plain separate layout starts at 8 with
// widths of 50, which gives 8, 64, 120 and 176, so the row ends at 226 in a width of 232. Synq
// becomes the default button by its id, wherever it stands in the list.
void AddButtons(DialogTemplate& dialog, DialogLook look, int x, int y,
                std::initializer_list<ButtonRow> buttons) {
    for (const ButtonRow& button : buttons) {
        AddControl(dialog, look, button.id,
                   button.id == kSynqButton ? ControlKind::DefPushButton : ControlKind::PushButton,
                   button.text, {x, y, button.width, 14}, CF_TABSTOP);
        x += button.width + 6;
    }
}

void Separate(DialogLook look) {
    const bool styled = look == DialogLook::Styled;
    const int width = styled ? 256 : 232;
    DialogTemplate dialog = MainDialog("DIALOG_DIRSYNQSEP", look, width, styled ? 184 : 181);
    // Two equal columns with margins and a gap of 8. For a width of 232 each is 104 wide, at 8 and
    // at 120, and the right one ends at 224.
    const int column = (width - 24) / 2;
    // The panels are added before the controls that lie on them: the first spans the two fields,
    // the second the two lists.
    if (styled) {
        AddControl(dialog, look, -1, ControlKind::Shade, "", {4, 4, width - 8, 56});
        AddControl(dialog, look, -1, ControlKind::Shade, "", {4, 62, width - 8, 96});
    }
    AddIcon(dialog, look, 8, 8);
    AddControl(dialog, look, -1, ControlKind::StaticLeft, "Dir  1:", {36, 8, 60, 8});
    AddControl(dialog, look, kDir1Edit, ControlKind::Edit, "", {36, 18, width - 44, 12},
               CF_BORDER | CF_TABSTOP, 259);
    AddControl(dialog, look, -1, ControlKind::StaticLeft, "Dir  2:", {36, 34, 60, 8});
    AddControl(dialog, look, kDir2Edit, ControlKind::Edit, "", {36, 44, width - 44, 12},
               CF_BORDER | CF_TABSTOP, 259);
    AddControl(dialog, look, kDir1Label, ControlKind::StaticLeft, "Directories 1",
               {8, 66, column, 8});
    AddControl(dialog, look, kDir1List, ControlKind::ListBox, "", {8, 76, column, 78},
               kListFlags | CF_SORTED | CF_NOTIFY);
    AddControl(dialog, look, kDir2Label, ControlKind::StaticLeft, "Directories 2",
               {16 + column, 66, column, 8});
    AddControl(dialog, look, kDir2List, ControlKind::ListBox, "", {16 + column, 76, column, 78},
               kListFlags | CF_SORTED | CF_NOTIFY);
    AddButtons(dialog, look, styled ? 20 : 8, styled ? 164 : 161,
               {{kSynqButton, "&Synq", 50},
                {kOptionsButton, styled ? "&Options" : "&Options...", 50},
                {kDoneButton, "&Done", 50},
                {kHelpButton, styled ? "&Help" : "&Help...", 50}});
    RegisterDialogTemplate(std::move(dialog));
}

void Batch(DialogLook look) {
    const bool styled = look == DialogLook::Styled;
    const int width = styled ? 252 : 248;
    DialogTemplate dialog = MainDialog("DIALOG_DIRSYNQBAT", look, width, styled ? 164 : 148);
    if (styled) {
        AddControl(dialog, look, -1, ControlKind::Shade, "", {4, 4, width - 8, 32});
        AddControl(dialog, look, -1, ControlKind::Shade, "", {4, 38, width - 8, 100});
    }
    AddIcon(dialog, look, 8, 8);
    AddControl(dialog, look, -1, ControlKind::StaticLeft, "&Batch File:", {36, 8, 80, 8});
    // The height of a drop-down combo takes in its opened list, hence 80 and not the 12 of an edit
    // field.
    AddControl(dialog, look, kBatchCombo, ControlKind::ComboDropDown, "", {36, 18, width - 44, 80},
               CF_TABSTOP | CF_VSCROLL, 20);
    AddControl(dialog, look, -1, ControlKind::StaticLeft, "Directory Pairs:", {8, 42, 100, 8});
    // Takes kListFlags alone, without the CF_SORTED of the directory lists, so the pairs keep the
    // order in which they are added.
    AddControl(dialog, look, kDir1List, ControlKind::ListBox, "",
               {8, 52, width - 16, styled ? 80 : 72}, kListFlags);
    // The styled look's Done and Help carry their glyphs beside the text, as in the other
    // layout, so they take the room the others can spare.
    if (styled) {
        // The widths and gaps add up to an end at 248 of 252, so a wider button has to take its
        // room from another.
        AddButtons(dialog, look, 4, 144,
                   {{kSynqButton, "&Synq", 28},
                    {kOptionsButton, "&Options...", 40},
                    {kEditSettingsButton, "&Edit DIRSYNQR.INI...", 72},
                    {kDoneButton, "&Done", 38},
                    {kHelpButton, "&Help...", 42}});
    } else {
        // This row ends at 244 of 248, again with only the margin of 4 left.
        AddButtons(dialog, look, 4, 128,
                   {{kSynqButton, "&Synq", 34},
                    {kOptionsButton, "&Options...", 44},
                    {kEditSettingsButton, "&Edit DIRSYNQR.INI...", 76},
                    {kDoneButton, "&Done", 30},
                    {kHelpButton, "&Help...", 32}});
    }
    RegisterDialogTemplate(std::move(dialog));
}

} // namespace

void RegisterMainWindowTemplates() {
    for (DialogLook look : {DialogLook::Plain, DialogLook::Styled}) {
        Separate(look);
        Batch(look);
    }
}
