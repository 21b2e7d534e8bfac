/*
 * Asks a run's questions and shows its progress, its result and its preview plan. The
 * confirmations pack their texts into a TransferRecord and hand it to RunConfirmation, which runs
 * a modal dialog or, in a preview, takes the unattended answer and notes it in the plan. The
 * status dialogs are modeless and share program.statusDialog: opening one closes the one before,
 * and the text functions act on whichever is open. Cancelling one reports back only through flags
 * in program.run.
 */
#include "shell/run_dialogs.h"

#include "engine/preview.h"
#include "fileops/run_outcome.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/unattended_answers.h"
#include "platform/user/window.h"
#include "shell/dialog_variant.h"
#include "shell/program.h"

#include <algorithm>
#include <string>

namespace {

enum class Topmost { No, Yes };
enum class Cancellable { No, Yes };

// Cuts the text to N - 1 characters so that the terminator always fits: a field of 51 keeps at
// most 50. N must be at least 1, or N - 1 would wrap round.
template <std::size_t N> void CopyField(std::array<char, N>& field, std::string_view text) {
    std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), length, field.begin());
    field[length] = '\0';
}

// Turns a button text into plain words for the plan: "OK To &All" becomes "OK To All". Every
// ampersand goes, so a doubled one would vanish as well.
std::string WithoutAccess(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '&')
            plain += c;
    }
    return plain;
}

// The answer a confirmation dialog gets in a preview: the one an unattended run takes. what
// names the files it asks about; the question and its answer go into the plan.
int PreviewAnswer(Program& program, const std::string& templateName, std::string_view caption,
                  std::string_view what) {
    // The choices come from the template that would have been shown, in the same look, so the
    // preview offers the same buttons as the real dialog. When no template is found the list stays
    // empty and the answer is still asked for.
    std::vector<AnswerButton> buttons;
    if (const DialogTemplate* dialog = FindDialogTemplate(DialogVariant(program, templateName))) {
        for (const ControlTemplate& control : dialog->controls) {
            if (control.kind == ControlKind::PushButton ||
                control.kind == ControlKind::DefPushButton) {
                buttons.push_back({control.id, control.text});
            }
        }
    }
    const int answer = UnattendedDialogButton(templateName, buttons);
    // Starts as the number, so an answer that matches none of the buttons still leaves something
    // in the plan; a match replaces it with the button's words.
    std::string answerText = std::to_string(answer);
    for (const AnswerButton& button : buttons) {
        if (button.id == answer)
            answerText = WithoutAccess(button.text);
    }
    NotePreviewQuestion(program.outcome, caption, what, answerText);
    // A dialog that offers no unattended answer ends as Escape would.
    return answer == 0 ? IDCANCEL : answer;
}

