// The scripted UI backend: answers windows from a queue of expectations and records them.
#include "tests/support/scripted_ui.h"

#include "platform/ui/backend.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/user_input.h"
#include "platform/user/window.h"

#include <cctype>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace {

// Used to compare template names without regard to case. The detour through unsigned char is
// needed because toupper has undefined behaviour for a negative char.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Joins the texts in the order of dialog.controls, with a line feed only between them: "Copy", ""
// and "Cancel" give "Copy\nCancel". Only each control's own text counts, not the entries of a
// list.
std::string ItemTexts(const WindowObject& dialog) {
    std::string text;
    for (const auto& control : dialog.controls) {
        if (control->text.empty())
            continue;
        if (!text.empty())
            text += '\n';
        text += control->text;
    }
    return text;
}

// Both sides of a failed comparison go through here, so that shown and expected windows read
// alike. The result is left out.
std::string Describe(const ShownWindow& shown) {
    std::ostringstream out;
    switch (shown.kind) {
    case ShownWindow::Kind::MessageBox:
        out << "message box, caption \"" << shown.caption << "\", text \"" << shown.text
            << "\", style 0x" << std::hex << shown.style;
        break;
    case ShownWindow::Kind::ModalDialog:
    case ShownWindow::Kind::ModelessDialog:
        out << (shown.kind == ShownWindow::Kind::ModalDialog ? "modal" : "modeless") << " dialog "
            << shown.templateName << ", caption \"" << shown.caption << "\", items:\n"
            << shown.text;
        break;
    }
    return out.str();
}

// A script's hands on one dialog. Reads look straight into the window object, while actions go
// through the user input functions with the script depth raised, so that WindowChanged ignores the
// changes they cause. Impl owns each driver, first in drivers and, once the window is gone, in
// retired.
class Driver final : public DialogDriver {
public:
    // scriptDepth refers to the counter in Impl, which all its drivers share.
    Driver(HWND window, int& scriptDepth) : window_(window), scriptDepth_(scriptDepth) {}

    HWND Window() const override { return window_; }
    // Unlike the item methods, this does not fail the test on a closed dialog; it gives an empty
    // string.
    std::string Caption() const override { return Alive() ? window_->text : std::string(); }
    std::string Text(int id) const override {
        const WindowObject* item = Item(id);
        return item != nullptr ? item->text : std::string();
    }
    void SetText(int id, const std::string& text) override {
        Act(id, [&](HWND item) { UserTyped(item, text); });
    }
    UINT Check(int id) const override {
        const WindowObject* item = Item(id);
        return item != nullptr ? item->check : 0;
    }
    void SetCheck(int id, UINT state) override {
        Act(id, [&](HWND item) { UserChecked(item, state); });
    }
    // A missing item also gives false, but Item has then failed the test already.
    bool Enabled(int id) const override {
        const WindowObject* item = Item(id);
        return item != nullptr && item->enabled;
    }
    std::vector<std::string> Items(int id) const override {
        const WindowObject* item = Item(id);
        return item != nullptr ? item->items : std::vector<std::string>();
    }
    int Selection(int id) const override {
        const WindowObject* item = Item(id);
        return item != nullptr ? item->selection : -1;
    }
    void Select(int id, int index) override {
        Act(id, [&](HWND item) { UserSelected(item, index); });
    }
    void DoubleClick(int id, int index) override {
        Act(id, [&](HWND item) { UserDoubleClicked(item, index); });
    }
    void Press(int id) override {
        // Alive comes first because window_ must not be followed once the window is destroyed. A
        // closed dialog falls through to Act, where Item reports it.
        if (Alive() && id == IDCANCEL && window_->Control(id) == nullptr) {
            // A dialog without a Cancel button still answers the Escape key.
            Run([&] { UserKey(window_, VK_ESCAPE); });
            return;
        }
        Act(id, [&](HWND item) { UserPressed(item); });
    }

    // Called from WindowDestroyed and never undone, so a later window that happened to get the
    // same handle could not bring this driver back to life.
    void Retire() { retired_ = true; }

private:
    bool Alive() const { return !retired_ && IsWindow(window_) != FALSE; }

    // The gate for everything that names an item: a closed dialog or an unknown id fails the test
    // and gives null, which callers turn into an empty value or no action, so the script itself
    // can go on.
    WindowObject* Item(int id) const {
        if (!Alive()) {
            ADD_FAILURE() << "the dialog was already closed when the script used item " << id;
            return nullptr;
        }
        WindowObject* item = window_->Control(id);
        if (item == nullptr) {
            ADD_FAILURE() << "dialog " << window_->templateName << " has no item " << id;
        }
        return item;
    }

