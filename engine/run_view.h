// RunView: what a Synq run needs of the windows, declared by the engine and built by the
// shell: the messages in the program's look, the confirmations, the status dialogs, the
// plan's window and the run's ending.
#pragma once

#include "fileops/file_view.h"
#include "platform/types.h"

#include <string>
#include <string_view>
#include <vector>

// Results of the confirmation dialogs: the id of the button pressed, or 2 for Escape or a
// dialog that could not be created.
enum : int {
    ConfirmOk = 1,
    ConfirmEscape = 2,
    ConfirmCancel = 151, // Cancel Synq / Cancel CleanUp
    ConfirmNextFile = 152,
    ConfirmOkToAll = 153,        // transfers and reverse transfers
    ConfirmDeletePair = 154,     // transfers only
    ConfirmOkToAllDeletes = 155, // deletions
    ConfirmNextDirectory = 156,
};

class RunView : public FileView {
public:
    // BWCCMessageBox in the styled look, MessageBox otherwise; same arguments, same results.
    virtual int LookMessage(HWND owner, std::string_view text, std::string_view caption,
                            UINT style) = 0;

    // Modal confirmations owned by the main window; each returns a result above.
    virtual int ConfirmTransfer(std::string_view source, std::string_view sourceInfo,
                                std::string_view target, std::string_view targetInfo) = 0;
    virtual int ConfirmReverseTransfer(std::string_view older, std::string_view olderInfo,
                                       std::string_view newer, std::string_view newerInfo) = 0;
    virtual int ConfirmDelete(std::string_view file, std::string_view fileInfo) = 0;

    // Status dialogs, modeless and without owner. The Cancel of the transfer and delete
    // status dialogs sets AbortPair and CancelRun. Opening one closes the one open before.
    virtual void OpenTransferStatus() = 0; // topmost
    virtual void OpenDeleteStatus() = 0;   // topmost
    virtual void OpenBackupStatus() = 0;   // cannot be cancelled
    virtual void CloseStatus() = 0;        // nothing happens when none is open

    // The plan of a preview in its own window, shown rather than answered.
    virtual void ShowPlan(const std::vector<std::string>& plan) = 0;
    // The modal Done dialog with the run's figures.
    virtual void ShowDone() = 0;
    // Asks the main window to close, as an unattended run ends.
    virtual void CloseMainWindow() = 0;
};
