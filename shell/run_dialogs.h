// The dialogs of a Synq run: three modal confirmations, three modeless status dialogs, the
// modal Done dialog and the preview's plan, each in its plain and its styled look.
#pragma once

#include "engine/run_view.h"
#include "platform/types.h"
#include "shell/resources/run_dialog_templates.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Program;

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

// Modal confirmations owned by parent (the main window); each returns a confirmation result
// (engine/run_view.h).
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

// The preview's plan in its own window (DIALOG_PLAN), owned by the main window.
void ShowPlanWindow(Program& program, const std::vector<std::string>& plan);
