// Events are delivered to the native widgets the way the toolkit delivers a user's actions,
// so the backend's own event handlers are what the tests exercise.
#include "tests/gui/gui_driver.h"

#include "platform/ui/backend.h"
#include "platform/ui/wx/wx_backend.h"
#include "platform/ui/wx/wx_message_box.h"
#include "platform/user/controls.h"
#include "platform/user/window.h"
#include "platform/user/window_object.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

// Plays a user's part against the wx backend, in two ways. Direct calls look up a control's native
// widget, change its state and deliver the matching wx event synchronously, while the keyboard
// calls run xdotool and then pump events so that the keys get read. GuiScript ties these together
// while the program sits in its own modal loops: a chain of one-shot timers checks the step at the
// front of a queue and runs its action once its condition holds. Further calls read results back
// through xprop or through GTK functions looked up at run time. StartGuiForTest has to succeed
// before widgets are driven, as it installs the backend that PumpUntil waits on.
extern char** environ;

namespace {

// The handlers run inside this call, so if one opens a modal window, Send returns only after that
// window has closed. A negative selection leaves the event's integer at its default, which suits
// buttons and check boxes.
void Send(wxWindow* widget, wxEventType type, int selection = -1) {
    wxCommandEvent event(type, widget->GetId());
    event.SetEventObject(widget);
    if (selection >= 0)
        event.SetInt(selection);
    widget->HandleWindowEvent(event);
}

// Overriding Notify lets the timer call a plain function, with no owner window or event table to
// receive a timer event.
class CallbackTimer : public wxTimer {
public:
    explicit CallbackTimer(std::function<void()> callback) : callback_(std::move(callback)) {}
    void Notify() override { callback_(); }

private:
    std::function<void()> callback_;
};

// What is on screen, for a step that waited in vain.
std::string OnScreen() {
    std::string shown;
    for (HWND window : TopLevelWindows()) {
        shown += "[" + window->templateName + " \"" + window->text + "\"" +
                 (window->visible ? "" : " hidden") + "] ";
    }
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetName() == kMessageBoxWindowName && window->IsShown()) {
            shown += "[message box \"" +
                     static_cast<wxTopLevelWindow*>(window)->GetTitle().utf8_string() + "\"] ";
        }
    }
    return shown.empty() ? "nothing" : shown;
}

// The event loops in which keys just typed are still being read. The next step waits until
// they are: begun inside that reading, it would find the window the keys were meant for
// still on screen, and answer it again. A window the keys open runs a loop of its own, in
// which the steps go on.
std::vector<wxEventLoopBase*>& LoopsReadingKeys() {
    // Used as a stack: nested calls of ReadTypedKeys end in reverse order, so pop_back removes the
    // entry that the same call pushed.
    static std::vector<wxEventLoopBase*> loops;
    return loops;
}

// Compares with the innermost running loop. If the keys open a modal window, its loop becomes the
// active one, this turns false and steps go on there; back in the outer loop it is true again
// until the reading ends.
bool ReadingKeys() {
    const auto& loops = LoopsReadingKeys();
    return std::find(loops.begin(), loops.end(), wxEventLoopBase::GetActive()) != loops.end();
}

// The toolkit reads the keys the server has at its next turns.
void ReadTypedKeys() {
    LoopsReadingKeys().push_back(wxEventLoopBase::GetActive());
    // The condition cannot hold, so this is a plain wait of at least 150 ms during which events
    // are served.
    PumpUntil([] { return false; }, 150);
    LoopsReadingKeys().pop_back();
}

struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
    std::string what;
};

} // namespace

// The queue and the timer chain behind a script. At most one check is pending at a time: a Tick
// arms no more than one successor, and it does so before running anything that may open a modal
// loop.
struct GuiScript::Impl {
    std::deque<Step> steps;
    // Fired timers are kept until the script ends, because Tick runs inside Notify of one of them
    // and must not destroy it.
    std::vector<std::unique_ptr<wxTimer>> timers;
    // Belongs to the step at the front and is renewed whenever a step is taken off the queue.
    std::chrono::steady_clock::time_point deadline;
    bool running = false;
    bool answerStrays = false;