    template <typename Action> void Run(Action action) {
        // The action may destroy the dialog, and this driver with it (a status dialog's
        // Cancel destroys its own window), so no member is read after it.
        int& depth = scriptDepth_;
        ++depth;
        action();
        --depth;
    }

    // Finds the item, refuses a disabled one with a test failure, and only then runs the action.
    // Nothing reaches the program in the two failing cases.
    template <typename Action> void Act(int id, Action action) {
        WindowObject* item = Item(id);
        if (item == nullptr)
            return;
        if (!item->enabled) {
            ADD_FAILURE() << "item " << id << " of dialog " << window_->templateName
                          << " is disabled; a user could not use it";
            return;
        }
        Run([&] { action(item); });
    }

    HWND window_;
    int& scriptDepth_;
    bool retired_ = false;
};

} // namespace

// The backend itself. A window that appears is compared with the front of expected, recorded in
// shown, and handed to its script through a Driver; input waits are served from idleActions.
struct ScriptedUi::Impl final : UiBackend {
    // One record serves all three kinds. Message boxes use caption, text, style, answer and
    // whileShown; dialogs use templateName and script, and modeless ones onChange as well.
    struct Expectation {
        ShownWindow::Kind kind = ShownWindow::Kind::MessageBox;
        std::string caption;
        std::string text;
        UINT style = 0;
        int answer = 0;
        std::string templateName;
        std::function<void(DialogDriver&)> script;
        std::function<void(DialogDriver&, int)> onChange;
        std::function<void()> whileShown; // message boxes
    };

    // Only the front is ever compared, so the order of windows is checked too. With box A and then
    // dialog B queued, showing B first fails the test and leaves both in the queue.
    std::deque<Expectation> expected;
    std::set<std::string> allowedModeless; // upper case
    std::vector<ShownWindow> shown;
    std::deque<std::function<void()>> idleActions;
    std::vector<HelpCall> helpCalls;
    // The onChange callbacks of open modeless dialogs, keyed by the dialog and not by the control
    // that changed.
    std::map<HWND, std::function<void(DialogDriver&, int)>> watched;
    std::map<HWND, std::unique_ptr<Driver>> drivers;
    std::vector<std::unique_ptr<Driver>> retired;
    int cursorShape = 0;
    // Above zero while a script or a driver's action runs. It is a count because they nest: a
    // script at 1 that presses a button raises it to 2, and coming back to 1 still marks the
    // script as running.
    int scriptDepth = 0;
    UiBackend* previous = nullptr;

    // Makes the driver on first use and returns the same one until the window is destroyed. The
    // unique_ptr keeps its address fixed even when ownership moves to retired, so references
    // handed to scripts hold.
    Driver& DriverFor(HWND window) {
        auto& driver = drivers[window];
        if (!driver)
            driver = std::make_unique<Driver>(window, scriptDepth);
        return *driver;
    }

    void RunScript(const std::function<void()>& script) {
        ++scriptDepth;
        script();
        --scriptDepth;
    }

    // A box at the front is used up even when it differs, so one wrong text gives one failure and
    // does not shift every later comparison. A dialog at the front stays queued, since this box
    // cannot have been meant for it.
    int ShowMessageBox(HWND, std::string_view text, std::string_view caption, UINT style) override {
        ShownWindow window{
            ShownWindow::Kind::MessageBox, "", std::string(caption), std::string(text), style, 0};
        if (!expected.empty() && expected.front().kind == ShownWindow::Kind::MessageBox) {
            // Taken out of the queue before whileShown runs, because that callback may show
            // further windows, which must meet the next expectation.
            Expectation expectation = std::move(expected.front());
            expected.pop_front();
            if (expectation.caption == window.caption && expectation.text == window.text &&
                expectation.style == style) {
                window.result = expectation.answer;
                if (expectation.whileShown)
                    RunScript(expectation.whileShown);
            } else {
                ShownWindow wanted{ShownWindow::Kind::MessageBox,
                                   "",
                                   expectation.caption,
                                   expectation.text,
                                   expectation.style,
                                   0};
                ADD_FAILURE() << "A message box differs from the one expected.\n  shown:    "
                              << Describe(window) << "\n  expected: " << Describe(wanted);
                window.result = SafeMessageBoxAnswer(style);
            }
        } else {
            ADD_FAILURE() << "Unexpected " << Describe(window) << NextExpected();
            window.result = SafeMessageBoxAnswer(style);
        }
        // Recorded only now, so a window raised from whileShown stands before this box in the
        // list.
        shown.push_back(window);
        return window.result;
    }