// Runs a confirmation dialog over a transfer record; fieldCount is 4, or 2 for a deletion.
int RunConfirmation(Program& program, HWND parent, const char* baseName, TransferRecord& record,
                    int fieldCount) {
    // A preview must not open a window or wait for the user, so it leaves here with an answer. The
    // plan names the files as "source -> target", or the source alone for a deletion.
    if (program.flags.ListOnly) {
        std::string what = record.Source.data();
        if (fieldCount == 4)
            what += std::string(" -> ") + record.Target.data();
        // Looked up under the base name, so the caption comes from the plain template whichever
        // look is in use. The base name itself stands in when there is no such template.
        const DialogTemplate* dialog = FindDialogTemplate(baseName);
        return PreviewAnswer(program, baseName, dialog ? dialog->caption : baseName, what);
    }
    // The lambdas hold the record by reference. That works because DialogBox returns only after
    // the dialog has ended, while the record still lives in the caller; a modeless dialog would
    // need its own copy.
    auto show = [&record, fieldCount](HWND dialog) {
        SetDlgItemText(dialog, StatusSource, record.Source.data());
        SetDlgItemText(dialog, StatusSourceInfo, record.SourceInfo.data());
        if (fieldCount == 4) {
            SetDlgItemText(dialog, StatusTarget, record.Target.data());
            SetDlgItemText(dialog, StatusTargetInfo, record.TargetInfo.data());
        }
    };
    // The standard OK reads the texts back into the record; nothing uses them afterwards.
    auto readBack = [&record, fieldCount](HWND dialog) {
        GetDlgItemText(dialog, StatusSource, record.Source.data(), kTransferPathField);
        GetDlgItemText(dialog, StatusSourceInfo, record.SourceInfo.data(), kTransferInfoField);
        if (fieldCount == 4) {
            GetDlgItemText(dialog, StatusTarget, record.Target.data(), kTransferPathField);
            GetDlgItemText(dialog, StatusTargetInfo, record.TargetInfo.data(), kTransferInfoField);
        }
    };
    // Ends the dialog with the id of the command as its result, so the caller learns which button
    // was pressed without a translation table.
    DialogProc proc = [show, readBack](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            show(dialog);
            return TRUE;
        }
        if (message != WM_COMMAND) {
            return FALSE;
        }
        int id = LOWORD(wParam);
        if (id == ConfirmOk) {
            readBack(dialog);
            EndDialog(dialog, ConfirmOk);
        } else if (id == ConfirmEscape) {
            EndDialog(dialog, ConfirmEscape);
        } else if (id >= ConfirmCancel && id <= ConfirmNextDirectory) {
            // The test is a range over ids, so a new button must have an id between ConfirmCancel
            // and ConfirmNextDirectory to close the dialog. With an id outside it, the command
            // would fall to the FALSE below and the dialog would stay open.
            EndDialog(dialog, id);
        } else {
            return FALSE;
        }
        return TRUE;
    };
    int result = DialogBox(parent, DialogVariant(program, baseName), proc);
    // A negative result means that the dialog could not be run; it counts as Escape, so a failure
    // is never taken for consent.
    return result < 0 ? ConfirmEscape : result;
}

void OpenStatus(Program& program, const char* baseName, Topmost topmost, Cancellable cancellable) {
    // Comes before the preview check, so program.statusDialog is null from here on, and stays null
    // if this is a preview or the new dialog cannot be created. SetStatusText and StatusText then
    // simply do nothing.
    CloseStatus(program);
    // A preview does nothing that a status could show.
    if (program.flags.ListOnly)
        return;
    // The dialog outlives this call, so cancellable is copied into the procedure, while program is
    // held by reference and must outlast the window.
    DialogProc proc = [&program, cancellable](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            return TRUE;
        }
        if (message != WM_COMMAND || cancellable == Cancellable::No) {
            return FALSE;
        }
        // Any command is the Cancel: the pair stops at the engine's next check.
        program.run.AbortPair = 1;
        // Works together with AbortPair: one flag for the pair in hand, the other for the run.
        program.run.CancelRun = 1;
        // The handle is cleared before the window is destroyed, so later calls find no status
        // dialog instead of a dead handle. The comparison fails while CreateDialog is still
        // running, because the handle is stored only afterwards, and it keeps this dialog from
        // clearing another one's handle.
        if (program.statusDialog == dialog) {
            program.statusDialog = nullptr;
        }
        DestroyWindow(dialog);
        return TRUE;
    };
    HWND dialog = CreateDialog(nullptr, DialogVariant(program, baseName), proc);
    // A Cancel may already have come while the dialog was being set up.
    if (dialog == nullptr || !IsWindow(dialog)) {
        // Leaves program.statusDialog null. If a Cancel destroyed the window, its flags are
        // already set and the run still sees them.
        return;
    }
    if (topmost == Topmost::Yes) {
        // The two flags make the call ignore the zero position and size, so only the stacking
        // order changes.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    program.statusDialog = dialog;
}

// The transfer record of the two four-text confirmations.
TransferRecord FourTexts(std::string_view a, std::string_view b, std::string_view c,
                         std::string_view d) {
    TransferRecord record;
    CopyField(record.Source, a);
    CopyField(record.SourceInfo, b);
    CopyField(record.Target, c);
    CopyField(record.TargetInfo, d);
    return record;
}

} // namespace

