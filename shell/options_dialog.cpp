/*
 * Runs the Options command: OptionsCommand remembers the values that shape the main window, reads
 * the directory fields, loads Dir1's options and shows the dialog in a loop. After OK the checks
 * are committed to OptionsDialogValues, copied into the live OptionSet and judged by SaveAfterOk,
 * which writes the files, asks for a restart, or takes the shaping values back and has the dialog
 * shown again. OptionsDialogValues is shared by all these steps, so the commit must come before
 * the copy, and the copy before the comparison with the remembered values.
 */
#include "shell/options_dialog.h"

#include "fileops/long_name_paths.h"
#include "fileops/long_names.h"
#include "platform/ascii_case.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog_window.h"
#include "platform/user/controls.h"
#include "platform/user/help.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "settings/option_files.h"
#include "settings/settings_file.h"
#include "shell/dialog_checks.h"
#include "shell/dialog_variant.h"
#include "shell/include_dialog.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"
#include "shell/resources/options_templates.h"

#include <array>
#include <memory>
#include <string>

namespace {

constexpr int kFieldTextSize = kMaxPath + 2; // 260 characters and the terminator
constexpr DWORD kOptionsHelpContext = 17;

// Ties each control to the field it fills. The count must match the rows: a larger one would
// compile and leave rows with id 0 and a null member pointer.
constexpr std::array<CheckRow<OptionsDialogData>, 17> kChecks{{
    {kSelectSeparateRadio, &OptionsDialogData::SelectSeparate},
    {kUseDir1Radio, &OptionsDialogData::UseDir1},
    {kUseDir1AndRadio, &OptionsDialogData::UseDir1And},
    {kUseSubOnlyRadio, &OptionsDialogData::UseSubOnly},
    {kUseBatchFileRadio, &OptionsDialogData::UseBatchFile},
    {kSynqOnlyRadio, &OptionsDialogData::SynqOnly},
    {kAdd1To2Radio, &OptionsDialogData::Add1To2},
    {kAddBothWaysRadio, &OptionsDialogData::AddBothWays},
    {kCleanUpRadio, &OptionsDialogData::CleanUp},
    {kConfirmCheck, &OptionsDialogData::ConfirmEveryFile},
    {kBackupCheck, &OptionsDialogData::CreateBackup},
    {kNewDirCheck, &OptionsDialogData::CreateNewDir},
    {kSaveDefaultsCheck, &OptionsDialogData::SaveAsDefaults},
    {kSaveOptionFileCheck, &OptionsDialogData::SaveAsOptionFile},
    {kIgnoreOptSyqCheck, &OptionsDialogData::IgnoreOptSyq},
    {kBorlandLookCheck, &OptionsDialogData::UseBorDlg},
    {kLongNamesCheck, &OptionsDialogData::UseLongFileNames},
}};

// One showing of the dialog. OptionsCommand makes a new one for each pass, so the checks start
// from what OptionsDialogValues holds at that moment.
class OptionsDialog : public DialogWindow {
public:
    OptionsDialog(Program& program, HWND parent)
        : DialogWindow(parent, DialogVariant(program, "DIALOG_OPTIONS")), program_(program),
          checks_(*this, kChecks, program.options.OptionsDialogValues) {}

    // The dialog's values into OptionsDialogValues, once it ended with OK.
    void Commit() { checks_.Commit(program_.options.OptionsDialogValues); }

protected:
    void SetupWindow() override {
        SetWindowText(Handle(), program_.options.OptionsFromOptionFile
                                    ? "These Options Are From OPTIONS.SYQ In Dir1"
                                    : "These Options Are From DIRSYNQR.INI");
        // BwccLook also asks for BwccPresent, so without the module this choice would have no
        // effect; the box is shown but cannot be changed.
        if (!program_.flags.BwccPresent)
            EnableWindow(GetDlgItem(Handle(), kBorlandLookCheck), FALSE);
        if (!program_.flags.IsWin95)
            EnableWindow(GetDlgItem(Handle(), kLongNamesCheck), FALSE);
    }

