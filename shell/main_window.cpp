#include "shell/main_window.h"

#include "engine/synq_run.h"
#include "platform/dos/dos_path.h"
#include "platform/profile/profile.h"
#include "platform/user/controls.h"
#include "platform/user/help.h"
#include "platform/user/instance.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "shell/batch_lists.h"
#include "shell/dialog_variant.h"
#include "shell/directory_listing.h"
#include "shell/messages.h"
#include "shell/options_dialog.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"
#include "shell/settings_editor.h"
#include "shell/synq_request.h"

#include <functional>
#include <string>

namespace {

constexpr int kFieldBuffer = kMaxPath + 2; // 260 characters and the terminator
constexpr const char* kWriteError = "Error in writing to DIRSYNQR.INI - ReSelect Options";

std::string LayoutTemplate(const Program& program) {
    return DialogVariant(program,
                         program.options.UseBatchFile ? "DIALOG_DIRSYNQBAT" : "DIALOG_DIRSYNQSEP");
}

void ErrorMessage(const char* text) {
    PlainMessage(nullptr, text, "Error", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

MainWindow::MainWindow(Program& program)
    : DialogWindow(nullptr, LayoutTemplate(program)), program_(program) {
    list1_ = std::make_unique<ListBox>(*this, kDir1List);
    if (program.options.UseBatchFile) {
        batchCombo_ = std::make_unique<ComboBox>(*this, kBatchCombo, 21);
    } else {
        list2_ = std::make_unique<ListBox>(*this, kDir2List);
        edit1_ = std::make_unique<EditControl>(*this, kDir1Edit, kMaxPath + 1);
        edit2_ = std::make_unique<EditControl>(*this, kDir2Edit, kMaxPath + 1);
    }
    program_.flags.RestartRequested = 0;
}

MainWindow::~MainWindow() {
    // A window that ends without its close sequence (the backend gave up) is withdrawn too.
    if (Handle() != nullptr)
        PublishWindow(nullptr, "");
    if (program_.mainWindow == Handle())
        program_.mainWindow = nullptr;
}

bool MainWindow::BatchLayout() const {
    return batchCombo_ != nullptr;
}

void MainWindow::SetupWindow() {
    program_.mainWindow = Handle();
    SetWindowText(Handle(), kMainCaption);
    HMENU menu = GetSystemMenu(Handle(), FALSE);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    if (program_.LongNamesChanged) {
        program_.pair.Dir1Path = "c:\\";
        program_.pair.Dir2Path = "c:\\";
        // Only the first window after the change starts afresh; later restarts keep the
        // directories the user chose since.
        program_.LongNamesChanged = 0;
    }
    if (BatchLayout()) {
        LoadBatchLists(program_);
    } else {
        SetUpSeparate();
    }
    PublishWindow(Handle(), program_.BwccLook() ? kStyledMainClass : kPlainMainClass);
}

void MainWindow::SetUpSeparate() {
    PairState& pair = program_.pair;
    // An unattended run must not work on the fallback directory the user never chose: under
    // AutoStart a stored path that cannot be entered stays in its field, and the run says so.
    const bool keepStored = program_.flags.AutoStart != 0;
    if (!ListSetUpDirectory(program_, Handle(), kDir1List, kDir1Edit, pair.Dir1Path)) {
        if (keepStored)
            SetDlgItemText(Handle(), kDir1Edit, pair.Dir1Path);
        else if (!pair.Dir1Path.empty())
            GetDlgItemText(Handle(), kDir1Edit, fallback1_, kFieldBuffer);
    }
    if (program_.options.SelectSeparate) {
        if (!ListSetUpDirectory(program_, Handle(), kDir2List, kDir2Edit, pair.Dir2Path)) {
            if (keepStored)
                SetDlgItemText(Handle(), kDir2Edit, pair.Dir2Path);
            else if (!pair.Dir2Path.empty())
                GetDlgItemText(Handle(), kDir2Edit, fallback2_, kFieldBuffer);
        }
        return;
    }
    // Dir2 is Dir1's path on another drive: its own first character keeps the drive.
    std::string dir1;
    GetDlgItemText(Handle(), kDir1Edit, dir1, kFieldBuffer);
    const char drive = pair.Dir2Path.empty() ? (dir1.empty() ? 'c' : dir1[0]) : pair.Dir2Path[0];
    pair.Dir1Path = dir1;
    pair.Dir2Path = dir1;
    if (!pair.Dir2Path.empty())
        pair.Dir2Path[0] = drive;
    program_.Dir2Drive = drive;
    if (!fallback1_.empty())
        fallback2_ = pair.Dir2Path;
    ListDrives(Handle(), kDir2List);
    SetDlgItemText(Handle(), kDir2Edit, pair.Dir2Path);
    SetDlgItemText(Handle(), kDir1Label, "Directories");
    SetDlgItemText(Handle(), kDir2Label, "Disk 2");
}

void MainWindow::TakeHostPaths() {
    if (BatchLayout())
        return;
    for (int id : {kDir1Edit, kDir2Edit}) {
        std::string text;
        GetDlgItemText(Handle(), id, text, kFieldBuffer);
        const std::string dosPath = DosPathFromUserText(text);
        if (dosPath != text)
            SetDlgItemText(Handle(), id, dosPath);
    }
}

void MainWindow::RunLong(const std::function<void()>& work) {
    // A command that arrives while another runs (through the run's message pumping) would
    // work on the same state; it is ignored.
    if (busy_)
        return;
    busy_ = true;
    work();
    busy_ = false;
    if (closePending_)
        CloseMainWindow();
}

void MainWindow::Synq() {
    RunLong([this] {
        TakeHostPaths();
        RunSynq(program_, SynqRequestOf(program_));
    });
}

bool MainWindow::Command(int id, int notifyCode) {
    switch (id) {
    case kSynqButton:
        Synq();
        return true;
    case kOptionsButton:
        RunLong([this] {
            TakeHostPaths();
            OptionsCommand(program_);
        });
        return true;
    case kEditSettingsButton:
        RunLong([this] { EditSettingsFile(program_); });
        return true;
    case kHelpButton:
        ShowHelpIndex();
        return true;
    case kDoneButton:
        program_.flags.ExitRequested = 1;
        CloseMainWindow();
        return true;
    case kBatchCombo:
        if (notifyCode == CBN_SELCHANGE)
            SelectBatchList(program_);
        return true;
    case kDir1Edit:
        // Dir 2 shows where the run will work while Dir 1 is typed, not only after a click.
        if (notifyCode == EN_CHANGE && !BatchLayout() && !program_.options.SelectSeparate) {
            std::string dir1;
            GetDlgItemText(Handle(), kDir1Edit, dir1, kFieldBuffer);
            SetDlgItemText(Handle(), kDir2Edit,
                           Dir1OnDir2Drive(program_, DosPathFromUserText(dir1)));
        }
        return true;
    case kDir1List:
    case kDir2List:
        if (notifyCode == LBN_DBLCLK && !BatchLayout()) {
            NavigateDirectories(program_, Handle(), id);
            // A directory the user went to is chosen, even the one set-up fell back to.
            if (id == kDir1List)
                fallback1_.clear();
            if (id == kDir2List || !program_.options.SelectSeparate)
                fallback2_.clear();
        }
        return true;
    default:
        return DialogWindow::Command(id, notifyCode);
    }
}

bool MainWindow::Message(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        SetWindowText(Handle(), HIWORD(static_cast<std::uintptr_t>(lParam)) != 0 ? kMinimisedCaption
                                                                                 : kMainCaption);
        return false;
    case WM_CLOSE:
        CloseMainWindow();
        return true;
    default:
        return false;
    }
}

// Escape and the system menu's Close close the window as Done does, but leave ExitRequested
// to the close sequence.
void MainWindow::Cancel() {
    CloseMainWindow();
}

void MainWindow::ShowHelpIndex() {
    WinHelp(GetActiveWindow(), HelpFile, HELP_INDEX, 0);
}

void MainWindow::CloseMainWindow() {
    if (Handle() == nullptr)
        return;
    if (busy_) {
        // Destroying the window under a running command would pull its parent from under
        // the run's dialogs; the close follows when the command returns.
        closePending_ = true;
        return;
    }
    closePending_ = false;
    if (BatchLayout()) {
        StoreLastBatch();
    } else {
        StoreDirectories();
    }
    program_.options.OptionsDialogValues.SaveAsDefaults = 0;
    program_.options.OptionsDialogValues.SaveAsOptionFile = 0;
    if (!program_.flags.RestartRequested)
        program_.flags.ExitRequested = 1;
    WinHelp(GetActiveWindow(), HelpFile, HELP_QUIT, 0);
    DestroyWindow(Handle());
}

void MainWindow::StoreLastBatch() {
    if (!WritePrivateProfileString(SettingsSection, "LastBatch",
                                   std::to_string(program_.batch.LastBatch), SettingsFile)) {
        ErrorMessage(kWriteError);
    }
}

void MainWindow::StoreDirectories() {
    PairState& pair = program_.pair;
    TakeHostPaths();
    GetDlgItemText(Handle(), kDir1Edit, pair.Dir1Path, kMaxPath + 1);
    GetDlgItemText(Handle(), kDir2Edit, pair.Dir2Path, kMaxPath + 1);
    if (pair.Dir1Path.empty())
        ErrorMessage("Directory Path 1 is invalid and will not be saved");
    if (pair.Dir2Path.empty())
        ErrorMessage("Directory Path 2 is invalid and will not be saved");
    if (pair.Dir1Path.empty() || pair.Dir2Path.empty())
        return;
    // A directory shown only because the stored one could not be entered (a drive not
    // mapped, a disk not in) was never chosen: the stored one stays for when it is back.
    if (fallback1_.empty() || pair.Dir1Path != fallback1_) {
        program_.options.Path1 = pair.Dir1Path;
        if (!WritePrivateProfileString(SettingsSection, "Path1", pair.Dir1Path, SettingsFile))
            ErrorMessage(kWriteError);
    }
    if (fallback2_.empty() || pair.Dir2Path != fallback2_) {
        program_.options.Path2 = pair.Dir2Path;
        if (!WritePrivateProfileString(SettingsSection, "Path2", pair.Dir2Path, SettingsFile))
            ErrorMessage(kWriteError);
    }
}

void MainWindow::Destroyed() {
    PublishWindow(nullptr, "");
    if (program_.mainWindow == Handle())
        program_.mainWindow = nullptr;
}
