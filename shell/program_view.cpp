/*
 * Carries out the calls of RunView with the program's free functions for messages, status and run
 * dialogs, adding the Program that the view belongs to. The leading :: matters wherever a member
 * has the same name as the function: without it, name lookup would stop at the member. Confirm and
 * done boxes get the main window as it is at the time of the call.
 */
#include "shell/program_view.h"

#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "shell/run_dialogs.h"

void ProgramView::PumpMessages() {
    ::PumpMessages(program_);
}

void ProgramView::EndProgram(int exitCode) {
    ::EndProgram(program_, exitCode);
}

bool ProgramView::StatusOpen() const {
    return ::StatusOpen(program_);
}

void ProgramView::SetStatusText(int id, std::string_view text) {
    ::SetStatusText(program_, id, text);
}

std::string ProgramView::StatusText(int id) const {
    return ::StatusText(program_, id);
}

// Here the caller names the owner, unlike the confirm calls, which use the main window.
int ProgramView::LookMessage(HWND owner, std::string_view text, std::string_view caption,
                             UINT style) {
    return ::LookMessage(program_, owner, text, caption, style);
}

int ProgramView::ConfirmTransfer(std::string_view source, std::string_view sourceInfo,
                                 std::string_view target, std::string_view targetInfo) {
    return ::ConfirmTransfer(program_, program_.mainWindow, source, sourceInfo, target, targetInfo);
}

int ProgramView::ConfirmReverseTransfer(std::string_view older, std::string_view olderInfo,
                                        std::string_view newer, std::string_view newerInfo) {
    return ::ConfirmReverseTransfer(program_, program_.mainWindow, older, olderInfo, newer,
                                    newerInfo);
}

int ProgramView::ConfirmDelete(std::string_view file, std::string_view fileInfo) {
    return ::ConfirmDelete(program_, program_.mainWindow, file, fileInfo);
}

void ProgramView::OpenTransferStatus() {
    ::OpenTransferStatus(program_);
}

void ProgramView::OpenDeleteStatus() {
    ::OpenDeleteStatus(program_);
}

void ProgramView::OpenBackupStatus() {
    ::OpenBackupStatus(program_);
}

void ProgramView::CloseStatus() {
    ::CloseStatus(program_);
}

void ProgramView::ShowPlan(const std::vector<std::string>& plan) {
    ShowPlanWindow(program_, plan);
}

void ProgramView::ShowDone() {
    ::ShowDone(program_, program_.mainWindow);
}

// Posted, so the call returns at once and the window closes only when its queue is next served;
// the caller's remaining steps still run.
void ProgramView::CloseMainWindow() {
    PostMessage(program_.mainWindow, WM_CLOSE, 0, 0);
}