    // The two extra buttons are dealt with here and leave the dialog open; OK, Cancel and the rest
    // go to the base class.
    bool Command(int id, int notifyCode) override {
        if (id == kIncExcButton) {
            IncludeCommand(program_, Handle());
            return true;
        }
        if (id == kOptionsHelpButton) {
            WinHelp(GetActiveWindow(), HelpFile, HELP_CONTEXT, kOptionsHelpContext);
            return true;
        }
        return DialogWindow::Command(id, notifyCode);
    }

private:
    Program& program_;
    CheckBindings<OptionsDialogData, kChecks.size()> checks_;
};

// The seven values whose change reshapes the main window, so they need a restart.
struct Shaping {
    std::int16_t SelectSeparate, UseDir1, UseDir1And, UseSubOnly, UseBatchFile, UseBorDlg,
        UseLongFileNames;
    // Compares member by member, so a value added to this struct takes part in the restart test
    // without further code.
    bool operator==(const Shaping&) const = default;
};

// The values must stand in the order of Shaping's members. They share one type, so a swapped pair
// would compile unnoticed.
Shaping ShapingOf(const OptionSet& options) {
    return {options.SelectSeparate, options.UseDir1,   options.UseDir1And,      options.UseSubOnly,
            options.UseBatchFile,   options.UseBorDlg, options.UseLongFileNames};
}

// Restores the live options and the dialog's values together. The next dialog is built from the
// latter, so restoring the live ones alone would show the refused choice again and let the next OK
// take it.
void PutShapingBack(OptionSet& options, const Shaping& shaping) {
    OptionsDialogData& values = options.OptionsDialogValues;
    options.SelectSeparate = values.SelectSeparate = shaping.SelectSeparate;
    options.UseDir1 = values.UseDir1 = shaping.UseDir1;
    options.UseDir1And = values.UseDir1And = shaping.UseDir1And;
    options.UseSubOnly = values.UseSubOnly = shaping.UseSubOnly;
    options.UseBatchFile = values.UseBatchFile = shaping.UseBatchFile;
    options.UseBorDlg = values.UseBorDlg = shaping.UseBorDlg;
    options.UseLongFileNames = values.UseLongFileNames = shaping.UseLongFileNames;
}

// Step 2: Dir1 and Dir2 from the main window's fields; the batch layout has none, so the
// texts read last time stay.
void ReadDirectoryFields(Program& program) {
    const HWND main = program.mainWindow;
    if (GetDlgItem(main, kDir1Edit) != nullptr) {
        GetDlgItemText(main, kDir1Edit, program.Dir1FieldText, kFieldTextSize);
        GetDlgItemText(main, kDir2Edit, program.Dir2FieldText, kFieldTextSize);
    }
    // With long names active both paths are derived together, because Dir2 may be Dir1's path on
    // another drive rather than a text of its own. Otherwise each path is its field's text, cut to
    // kMaxPath characters.
    if (LongNamesActive(program)) {
        const DerivedPaths paths = DerivePairPaths(
            program, program.Dir1FieldText, program.Dir2FieldText,
            program.options.SelectSeparate == 1 ? Dir2Source::OwnText : Dir2Source::Dir1OnItsDrive);
        program.pair.Dir1Path = paths.dir1Path;
        program.pair.Dir2Path = paths.dir2Path;
    } else {
        program.pair.Dir1Path = program.Dir1FieldText.substr(0, kMaxPath);
        program.pair.Dir2Path = program.Dir2FieldText.substr(0, kMaxPath);
    }
    // Lowered last, so that the derivation above still sees the texts in the case they were typed.
    program.Dir1FieldText = AsciiLower(program.Dir1FieldText);
    program.Dir2FieldText = AsciiLower(program.Dir2FieldText);
    program.pair.Dir1Path = AsciiLower(program.pair.Dir1Path);
    program.pair.Dir2Path = AsciiLower(program.pair.Dir2Path);
}

void LoadOptionsOfDir1(Program& program) {
    OptionSet& options = program.options;
    if (options.UseBatchFile != 1) {
        LoadDirectoryOptions(program, program.pair.Dir1Path);
        return;
    }
    // A batch run has no one Dir1, so the dialog shows the session's values.
    const std::int16_t ignore = options.IgnoreOptSyq;
    // Forced to 1 for this one call and put back after it, so the user's own choice is not lost.
    options.IgnoreOptSyq = 1;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    options.IgnoreOptSyq = ignore;
}

// Copies the dialog's values into the live options. The two save checks are left out: they are
// requests for this one OK, and SaveAfterOk reads them straight from OptionsDialogValues.
void TakeOptionsValues(OptionSet& options) {
    const OptionsDialogData& values = options.OptionsDialogValues;
    options.SelectSeparate = values.SelectSeparate;
    options.UseDir1 = values.UseDir1;
    options.UseDir1And = values.UseDir1And;
    options.UseSubOnly = values.UseSubOnly;
    options.UseBatchFile = values.UseBatchFile;
    options.SynqOnly = values.SynqOnly;
    options.Add1To2 = values.Add1To2;
    options.AddBothWays = values.AddBothWays;
    options.CleanUp = values.CleanUp;
    options.ConfirmEveryFile = values.ConfirmEveryFile;
    options.CreateBackup = values.CreateBackup;
    options.CreateNewDir = values.CreateNewDir;
    options.IgnoreOptSyq = values.IgnoreOptSyq;
    options.UseBorDlg = values.UseBorDlg;
    options.UseLongFileNames = values.UseLongFileNames;
    OverridableOptions& session = options.SessionOptions;
    session.CreateNewDir = options.CreateNewDir;
    // Values that came from Dir1's option file belong to that directory, so they stay out of the
    // session's set. CreateNewDir is carried over in both cases.
    if (!options.OptionsFromOptionFile) {
        session.SynqOnly = options.SynqOnly;
        session.Add1To2 = options.Add1To2;
        session.AddBothWays = options.AddBothWays;
        session.CleanUp = options.CleanUp;
        session.ConfirmEveryFile = options.ConfirmEveryFile;
        session.CreateBackup = options.CreateBackup;
    }
    // The Include/Exclude dialog may have changed the extensions.
    ParseExtensionList(options);
}

void OptionsMessage(Program& program, const char* text) {
    LookMessage(program, program.mainWindow, text, "Options", MB_OK | MB_ICONINFORMATION);
}

// Tells OptionsCommand whether to leave its loop or to show the dialog again.
enum class AfterOk { Done, Reopen };

// Writes the option file first, then the defaults. Reopen comes back only when a shaping value
// changed and did not reach the settings file: with UseBatchFile going from 0 to 1 and
// SaveAsDefaults unticked, it is put back to 0 and the dialog returns.
AfterOk SaveAfterOk(Program& program, const Shaping& remembered) {
    OptionSet& options = program.options;
    const OptionsDialogData& values = options.OptionsDialogValues;
    bool optionFileWritten = false;
    if (values.SaveAsOptionFile) {
        std::string dir1;
        // Read afresh from the window; the batch layout has no such field, so there the text of
        // the last read stands in.
        GetDlgItemText(program.mainWindow, kDir1Edit, dir1, kFieldTextSize);
        if (GetDlgItem(program.mainWindow, kDir1Edit) == nullptr)
            dir1 = program.Dir1FieldText;
        if (dir1.empty()) {
            // Without a Dir1 the file would land in whatever directory is current.
            PlainMessage(program.mainWindow, "Directory Path 1 is invalid and will not be saved",
                         "Error", MB_OK | MB_ICONEXCLAMATION);
        } else {
            program.pair.Dir1Path = dir1.substr(0, kMaxPath);
            // A file that could not be written told the user nothing about where the
            // options went: they are this session's only.
            optionFileWritten = WriteOptionFile(program, program.pair.Dir1Path);
        }
    }
    // The options already hold the new values here. This must be worked out before PutShapingBack,
    // which makes the two sides equal.
    const bool changed = !(ShapingOf(options) == remembered);
    if (values.SaveAsDefaults) {
        if (SaveSettings(program.options)) {
            // Set only after the save succeeded, since the next main window acts on it.
            if (options.UseLongFileNames != remembered.UseLongFileNames) {
                program.LongNamesChanged = 1;
            }
            if (!changed) {
                OptionsMessage(program, "New Option Settings Have Been Saved As Defaults");
                return AfterOk::Done;
            }
            OptionsMessage(program, "New Option Settings Will Be Saved As Defaults");
            // The flag is set before the close is asked for. The message is posted, not sent, so
            // this command returns and clears its save requests before the window handles it.
            program.flags.RestartRequested = 1;
            PostMessage(program.mainWindow, WM_CLOSE, 0, 0);
            return AfterOk::Done;
        }
        // The failed writes have been reported key by key. Nothing is called saved, and a
        // change that takes a restart cannot take effect from a file that does not hold it.
        if (!changed)
            return AfterOk::Done;
    } else if (!changed) {
        // Says nothing when the option file was written, because the options then outlive the
        // session.
        if (!optionFileWritten) {
            OptionsMessage(program, "Option Settings Will Be Used For This Session Only");
        }
        return AfterOk::Done;
    }
    // Reached when a shaping value changed and saving as defaults was either not asked for or
    // failed.
    PutShapingBack(options, remembered);
    PlainMessage(program.mainWindow,
                 std::string("Changes To Directory Selection Modes, ") +
                     "Use Borland Look Graphics Or Use Win '95 Long File Names Must Be Saved As "
                     "Default Settings. ",
                 "Options", MB_OK | MB_ICONINFORMATION);
    return AfterOk::Reopen;
}

} // namespace

void OptionsCommand(Program& program) {
    OptionSet& options = program.options;
    // Taken once, outside the loop, so that after a Reopen the second OK is still compared with
    // the values from before the first.
    const Shaping remembered = ShapingOf(options);
    program.LongNamesChanged = 0;
    ReadDirectoryFields(program);
    LoadOptionsOfDir1(program);
    for (;;) {
        OptionsDialog dialog(program, program.mainWindow);
        const int result = dialog.Execute();
        // A dialog that could not be made (-1) was never seen, so it changes nothing.
        if (result == IDCANCEL || result < 0)
            break;
        // Only OK commits the checks. Another result that gets this far takes the stored values as
        // they stand and ends the loop.
        if (result == IDOK)
            dialog.Commit();
        TakeOptionsValues(options);
        if (result != IDOK || SaveAfterOk(program, remembered) == AfterOk::Done)
            break;
    }
    // The save requests hold for one command, so they are cleared however the loop ended. A
    // reopened dialog has not passed here and still shows them as the user left them.
    options.OptionsDialogValues.SaveAsDefaults = 0;
    options.OptionsDialogValues.SaveAsOptionFile = 0;
}
