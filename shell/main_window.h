// The main window: a dialog in the separate or the batch layout that picks the directories,
// starts a Synq, opens the Options dialog, help and the settings editor, and stores the
// directories (or the chosen batch list) when it closes.
#pragma once

#include "platform/owl/controls.h"
#include "platform/owl/dialog_window.h"

#include <functional>
#include <memory>
#include <string>

struct Program;

class MainWindow : public DialogWindow {
public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

    // The Synq command, as the button sends it; AutoStart calls it before the message loop.
    void Synq();

protected:
    void SetupWindow() override;
    bool Command(int id, int notifyCode) override;
    bool Message(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Cancel() override;
    void Destroyed() override;

private:
    bool BatchLayout() const;
    // Runs one long command (Synq, Options, the editor) with the window marked busy.
    void RunLong(const std::function<void()>& work);
    void SetUpSeparate();
    void ShowHelpIndex();
    // A host path typed into a Dir field becomes its DOS form, so the run and the settings
    // file see the path the drive map gives it.
    void TakeHostPaths();
    // Every way of closing ends here: the directories or LastBatch are stored, the pending
    // save requests cleared, help closed and the window destroyed.
    void CloseMainWindow();
    void StoreDirectories();
    void StoreLastBatch();

    Program& program_;
    std::unique_ptr<ListBox> list1_;
    std::unique_ptr<ListBox> list2_;
    std::unique_ptr<EditControl> edit1_;
    std::unique_ptr<EditControl> edit2_;
    std::unique_ptr<ComboBox> batchCombo_;
    // A command of the main window that runs long (Synq, Options, the editor) is running; a
    // close asked for meanwhile waits until it has returned.
    bool busy_ = false;
    bool closePending_ = false;
    // What a Dir field showed at set-up when a stored directory could not be entered and
    // another was listed instead; empty otherwise, and once the user navigates in its list.
    std::string fallback1_;
    std::string fallback2_;
};

// The caption while the window is not minimised, and while it is.
inline constexpr const char* kMainCaption = "DirSynqR v4.2 [tm]";
inline constexpr const char* kMinimisedCaption = "DirSynqR";
