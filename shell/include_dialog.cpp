/*
 * Runs the Include/Exclude dialog on IncludeDialogValues and passes an accepted result on to the
 * options. The constructor copies the values into buffers bound to the controls, SetupWindow fills
 * the drive list, and Commit writes the buffers back once the dialog ended with OK.
 * TakeIncludeValues then copies them to the working values and, while no option file is in force,
 * to SessionOptions. The drive is not bound like the other controls: driveIndex_ and driveText_
 * are kept up to date by SetupWindow and Command.
 */
#include "shell/include_dialog.h"

#include "platform/owl/controls.h"
#include "platform/owl/dialog_window.h"
#include "platform/user/dlg_dir_list.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "shell/dialog_checks.h"
#include "shell/dialog_variant.h"
#include "shell/program.h"
#include "shell/resources/options_templates.h"

#include <array>
#include <memory>
#include <string>

namespace {

// The dialog's check and radio controls with the dialog values they show.
constexpr std::array<CheckRow<IncludeDialogData>, 9> kChecks{{
    {kInclRadio, &IncludeDialogData::Incl},
    {kExclRadio, &IncludeDialogData::Excl},
    {kArchiveCheck, &IncludeDialogData::ArchiveFilter},
    {kReadOnlyCheck, &IncludeDialogData::ReadOnlyFilter},
    {kHiddenCheck, &IncludeDialogData::HiddenFilter},
    {kSystemCheck, &IncludeDialogData::SystemFilter},
    {kExclDaysCheck, &IncludeDialogData::ExclDays},
    {kInclFileRadio, &IncludeDialogData::InclFile},
    {kExclFileRadio, &IncludeDialogData::ExclFile},
}};

// Edits stay in this object's buffers until Commit. values_ refers into program.options, so the
// program must outlive the dialog.
class IncludeDialog : public DialogWindow {
public:
    IncludeDialog(Program& program, HWND parent)
        : DialogWindow(parent, DialogVariant(program, "DIALOG_INCLUDE")),
          values_(program.options.IncludeDialogValues), checks_(*this, kChecks, values_) {
        days_ = std::make_unique<EditControl>(*this, kExclDaysEdit, kExclDaysStringMax + 1);
        extensions_ = std::make_unique<EditControl>(*this, kExtensionsEdit, kExtStringMax + 1);
        files_ = std::make_unique<EditControl>(*this, kSpecificFilesEdit, kFileStringMax + 1);
        drives_ = std::make_unique<ComboBox>(*this, kDriveList);
        daysText_ = values_.ExclDaysString;
        extensionText_ = values_.ExtString;
        fileText_ = values_.FileString;
        // The buffers are members because they are bound here but read only in Commit, after
        // Execute has returned.
        Transfer().BindText(*days_, daysText_, kExclDaysStringMax + 1);
        Transfer().BindText(*extensions_, extensionText_, kExtStringMax + 1);
        Transfer().BindText(*files_, fileText_, kFileStringMax + 1);
        driveIndex_ = values_.DriveIndex;
        driveText_ = values_.DriveText;
    }

    // The dialog's values, once it ended with OK.
    void Commit() {
        checks_.Commit(values_);
        values_.ExclDaysString = daysText_;
        values_.ExtString = extensionText_;
        values_.FileString = fileText_;
        values_.DriveIndex = driveIndex_;
        values_.DriveText = driveText_;
    }

protected:
    void SetupWindow() override {
        DlgDirListComboBox(Handle(), "*.*", kDriveList, 0, DDL_DRIVES | DDL_EXCLUSIVE);
        drives_->AddString("none");
        // "none" was added after the drives and is taken to be the last item; its position also
        // serves as the insertion point for an unmapped drive below.
        const int none = drives_->GetCount() - 1;
        // The deletion drive is its text; a drive mapped or gone since it was saved moves it
        // in the list, and the dialog must show the drive that files are deleted from.
        if (driveIndex_ <= 0 || driveText_.empty()) {
            // driveIndex_ is the list position plus one, so 3 without a text selects item 2, while
            // 0 or less selects "none". The stored index is left as it was.
            drives_->SetSelIndex(driveIndex_ > 0 ? driveIndex_ - 1 : none);
            return;
        }
        int saved = drives_->FindExactString(driveText_);
        if (saved < 0) {
            // A drive that is not mapped now still receives the aged deletions when it comes
            // back: it is shown as it stands, before "none", and kept by OK.
            saved = drives_->InsertString(driveText_, none);
        }
        // The index follows the text: a drive saved with index 4 but now found at item 2 gets
        // index 3, which OK then stores.
        driveIndex_ = static_cast<std::int16_t>(saved + 1);
        drives_->SetSelIndex(saved);
    }

