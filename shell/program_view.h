// ProgramView: the run's windows as the program shows them, over the program's messages,
// run dialogs and look.
#pragma once

#include "engine/run_view.h"

struct Program;

// Lets a run reach the windows through RunView alone. Program holds one as a member, built from
// itself, and passes it to SetView in its constructor.
class ProgramView final : public RunView {
public:
    explicit ProgramView(Program& program) : program_(program) {}

    // Can end the program: a quit message in the queue leads to EndProgram with code 0.
    void PumpMessages() override;
    void EndProgram(int exitCode) override;
    bool StatusOpen() const override;
    void SetStatusText(int id, std::string_view text) override;
    std::string StatusText(int id) const override;

    int LookMessage(HWND owner, std::string_view text, std::string_view caption,
                    UINT style) override;
    int ConfirmTransfer(std::string_view source, std::string_view sourceInfo,
                        std::string_view target, std::string_view targetInfo) override;
    int ConfirmReverseTransfer(std::string_view older, std::string_view olderInfo,
                               std::string_view newer, std::string_view newerInfo) override;
    int ConfirmDelete(std::string_view file, std::string_view fileInfo) override;
    void OpenTransferStatus() override;
    void OpenDeleteStatus() override;
    void OpenBackupStatus() override;
    void CloseStatus() override;
    void ShowPlan(const std::vector<std::string>& plan) override;
    void ShowDone() override;
    void CloseMainWindow() override;

private:
    // Not owned. It refers to the Program that contains this view, so a copied Program would have
    // a view on the original; that is why Program forbids copying.
    Program& program_;
};