    std::string NextExpected() const {
        if (expected.empty())
            return "\n  (no window was expected)";
        const Expectation& next = expected.front();
        if (next.kind == ShownWindow::Kind::MessageBox) {
            return "\n  expected: message box \"" + next.caption + "\": \"" + next.text + "\"";
        }
        return "\n  expected: dialog " + next.templateName;
    }

    // Compares the kind exactly and the template name without regard to case.
    bool FrontIs(ShownWindow::Kind kind, const std::string& templateName) const {
        return !expected.empty() && expected.front().kind == kind &&
               Upper(expected.front().templateName) == Upper(templateName);
    }

    // A snapshot of the dialog as it is now: what the script types later does not change the
    // record. RunModal fills in the result afterwards.
    ShownWindow Record(HWND dialog, ShownWindow::Kind kind) const {
        return ShownWindow{kind, dialog->templateName, dialog->text, ItemTexts(*dialog), 0, 0};
    }

    // Modal dialogs are left to RunModal, or they would be recorded and matched twice.
    void WindowCreated(HWND dialog) override {
        if (dialog->modal)
            return;
        ShownWindow window = Record(dialog, ShownWindow::Kind::ModelessDialog);
        shown.push_back(window);
        if (FrontIs(ShownWindow::Kind::ModelessDialog, dialog->templateName)) {
            Expectation expectation = std::move(expected.front());
            expected.pop_front();
            // Registered before the script runs. If the script closes the dialog, WindowDestroyed
            // can then remove the entry; the other way round, one would stay behind for a dead
            // window.
            if (expectation.onChange)
                watched[dialog] = expectation.onChange;
            if (expectation.script) {
                Driver& driver = DriverFor(dialog);
                RunScript([&] { expectation.script(driver); });
            }
        } else if (!allowedModeless.contains(Upper(dialog->templateName))) {
            ADD_FAILURE() << "Unexpected " << Describe(window) << NextExpected();
        }
    }

    // Changes made while a script runs are not passed on. Otherwise an onChange that alters an
    // item would call itself again, and a script's own typing would look like the program's work.
    void WindowChanged(HWND window, WindowChange change) override {
        if (scriptDepth > 0 || window->role != WindowRole::Control)
            return;
        if (change == WindowChange::Limit)
            return;
        auto found = watched.find(window->parent);
        if (found == watched.end())
            return;
        // A copy, because the callback may close the dialog, and WindowDestroyed then erases the
        // map entry that holds the function being run.
        auto onChange = found->second;
        Driver& driver = DriverFor(window->parent);
        const int id = window->id;
        RunScript([&] { onChange(driver, id); });
    }

    void WindowDestroyed(HWND dialog) override {
        watched.erase(dialog);
        // A script may still hold the driver (it pressed the button that destroyed the
        // window); it stays until the backend goes and answers as a closed dialog meanwhile.
        if (auto found = drivers.find(dialog); found != drivers.end()) {
            // Must come before the move, which leaves found->second null.
            found->second->Retire();
            retired.push_back(std::move(found->second));
            drivers.erase(found);
        }
    }

    // Expected or not, the dialog has ended when this returns, so a test cannot get stuck in it.
    void RunModal(HWND dialog) override {
        // An index and not a reference: the script may show more windows, which can move the
        // vector's storage and make this record no longer the last.
        const std::size_t at = shown.size();
        shown.push_back(Record(dialog, ShownWindow::Kind::ModalDialog));
        if (FrontIs(ShownWindow::Kind::ModalDialog, dialog->templateName)) {
            Expectation expectation = std::move(expected.front());
            expected.pop_front();
            if (expectation.script) {
                Driver& driver = DriverFor(dialog);
                RunScript([&] { expectation.script(driver); });
            }
        } else {
            ADD_FAILURE() << "Unexpected " << Describe(shown[at]) << NextExpected();
        }
        // Escape goes first, so the dialog's own handling gets the chance to end it.
        if (!dialog->ended) {
            RunScript([&] { UserKey(dialog, VK_ESCAPE); });
        }
        // A dialog that ignores Escape is ended here by force.
        if (!dialog->ended)
            EndDialog(dialog, IDCANCEL);
        shown[at].result = dialog->result;
    }

