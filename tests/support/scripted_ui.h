// The scripted UI backend: tests queue the windows they expect, with the answer to give.
// Installed while a ScriptedUi object lives. Every message box and dialog is recorded; a
// window that was not expected (or differs from the expectation) fails the current test with
// its caption and text and is answered with Cancel (id 2) where offered, else No, else the
// only button.
#pragma once

#include "platform/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a test's script can do with a dialog while it is shown.
class DialogDriver {
public:
    virtual ~DialogDriver() = default;
    virtual HWND Window() const = 0;
    virtual std::string Caption() const = 0;
    virtual std::string Text(int id) const = 0; // item text (edit, static, button, combo edit)
    virtual void SetText(int id, const std::string& text) = 0; // as a user typing it
    virtual UINT Check(int id) const = 0;                      // 0, 1 or 2
    virtual void SetCheck(int id, UINT state) = 0;             // as a user clicking it
    virtual bool Enabled(int id) const = 0;
    virtual std::vector<std::string> Items(int id) const = 0; // list or combo box items
    virtual int Selection(int id) const = 0;                  // -1 when none
    virtual void Select(int id, int index) = 0;               // sends the selection notice
    virtual void DoubleClick(int id, int index) = 0;          // select, then double click
    virtual void Press(int id) = 0;                           // a button click (WM_COMMAND)
};

// One window the backend was asked to show.
struct ShownWindow {
    enum class Kind { MessageBox, ModalDialog, ModelessDialog } kind;
    std::string templateName; // dialogs only, e.g. "DIALOG_TRANSFERCONF"
    std::string caption;
    std::string text; // message boxes: the text; dialogs: their item texts, one per line
    UINT style = 0;   // message boxes: the MB_ style
    int result = 0;   // the id returned (modal windows)
};

class ScriptedUi {
public:
    ScriptedUi();
    ~ScriptedUi(); // fails the test when expected windows were never shown
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // A message box with exactly this caption, text and style, answered with answer; whileShown,
    // when given, runs before the answer, as something else happening while the box is up.
    ScriptedUi& ExpectMessage(const std::string& caption, const std::string& text, UINT style,
                              int answer, std::function<void()> whileShown = {});

    // A modal dialog from templateName: script runs once it is set up (WM_INITDIALOG done),
    // and must end it, typically with Press. A script that leaves the dialog open ends it
    // with 2, as the Escape key would.
    ScriptedUi& ExpectDialog(const std::string& templateName,
                             std::function<void(DialogDriver&)> script);

    // A modeless dialog from templateName. onCreate runs after it is set up; onChange, when
    // given, runs after each change the program makes to one of its items while it is open
    // (id of the item), so a test can press its Cancel in the middle of a run.
    ScriptedUi& ExpectModeless(const std::string& templateName,
                               std::function<void(DialogDriver&)> onCreate = {},
                               std::function<void(DialogDriver&, int id)> onChange = {});

    // Modeless dialogs of these templates are recorded but need no expectation.
    ScriptedUi& AllowModeless(const std::string& templateName);

    // Actions run one by one when the program waits for input (GetMessage with an empty
    // queue), for instance to press a button of the main window. When none is left, the
    // wait fails the test and posts WM_QUIT, so a loop can never hang.
    ScriptedUi& WhenIdle(std::function<void()> action);

    // WinHelp calls and the cursor shape the program last set (0 arrow, 1 hourglass).
    struct HelpCall {
        std::string file;
        UINT command = 0;
        DWORD data = 0;
    };
    const std::vector<HelpCall>& HelpCalls() const;
    int CursorShapeShown() const;

    const std::vector<ShownWindow>& Shown() const;
    int Remaining() const; // expectations not yet met

    // The driver of a window that is still open (for example the main window), or null.
    DialogDriver* DriverOf(HWND window);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
