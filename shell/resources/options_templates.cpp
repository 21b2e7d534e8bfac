/*
 * Builds and registers the templates of the Options and the Include/Exclude dialog, each in the
 * plain and the styled look. Options and Include take an empty frame from OptionsDialog, fill it
 * and move it into the registry. AddColumn stacks radio buttons or check boxes and returns the
 * next free line, which is how Options puts its check boxes below its radio buttons. The control
 * ids must agree with those the dialog code binds to its values.
 */
#include "shell/resources/options_templates.h"

#include "shell/resources/template_maker.h"

namespace {

constexpr DWORD kOptionsStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The frame both dialogs share. It is a function local to these templates, not the OptionsDialog
// class that runs the Options command.
DialogTemplate OptionsDialog(const char* baseName, const char* caption, DialogLook look, int width,
                             int height) {
    DialogTemplate dialog;
    dialog.name = LookName(baseName, look);
    dialog.caption = caption;
    dialog.rect = {0, 0, width, height};
    dialog.style = kOptionsStyle;
    dialog.className = look == DialogLook::Styled ? "BorDlgUp" : "";
    return dialog;
}

struct Choice {
    int id;
    const char* text;
};

// A framed column of radio buttons or check boxes, one per line; the first starts the group.
int AddColumn(DialogTemplate& dialog, DialogLook look, ControlKind kind, int x, int y, int width,
              std::initializer_list<Choice> choices) {
    bool first = true;
    for (const Choice& choice : choices) {
        AddControl(dialog, look, choice.id, kind, choice.text, {x, y, width, 10},
                   CF_TABSTOP | (first ? unsigned(CF_GROUP) : 0u));
        // Turns false after the first radio button, so the others join its group. For check boxes
        // it stays true, so each opens a group of its own, and the first of them also closes the
        // radio group added before it.
        first = kind != ControlKind::AutoRadioButton;
        y += 12;
    }
    // The line after the last choice: five rows from 16 return 76.
    return y;
}

void Options(DialogLook look) {
    const bool styled = look == DialogLook::Styled;
    DialogTemplate dialog =
        OptionsDialog("DIALOG_OPTIONS", "Options", look, 296, styled ? 182 : 188);
    // The frame runs from 4 to 80 and so encloses the five radio buttons, whose last line ends at
    // 74. A sixth would need a taller frame.
    AddControl(dialog, look, -1, ControlKind::GroupBox, "Directory Selection Modes",
               {6, 4, 140, 76});
    int left = AddColumn(dialog, look, ControlKind::AutoRadioButton, 12, 16, 130,
                         {{kSelectSeparateRadio, "Select &Each Directory Separately"},
                          {kUseDir1Radio, "Use Dir1's &Directory Structure"},
                          {kUseDir1AndRadio, "Use Dir1 AND &ALL SUBDIRECTORIES"},
                          {kUseSubOnlyRadio, "Use Dir1's SUBDIRECTORIES &ONLY"},
                          {kUseBatchFileRadio, "Use &Batch File Method"}});
    // Starts 8 below the returned line, at 84, which clears the bottom of the frame at 80.
    AddColumn(dialog, look, ControlKind::AutoCheckBox, 12, left + 8, 134,
              {{kConfirmCheck, "&Confirm On Each File"},
               {kBackupCheck, "C&reate Backup Files"},
               {kNewDirCheck, "Create &New Directories If Needed"}});
    AddControl(dialog, look, -1, ControlKind::GroupBox, "File Synq Modes", {152, 4, 138, 64});
    // A new column opens a new group, so a choice here leaves the directory mode on the left as it
    // is. Four rows from 16 return 64, and the check boxes below start at 72.
    int right = AddColumn(dialog, look, ControlKind::AutoRadioButton, 158, 16, 128,
                          {{kSynqOnlyRadio, "Synq &Matching Files Only"},
                           {kAdd1To2Radio, "Add New Files &From Dir1 To Dir2"},
                           {kAddBothWaysRadio, "Add New Files Bidirec&tionally"},
                           {kCleanUpRadio, "Clean&Up (Copy Dir1 -> Dir2)"}});
    AddColumn(dialog, look, ControlKind::AutoCheckBox, 158, right + 8, 132,
              {{kSaveDefaultsCheck, "&Save As Default Settings"},
               {kSaveOptionFileCheck, "Save As O&PTIONS.SYQ In Dir1"},
               {kIgnoreOptSyqCheck, "I&gnore All OPTIONS.SYQ Files"},
               {kBorlandLookCheck, "Use \"Borland Loo&k\" Graphics"},
               {kLongNamesCheck, "Use &Win '95 Long File Names"}});
    // The styled dialog is 6 units lower than the plain one, and its button row moves up by the
    // same 6.
    const int buttons = styled ? 162 : 168;
    AddIcon(dialog, look, 10, buttons - 4);
    // A second icon at the right end, from the same icon name. The row between the two runs from
    // 44 to 258, and this one starts at 266.
    AddControl(dialog, look, -1, ControlKind::Icon, dialog.iconName, {266, buttons - 4, 20, 20});
    // Ids 1 and 2 are IDOK and IDCANCEL, the results OptionsCommand tests after the dialog has
    // ended.
    AddControl(dialog, look, 1, ControlKind::DefPushButton, "OK", {44, buttons, 48, 14},
               CF_TABSTOP);
    AddControl(dialog, look, 2, ControlKind::PushButton, "Cancel", {98, buttons, 48, 14},
               CF_TABSTOP);
    AddControl(dialog, look, kIncExcButton, ControlKind::PushButton,
               styled ? "&Inc/Exc..." : "&Inc/Exc ...", {152, buttons, 52, 14}, CF_TABSTOP);
    AddControl(dialog, look, kOptionsHelpButton, ControlKind::PushButton, "&Help",
               {210, buttons, 48, 14}, CF_TABSTOP);
    RegisterDialogTemplate(std::move(dialog));
}

void Include(DialogLook look) {
    const bool styled = look == DialogLook::Styled;
    const int width = styled ? 248 : 264;
    DialogTemplate dialog =
        OptionsDialog("DIALOG_INCLUDE", "Include/Exclude Files", look, width, styled ? 180 : 166);
    AddIcon(dialog, look, 8, 6);
    const int fieldX = 104;
    // The fields take what is left after a right margin of 8: 152 in the plain width of 264, 136
    // in the styled 248. They start at 104, just past the Exclude buttons, which end at 98.
    const int fieldWidth = width - fieldX - 8;
    AddControl(dialog, look, -1, ControlKind::StaticLeft,
               "Files With The Extensions:", {34, 8, 120, 8});
    AddControl(dialog, look, kInclRadio, ControlKind::AutoRadioButton, "Include", {8, 30, 44, 10},
               CF_GROUP | CF_TABSTOP);
    AddControl(dialog, look, kExclRadio, ControlKind::AutoRadioButton, "Exclude", {54, 30, 44, 10},
               CF_TABSTOP);
    // CF_GROUP on the field closes the radio pair before it, so the Include/Exclude choice for
    // extensions stays apart from the one for specific files further down.
    AddControl(dialog, look, kExtensionsEdit, ControlKind::Edit, "", {fieldX, 29, fieldWidth, 12},
               CF_BORDER | CF_TABSTOP | CF_GROUP, 210);
    AddControl(dialog, look, -1, ControlKind::StaticLeft,
               "The Following Specific Files:", {8, 46, 140, 8});
    AddControl(dialog, look, kInclFileRadio, ControlKind::AutoRadioButton, "Include",
               {8, 58, 44, 10}, CF_GROUP | CF_TABSTOP);
    AddControl(dialog, look, kExclFileRadio, ControlKind::AutoRadioButton, "Exclude",
               {54, 58, 44, 10}, CF_TABSTOP);
    AddControl(dialog, look, kSpecificFilesEdit, ControlKind::Edit, "",
               {fieldX, 57, fieldWidth, 12}, CF_BORDER | CF_TABSTOP | CF_GROUP, 255);
    AddControl(dialog, look, -1, ControlKind::GroupBox,
               "File Attributes:", {6, 74, width - 12, 28});
    // A quarter of the inner width for each attribute. The plain look gets 60, so the boxes stand
    // at 12, 72, 132 and 192, each 56 wide, and the last ends at 248 inside a frame that ends at
    // 258.
    const int attrWidth = (width - 24) / 4;
    int x = 12;
    for (Choice choice : {Choice{kArchiveCheck, "a=archive"}, Choice{kReadOnlyCheck, "r=read-only"},
                          Choice{kHiddenCheck, "h=hidden"}, Choice{kSystemCheck, "s=system"}}) {
        // Three-state boxes, so an attribute can be left in a state that is neither ticked nor
        // unticked.
        AddControl(dialog, look, choice.id, ControlKind::AutoThreeState, choice.text,
                   {x, 86, attrWidth - 4, 10}, CF_TABSTOP);
        x += attrWidth;
    }
    AddControl(dialog, look, kExclDaysCheck, ControlKind::AutoCheckBox,
               styled ? "Exclude Files Older Than" : "Exclude Files Older Than ", {8, 110, 100, 10},
               CF_TABSTOP);
    AddControl(dialog, look, kExclDaysEdit, ControlKind::Edit, "", {110, 109, 28, 12},
               CF_BORDER | CF_TABSTOP, 5);
    AddControl(dialog, look, -1, ControlKind::StaticLeft, styled ? "Days" : "Days ",
               {142, 111, 30, 8});
    AddControl(dialog, look, -1, ControlKind::StaticLeft,
               styled ? "AND Delete Such Files From Drive" : "AND Delete Such Files From Drive ",
               {8, 128, 130, 8});
    // The height of 70 includes the opened list, as with any drop-down combo.
    AddControl(dialog, look, kDriveList, ControlKind::ComboDropDownList, "", {140, 126, 50, 70},
               CF_TABSTOP | CF_VSCROLL);
    const int buttons = styled ? 158 : 146;
    // The two buttons stand around the middle with 12 between them: at a width of 264, OK runs
    // from 76 to 126 and Cancel from 138 to 188.
    AddControl(dialog, look, 1, ControlKind::DefPushButton, "OK", {width / 2 - 56, buttons, 50, 14},
               CF_TABSTOP);
    AddControl(dialog, look, 2, ControlKind::PushButton, "Cancel", {width / 2 + 6, buttons, 50, 14},
               CF_TABSTOP);
    RegisterDialogTemplate(std::move(dialog));
}

} // namespace

// Registers both looks whichever is in use, because the variant is picked by name only when a
// dialog is opened.
void RegisterOptionsTemplates() {
    for (DialogLook look : {DialogLook::Plain, DialogLook::Styled}) {
        Options(look);
        Include(look);
    }
}