    // Every check is a fresh one-shot timer, so that a step whose action runs a modal loop
    // does not keep the next step from being checked inside it.
    void Arm() {
        auto timer = std::make_unique<CallbackTimer>([this] { Tick(); });
        wxTimer* raw = timer.get();
        timers.push_back(std::move(timer));
        raw->StartOnce(15);
    }

    // Takes at most one step. An empty queue ends the chain, since nothing is armed then.
    void Tick() {
        if (steps.empty())
            return;
        // The deadline is not looked at here, so a step cannot time out on a check made while keys
        // are being read in this loop.
        if (ReadingKeys()) {
            Arm();
            return;
        }
        // No other check is pending while ready runs, so a condition that pumps events itself, for
        // instance by typing keys again, is not entered a second time and the reference stays
        // valid.
        Step& front = steps.front();
        if (!front.ready()) {
            // The step's description decides here: one that begins with "message box", as those
            // from OnMessageBox do, is waiting for a box of its own, so an open box is left to it.
            if (wxTopLevelWindow* box = OpenMessageBox();
                box != nullptr && answerStrays && front.what.rfind("message box", 0) != 0 &&
                front.what != "a message box that paints") {
                std::fprintf(stderr, "Answered a message box \"%s\": %s\n",
                             box->GetTitle().utf8_string().c_str(), MessageBoxText(box).c_str());
                // Armed before the click, whose handlers may open another window with a loop of
                // its own.
                Arm();
                ClickMessageBox(box, MessageBoxButtons(box).front());
                return;
            }
            // Checked after ready has failed, so a step whose condition comes true late still
            // runs.
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "The GUI script waited in vain for: " << front.what
                              << "; on screen: " << OnScreen();
                // The windows left open would wait for ever for answers no script gives: the
                // test ends here, failed, instead of running into its time limit.
                std::fflush(stdout);
                // _Exit does not promise to flush the stdio buffers, so without these calls the
                // failure message could be lost.
                std::fflush(stderr);
                std::_Exit(1);
            }
            Arm();
            return;
        }
        // Moved out and popped before the action runs: a modal loop inside the action lets nested
        // ticks pop later steps, while this one must live on until its action returns.
        Step step = std::move(front);
        steps.pop_front();
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Must come before the action. If the action opens a modal dialog, the timer armed here is
        // what lets the following step answer it; armed afterwards, the dialog would wait with
        // nobody to close it.
        Arm();
        step.action();
    }
};

GuiScript::GuiScript() : impl_(new Impl) {
    // The first step's ten seconds count from the construction of the script, not from the call of
    // When.
    impl_->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
}

GuiScript::~GuiScript() {
    for (const Step& step : impl_->steps)
        ADD_FAILURE() << "GUI step never came: " << step.what;
    // The callbacks hold a bare pointer to Impl, so the timers are stopped before it is deleted.
    for (auto& timer : impl_->timers)
        timer->Stop();
    delete impl_;
}

// The first call starts the timer chain and later calls only append to the queue. Conditions and
// actions run after When has returned, so whatever they capture by reference must outlive the
// script's run.
GuiScript& GuiScript::When(std::function<bool()> ready, std::function<void()> action,
                           std::string what) {
    impl_->steps.push_back(Step{std::move(ready), std::move(action), std::move(what)});
    if (!impl_->running) {
        impl_->running = true;
        impl_->Arm();
    }
    return *this;
}

