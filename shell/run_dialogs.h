// The dialogs of a Synq run: three modal confirmations, three modeless status dialogs and the
// modal Done dialog, each in its plain and its styled look.
#pragma once

#include "platform/types.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

struct Program;

// Result codes of the confirmation dialogs: the id of the button pressed, or 2 for Escape or
// a dialog that could not be created.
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

// Ids of the variable texts: source path, its description, target path, its description.
enum : int {
    StatusSource = 161,
    StatusSourceInfo = 162,
    StatusTarget = 163,
    StatusTargetInfo = 164,
    StatusProgress = 165, // the copy's progress line, under the texts of DIALOG_TRANSFERSTATUS
    DoneFigures = 165     // the Done dialog's line with the run's figures
};

// The record the confirmation dialogs show, four fixed fields with their terminators. Paths
// have the platform's path width so that none is cut; descriptions are cut to 50 characters.
constexpr std::size_t kTransferPathField = kMaxPath + 1;
constexpr std::size_t kTransferInfoField = 51;
struct TransferRecord {
    std::array<char, kTransferPathField> Source{};
    std::array<char, kTransferInfoField> SourceInfo{};
    std::array<char, kTransferPathField> Target{};
    std::array<char, kTransferInfoField> TargetInfo{};
};

// Modal confirmations owned by parent (the main window); each returns a result code above.
int ConfirmTransfer(Program& program, HWND parent, std::string_view source,
                    std::string_view sourceInfo, std::string_view target,
                    std::string_view targetInfo);
int ConfirmReverseTransfer(Program& program, HWND parent, std::string_view older,
                           std::string_view olderInfo, std::string_view newer,
                           std::string_view newerInfo);
int ConfirmDelete(Program& program, HWND parent, std::string_view file, std::string_view fileInfo);

// Status dialogs, modeless and without owner; at most one is open (program.statusDialog).
// A command in the transfer or delete status dialog (its Cancel) sets AbortPair and CancelRun
// and destroys it at once.
void OpenTransferStatus(Program& program); // topmost
void OpenDeleteStatus(Program& program);   // topmost
void OpenBackupStatus(Program& program);   // cannot be cancelled
bool StatusOpen(const Program& program);
void SetStatusText(Program& program, int id, std::string_view text); // id 161..165
std::string StatusText(const Program& program, int id); // empty when no status dialog is open
void CloseStatus(Program& program); // nothing happens when no status dialog is open

// The modal Done dialog; its result is not used.
void ShowDone(Program& program, HWND parent);