    // Idle actions are kept for WaitInput, so polling alone uses none of them up.
    void PollInput() override {}

    void WaitInput() override {
        if (idleActions.empty()) {
            ADD_FAILURE() << "The program waits for input, but the script has nothing left to do";
            PostQuitMessage(0);
            return;
        }
        // Taken out before it runs, so an action that makes the program wait again gets the next
        // one and not itself.
        auto action = std::move(idleActions.front());
        idleActions.pop_front();
        RunScript(action);
    }

    // Every shape other than Wait counts as 0.
    void SetCursor(CursorShape shape) override { cursorShape = shape == CursorShape::Wait ? 1 : 0; }

    BOOL WinHelp(HWND, std::string_view helpFile, UINT command, DWORD data) override {
        helpCalls.push_back(HelpCall{std::string(helpFile), command, data});
        return TRUE;
    }
};

// The backend in place until now is remembered, so objects can nest as long as they are destroyed
// in reverse order.
ScriptedUi::ScriptedUi() : impl_(std::make_unique<Impl>()) {
    impl_->previous = SetUiBackend(impl_.get());
}

// The earlier backend is put back in the body, before impl_ is freed, so the platform layer does
// not keep a pointer to a deleted backend.
ScriptedUi::~ScriptedUi() {
    for (const auto& left : impl_->expected) {
        if (left.kind == ShownWindow::Kind::MessageBox) {
            ADD_FAILURE() << "Expected message box was never shown: caption \"" << left.caption
                          << "\", text \"" << left.text << "\"";
        } else {
            ADD_FAILURE() << "Expected dialog was never shown: " << left.templateName;
        }
    }
    SetUiBackend(impl_->previous);
}

// This method, ExpectDialog and ExpectModeless append to one queue, so the order of the calls is
// the order in which the windows must appear. Returning the object lets calls be chained.
ScriptedUi& ScriptedUi::ExpectMessage(const std::string& caption, const std::string& text,
                                      UINT style, int answer, std::function<void()> whileShown) {
    Impl::Expectation expectation;
    expectation.kind = ShownWindow::Kind::MessageBox;
    expectation.caption = caption;
    expectation.text = text;
    expectation.style = style;
    expectation.answer = answer;
    expectation.whileShown = std::move(whileShown);
    impl_->expected.push_back(std::move(expectation));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectDialog(const std::string& templateName,
                                     std::function<void(DialogDriver&)> script) {
    Impl::Expectation expectation;
    expectation.kind = ShownWindow::Kind::ModalDialog;
    expectation.templateName = templateName;
    expectation.script = std::move(script);
    impl_->expected.push_back(std::move(expectation));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectModeless(const std::string& templateName,
                                       std::function<void(DialogDriver&)> onCreate,
                                       std::function<void(DialogDriver&, int id)> onChange) {
    Impl::Expectation expectation;
    expectation.kind = ShownWindow::Kind::ModelessDialog;
    expectation.templateName = templateName;
    expectation.script = std::move(onCreate);
    expectation.onChange = std::move(onChange);
    impl_->expected.push_back(std::move(expectation));
    return *this;
}

// Stored in upper case to match the lookup in WindowCreated. A matching expectation at the front
// is tried first, so an allowed template can still be given a script.
ScriptedUi& ScriptedUi::AllowModeless(const std::string& templateName) {
    impl_->allowedModeless.insert(Upper(templateName));
    return *this;
}

ScriptedUi& ScriptedUi::WhenIdle(std::function<void()> action) {
    impl_->idleActions.push_back(std::move(action));
    return *this;
}

const std::vector<ShownWindow>& ScriptedUi::Shown() const {
    return impl_->shown;
}

int ScriptedUi::Remaining() const {
    return static_cast<int>(impl_->expected.size());
}

// Gives null for a control as well as for a closed window. IsWindow must be asked before role is
// read through the handle. The pointer outlives the window, since its driver is retired and not
// deleted, but not this object.
DialogDriver* ScriptedUi::DriverOf(HWND window) {
    if (IsWindow(window) == FALSE || window->role != WindowRole::Dialog)
        return nullptr;
    return &impl_->DriverFor(window);
}

const std::vector<ScriptedUi::HelpCall>& ScriptedUi::HelpCalls() const {
    return impl_->helpCalls;
}

int ScriptedUi::CursorShapeShown() const {
    return impl_->cursorShape;
}