GuiScript& GuiScript::OnDialog(const std::string& templateName, std::function<void(HWND)> action) {
    // The window is looked up again in the action, which runs in the same tick as the successful
    // check. Both lambdas copy their captures because the arguments may be gone by then.
    return When([templateName] { return DialogOfTemplate(templateName) != nullptr; },
                [templateName, action] { action(DialogOfTemplate(templateName)); },
                "dialog " + templateName);
}

GuiScript& GuiScript::OnMessageBox(int id, const std::string& text) {
    return When([] { return OpenMessageBox() != nullptr; },
                [id, text] {
                    wxTopLevelWindow* box = OpenMessageBox();
                    // An empty text means that any message is accepted.
                    if (!text.empty()) {
                        EXPECT_EQ(MessageBoxText(box), text);
                    }
                    ClickMessageBox(box, id);
                },
                "message box " + text);
}

GuiScript& GuiScript::Pause(int ms) {
    // Shared by all copies of the condition, so the start time survives the copying of the
    // std::function. A default time point means that the pause has not begun.
    auto since = std::make_shared<std::chrono::steady_clock::time_point>();
    return When(
        [since, ms] {
            const auto now = std::chrono::steady_clock::now();
            // The pause starts at its first check, not when it is queued. With Pause(300), that
            // check notes the time and the first check at least 300 ms later ends the wait. It is
            // subject to the ten-second deadline like other steps, so ms has to stay below that.
            if (*since == std::chrono::steady_clock::time_point())
                *since = now;
            return now - *since >= std::chrono::milliseconds(ms);
        },
        [] {}, "a pause");
}

GuiScript& GuiScript::AnswerStrayMessageBoxes() {
    // Applies to the whole script, including steps queued before this call.
    impl_->answerStrays = true;
    return *this;
}

bool GuiScript::Done() const {
    // Turns true when the last step leaves the queue, which is before its action has run.
    return impl_->steps.empty();
}

// The toolkit keeps caches for the whole process, which the leak checker would report at
// the end of every GUI test; the other test programs look for the program's own leaks.
extern "C" const char* __asan_default_options() {
    // The sanitizer's runtime looks this function up by its unmangled name, hence extern "C".
    return "detect_leaks=0";
}

bool StartGuiForTest() {
    // As the test script runs them: the X11 backend of GTK, without the accessibility bus.
    setenv("GDK_BACKEND", "x11", 0);
    // The final 0 keeps a value that the environment already has. Both variables are set before
    // the backend is made, because the toolkit reads them as it starts.
    setenv("NO_AT_BRIDGE", "1", 0);
    UiBackend* backend = MakeWxBackend();
    if (backend == nullptr)
        return false;
    SetUiBackend(backend);
    return true;
}

wxWindow* Widget(HWND dialog, int id) {
    return WxWindowOf(GetDlgItem(dialog, id));
}

void Click(HWND dialog, int id) {
    wxWindow* widget = Widget(dialog, id);
    if (widget == nullptr) {
        ADD_FAILURE() << "No widget for control " << id;
        return;
    }
    // SetValue on a check box or radio button emits no event, so the state is changed first and
    // the event sent after it; the handlers then see the new state, as after a real click.
    if (auto* check = dynamic_cast<wxCheckBox*>(widget)) {
        check->SetValue(!check->GetValue());
        Send(check, wxEVT_CHECKBOX);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(widget)) {
        radio->SetValue(true);
        Send(radio, wxEVT_RADIOBUTTON);
    } else {
        Send(widget, wxEVT_BUTTON);
    }
}

// Replaces the whole content instead of inserting at the caret. No Send is needed, because
// SetValue on these controls emits wxEVT_TEXT itself. A missing widget fails both casts and ends
// in the failure below.
void Type(HWND dialog, int id, const std::string& text) {
    wxWindow* widget = Widget(dialog, id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(widget)) {
        edit->SetValue(wxString::FromUTF8(text));
    } else if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
        combo->SetValue(wxString::FromUTF8(text));
    } else {
        ADD_FAILURE() << "Control " << id << " takes no typing";
    }
}