    bool Command(int id, int notifyCode) override {
        if (id == kDriveList && notifyCode == CBN_SELCHANGE) {
            const int index = drives_->GetSelIndex();
            // The drive choice belongs to the dialog until OK, so Cancel leaves it as it was.
            driveText_ = drives_->GetString(index).substr(0, kDialogDriveTextMax);
            // "none" is stored like a drive, with its position plus one and its own text, so
            // SetupWindow finds it again by that text.
            driveIndex_ = static_cast<std::int16_t>(index + 1);
            return true;
        }
        return DialogWindow::Command(id, notifyCode);
    }

private:
    // values_ must stay declared before checks_, whose constructor reads the initial check states
    // through it.
    IncludeDialogData& values_;
    CheckBindings<IncludeDialogData, kChecks.size()> checks_;
    std::unique_ptr<EditControl> days_;
    std::unique_ptr<EditControl> extensions_;
    std::unique_ptr<EditControl> files_;
    std::unique_ptr<ComboBox> drives_;
    std::string daysText_;
    std::string extensionText_;
    std::string fileText_;
    std::int16_t driveIndex_ = 0;
    std::string driveText_;
};

// The dialog's values into the working values, in the order the read-only rule needs.
void TakeIncludeValues(Program& program) {
    OptionSet& options = program.options;
    const IncludeDialogData& values = options.IncludeDialogValues;
    options.Incl = values.Incl;
    options.Excl = values.Excl;
    options.ArchiveFilter = values.ArchiveFilter;
    // This must come before ReadOnlyFilter is assigned below, as it compares the old value with
    // the new. Turning the filter on sets OverwriteReadOnly to 1 and turning it off sets it to 0;
    // an unchanged filter, or OverwriteSwitch being set, leaves OverwriteReadOnly alone.
    if (values.ReadOnlyFilter != options.ReadOnlyFilter && !program.flags.OverwriteSwitch) {
        options.OverwriteReadOnly = values.ReadOnlyFilter != 0 ? 1 : 0;
    }
    options.ReadOnlyFilter = values.ReadOnlyFilter;
    options.HiddenFilter = values.HiddenFilter;
    options.SystemFilter = values.SystemFilter;
    options.ExclDays = values.ExclDays;
    options.ExclDaysDriveInt = values.DriveIndex;
    options.InclFile = values.InclFile;
    options.ExclFile = values.ExclFile;
    options.ExclDaysString = values.ExclDaysString;
    // The working value has its own length limit, so the text is cut again here;
    // IncludeDialogValues keeps the text as the dialog left it.
    options.ExclDaysDriveString = values.DriveText.substr(0, kExclDaysDriveStringMax);
    options.ExtString = values.ExtString;
    options.FileString = values.FileString;
    if (!options.OptionsFromOptionFile) {
        // The session copy is taken from the working values, not from the dialog's, so it gets the
        // drive text already cut.
        OverridableOptions& session = options.SessionOptions;
        session.Incl = options.Incl;
        session.Excl = options.Excl;
        session.ArchiveFilter = options.ArchiveFilter;
        session.ReadOnlyFilter = options.ReadOnlyFilter;
        session.HiddenFilter = options.HiddenFilter;
        session.SystemFilter = options.SystemFilter;
        session.ExclDays = options.ExclDays;
        session.ExclDaysDriveInt = options.ExclDaysDriveInt;
        session.InclFile = options.InclFile;
        session.ExclFile = options.ExclFile;
        session.ExclDaysString = options.ExclDaysString;
        session.ExclDaysDriveString = options.ExclDaysDriveString;
        session.ExtString = options.ExtString;
        session.FileString = options.FileString;
    }
}

} // namespace

void IncludeCommand(Program& program, HWND parent) {
    IncludeDialog dialog(program, parent);
    if (dialog.Execute() != IDOK)
        return;
    // Commit has to come first, because TakeIncludeValues reads IncludeDialogValues, which Commit
    // fills.
    dialog.Commit();
    TakeIncludeValues(program);
}