int ConfirmTransfer(Program& program, HWND parent, std::string_view source,
                    std::string_view sourceInfo, std::string_view target,
                    std::string_view targetInfo) {
    TransferRecord record = FourTexts(source, sourceInfo, target, targetInfo);
    return RunConfirmation(program, parent, "DIALOG_TRANSFERCONF", record, 4);
}

int ConfirmReverseTransfer(Program& program, HWND parent, std::string_view older,
                           std::string_view olderInfo, std::string_view newer,
                           std::string_view newerInfo) {
    // The older file takes the source fields and the newer one the target fields, which matches
    // the dialog's wording: the first file "Is Older Than File:" the second, but will replace it.
    TransferRecord record = FourTexts(older, olderInfo, newer, newerInfo);
    return RunConfirmation(program, parent, "DIALOG_REVERSETRANSFERCONF", record, 4);
}

int ConfirmDelete(Program& program, HWND parent, std::string_view file, std::string_view fileInfo) {
    // The target fields keep their zero initialisation. The count of 2 passed below keeps them out
    // of the dialog and out of the preview's text.
    TransferRecord record;
    CopyField(record.Source, file);
    CopyField(record.SourceInfo, fileInfo);
    return RunConfirmation(program, parent, "DIALOG_DELETECONF", record, 2);
}

void OpenTransferStatus(Program& program) {
    OpenStatus(program, "DIALOG_TRANSFERSTATUS", Topmost::Yes, Cancellable::Yes);
}

void OpenDeleteStatus(Program& program) {
    OpenStatus(program, "DIALOG_DELETESTATUS", Topmost::Yes, Cancellable::Yes);
}

// The template has no buttons and the procedure ignores commands, so this dialog stays until
// CloseStatus runs, directly or through the next status dialog to open.
void OpenBackupStatus(Program& program) {
    OpenStatus(program, "DIALOG_BACKUPSTATUS", Topmost::No, Cancellable::No);
}

bool StatusOpen(const Program& program) {
    return program.statusDialog != nullptr;
}

// Text sent while no status dialog is open is dropped, not kept for the next one, so a dialog has
// to be opened before its texts are set.
void SetStatusText(Program& program, int id, std::string_view text) {
    if (program.statusDialog != nullptr) {
        SetDlgItemText(program.statusDialog, id, text);
    }
}

std::string StatusText(const Program& program, int id) {
    std::string text;
    if (program.statusDialog != nullptr)
        GetDlgItemText(program.statusDialog, id, text, 256);
    return text;
}

void CloseStatus(Program& program) {
    HWND dialog = program.statusDialog;
    // Forgotten before the window is destroyed, so anything that runs during the destruction
    // already sees no status dialog. IsWindow covers a window that has gone by some other way.
    program.statusDialog = nullptr;
    if (dialog != nullptr && IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
}

void ShowDone(Program& program, HWND parent) {
    // Worked out once before the dialog opens; the procedure keeps its own copy of the text.
    const std::string figures = DoneFiguresText(program.outcome);
    DialogProc proc = [figures](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            SetDlgItemText(dialog, DoneFigures, figures);
            return TRUE;
        }
        int id = message == WM_COMMAND ? LOWORD(wParam) : 0;
        if (id == ConfirmOk || id == ConfirmEscape) {
            EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    };
    DialogBox(parent, DialogVariant(program, "DIALOG_DONE"), proc);
}

void ShowPlanWindow(Program& program, const std::vector<std::string>& plan) {
    // The plan is only referenced, which is enough because the modal call below returns before the
    // caller's vector can go. Its lines are added in order while the dialog is being set up.
    DialogProc proc = [&plan](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            for (const std::string& line : plan)
                SendDlgItemMessage(dialog, kPlanList, LB_ADDSTRING, 0, std::string_view(line));
            return TRUE;
        }
        // Messages other than commands give 0, which is neither IDOK (1) nor IDCANCEL (2), so they
        // reach the FALSE at the end.
        const int id = message == WM_COMMAND ? LOWORD(wParam) : 0;
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    };
    DialogBox(program.mainWindow, DialogVariant(program, "DIALOG_PLAN"), proc);
}