void Choose(HWND dialog, int id, int index, bool twice) {
    wxWindow* widget = Widget(dialog, id);
    if (auto* list = dynamic_cast<wxListBox*>(widget)) {
        // SetSelection emits no event, so one is sent with the index. A double click arrives as a
        // selection followed by the double-click event.
        list->SetSelection(index);
        Send(list, wxEVT_LISTBOX, index);
        if (twice)
            Send(list, wxEVT_LISTBOX_DCLICK, index);
    } else if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
        // On GTK wxComboBox derives from wxChoice, so it has to be tested first; the other way
        // round a combo box would send wxEVT_CHOICE.
        combo->SetSelection(index);
        Send(combo, wxEVT_COMBOBOX, index);
    } else if (auto* choice = dynamic_cast<wxChoice*>(widget)) {
        choice->SetSelection(index);
        Send(choice, wxEVT_CHOICE, index);
    } else {
        ADD_FAILURE() << "Control " << id << " is no list";
    }
}

void Press(HWND dialog, int keyCode, bool alt) {
    wxWindow* frame = WxWindowOf(dialog);
    if (frame == nullptr) {
        ADD_FAILURE() << "No window to press a key in";
        return;
    }
    // The key goes to the control that has the focus, as the toolkit sends it, and rises
    // from there to the window.
    wxWindow* target = frame;
    // Only a focused control whose direct parent is this dialog is used; otherwise the key goes to
    // the frame itself.
    if (HWND focus = GetFocus();
        focus != nullptr && GetParent(focus) == dialog && WxWindowOf(focus)) {
        target = WxWindowOf(focus);
    }
    // Just the hook event is sent and the native widget sees no key, so this exercises shortcuts
    // and dialog keys but types no character into a field.
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = keyCode;
    event.m_altDown = alt;
    event.SetEventObject(target);
    target->HandleWindowEvent(event);
}

wxTopLevelWindow* OpenMessageBox() {
    for (wxWindow* window : wxTopLevelWindows) {
        // A window being destroyed can stay in wxTopLevelWindows for a while; without the last
        // test, a box already answered could be found and clicked again.
        if (window->GetName() == kMessageBoxWindowName && window->IsShown() &&
            !window->IsBeingDeleted()) {
            return static_cast<wxTopLevelWindow*>(window);
        }
    }
    return nullptr;
}

namespace {
// Visits a child before its own children. The visitor is copied at each level, so it must gather
// its results through references, as the lambdas below do.
template <typename Visit> void EachChild(wxWindow* window, Visit visit) {
    for (wxWindow* child : window->GetChildren()) {
        visit(child);
        EachChild(child, visit);
    }
}
} // namespace

std::string MessageBoxText(wxTopLevelWindow* box) {
    std::string text;
    // Each label overwrites the one before, so the last static text in the walk is returned, or an
    // empty string if there is none.
    EachChild(box, [&](wxWindow* child) {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            text = label->GetLabelText().utf8_string();
    });
    return text;
}

// The ids come in the order of the walk; the script's stray answering clicks the first of them.
std::vector<int> MessageBoxButtons(wxTopLevelWindow* box) {
    std::vector<int> ids;
    EachChild(box, [&](wxWindow* child) {
        if (dynamic_cast<wxButton*>(child) != nullptr)
            ids.push_back(child->GetId());
    });
    return ids;
}

void ClickMessageBox(wxTopLevelWindow* box, int id) {
    wxWindow* button = box->FindWindow(id);
    if (button == nullptr) {
        ADD_FAILURE() << "The message box has no button " << id;
        return;
    }
    Send(button, wxEVT_BUTTON);
}

HWND DialogOfTemplate(const std::string& templateName) {
    for (HWND window : TopLevelWindows()) {
        // A window under a modal dialog is disabled: its turn has not come yet. A dialog
        // that was answered stays on screen until its loop has ended: its turn is over.
        if (window->templateName == templateName && window->visible && !window->ended &&
            window->native != nullptr && WxWindowOf(window)->IsShown() &&
            WxWindowOf(window)->IsEnabled()) {
            return window;
        }
    }
    return nullptr;
}

// The condition is tested before the time, so one that already holds succeeds even with a timeout
// of 0. Without a backend there are no events to wait for and it is tested just once.
bool PumpUntil(const std::function<bool()>& ready, int timeoutMs) {
    if (ActiveUiBackend() == nullptr)
        return ready();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The clock is read only between these waits, so giving up can take longer than timeoutMs.
        ActiveUiBackend()->WaitInput();
    }
    return true;
}

namespace {

// A program run to its end with its standard output collected; no shell is involved.
std::string RunTool(std::vector<std::string> arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipe's write end becomes standard output, and the read end, which belongs
    // to the parent, is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    // The pointers refer to the strings of the by-value parameter, which therefore has to stay
    // unchanged until the spawn.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before reading, or read would never report
    // the end of the output.
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    // The output is drained before waiting for the child; in the other order, a child that fills
    // the pipe would block while the parent waits for it to end.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    // A failed spawn leaves no child to wait for, and the result is then an empty string.
    if (spawned == 0)
        waitpid(child, nullptr, 0);
    return output;
}

} // namespace

bool WindowManagerRuns() {
    // xprop prints "window id" only if the root window carries this property. If xprop cannot be
    // started, the output is empty and the answer is false.
    return RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
           std::string::npos;
}

void TypeKeys(const std::string& keys) {
    std::vector<std::string> arguments = {"xdotool", "key", "--delay", "30"};
    // Splits at white space, one argument per key: "u d h u" gives "xdotool key --delay 30 u d h
    // u". RunTool returns after xdotool has ended, and only then are events pumped to read the
    // keys.
    std::istringstream words(keys);
    for (std::string key; words >> key;)
        arguments.push_back(key);
    RunTool(arguments);
    ReadTypedKeys();
}

void TypeText(const std::string& text) {
    // The text is a single argument and no shell sees it, so spaces and backslashes reach xdotool
    // unchanged.
    RunTool({"xdotool", "type", "--delay", "20", text});
    ReadTypedKeys();
}

bool HasKeyboard(HWND dialog) {
    auto* frame = dynamic_cast<wxTopLevelWindow*>(WxWindowOf(dialog));
    wxWindow* focus = wxWindow::FindFocus();
    // Both tests are needed: the frame must be the active window, and the focused widget must lie
    // in that same frame and not in another top-level window.
    return frame != nullptr && frame->IsActive() && focus != nullptr &&
           wxGetTopLevelParent(focus) == frame;
}

unsigned long XWindowOf(wxWindow* window) {
    // The toolkit's own calls, found in the process rather than linked, as the tests have no
    // headers of it.
    using WidgetWindow = void* (*)(void*);
    using WindowId = unsigned long (*)(void*);
    // Looked up once per process; a function that is not found stays null and makes this call
    // return 0.
    static auto widgetWindow =
        reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto windowId =
        reinterpret_cast<WindowId>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (window == nullptr || widgetWindow == nullptr || windowId == nullptr)
        return 0;
    void* native = widgetWindow(window->GetHandle());
    // A widget that is not yet realized has no GDK window, which also gives 0.
    return native != nullptr ? windowId(native) : 0;
}

std::string WindowProperty(wxWindow* window, const std::string& name) {
    return RunTool({"xprop", "-id", std::to_string(XWindowOf(window)), name});
}

namespace {

// GLib's doubly linked list, as the toolkit's calls hand it out.
struct ToolkitList {
    void* data;
    ToolkitList* next;
    ToolkitList* prev;
};

// Gives null if the process has no such function. The compiler cannot check the signature, so Call
// must match the C declaration exactly.
template <typename Call> Call ToolkitCall(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

// Goes from the toolkit's top-level windows to the mapped menu attached to this box, then through
// its items to the cells that draw them.
std::vector<int> DroppedDownItemWeights(wxWindow* box) {
    using List = ToolkitList* (*)(void*);
    using Toplevels = ToolkitList* (*)();
    using Widget = void* (*)(void*);
    using Type = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Mapped = int (*)(void*);
    using Get = void (*)(void*, const char*, ...);
    static auto toplevels = ToolkitCall<Toplevels>("gtk_window_list_toplevels");
    static auto child = ToolkitCall<Widget>("gtk_bin_get_child");
    static auto attachedTo = ToolkitCall<Widget>("gtk_menu_get_attach_widget");
    static auto children = ToolkitCall<List>("gtk_container_get_children");
    static auto cellsOf = ToolkitCall<List>("gtk_cell_layout_get_cells");
    static auto menuType = ToolkitCall<Type>("gtk_menu_get_type");
    static auto textCellType = ToolkitCall<Type>("gtk_cell_renderer_text_get_type");
    static auto isA = ToolkitCall<IsA>("g_type_check_instance_is_a");
    static auto mapped = ToolkitCall<Mapped>("gtk_widget_get_mapped");
    static auto get = ToolkitCall<Get>("g_object_get");
    static auto freeList = ToolkitCall<void (*)(ToolkitList*)>("g_list_free");
    std::vector<int> weights;
    if (box == nullptr || !toplevels || !child || !attachedTo || !children || !cellsOf ||
        !menuType || !textCellType || !isA || !mapped || !get || !freeList) {
        ADD_FAILURE() << "The toolkit's calls for its lists are not in the process";
        return weights;
    }
    ToolkitList* windows = toplevels();
    for (ToolkitList* window = windows; window != nullptr; window = window->next) {
        void* menu = child(window->data);
        // The type test comes first because attachedTo may only be called on a menu. An unmapped
        // menu is one that is not dropped down.
        if (menu == nullptr || isA(menu, menuType()) == 0 || mapped(menu) == 0 ||
            attachedTo(menu) != box->GetHandle()) {
            continue;
        }
        // Each item holds a view of the box's cells, which draw its text.
        ToolkitList* items = children(menu);
        for (ToolkitList* item = items; item != nullptr; item = item->next) {
            void* view = child(item->data);
            if (view == nullptr)
                continue;
            // Stays 0 unless a text cell has its weight explicitly set: weight 700 with weight-set
            // 1 gives 700, while weight 400 with weight-set 0 leaves 0.
            int weight = 0;
            ToolkitList* cells = cellsOf(view);
            for (ToolkitList* cell = cells; cell != nullptr; cell = cell->next) {
                if (isA(cell->data, textCellType()) == 0)
                    continue;
                // The property call writes through these pointers without type checks; both an
                // integer and a GLib boolean fill an int.
                int asked = 0;
                int set = 0;
                get(cell->data, "weight", &asked, "weight-set", &set, nullptr);
                if (set != 0)
                    weight = asked;
            }
            // Frees the list's nodes and leaves the cells alone, which still belong to the view;
            // the same holds for the items and the windows below.
            freeList(cells);
            weights.push_back(weight);
        }
        freeList(items);
    }
    freeList(windows);
    return weights;
}

int NaturalWidth(wxWindow* widget) {
    using PreferredWidth = void (*)(void*, int*, int*);
    static auto preferred = ToolkitCall<PreferredWidth>("gtk_widget_get_preferred_width");
    if (widget == nullptr || preferred == nullptr || widget->GetHandle() == nullptr)
        return -1;
    int least = 0;
    // Stays at -1 until the toolkit fills it in. The answer is the width the widget asks for,
    // whatever width it has been given.
    int natural = -1;
    preferred(widget->GetHandle(), &least, &natural);
    return natural;
}
