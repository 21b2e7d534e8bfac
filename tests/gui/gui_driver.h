// Driving the wx backend as a user would: clicks, typing and keys delivered to the native
// widgets, and scripts that answer windows when they appear while a modal loop runs.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string>
#include <vector>

class wxWindow;
class wxTopLevelWindow;

// The graphical backend, installed for the test; null (the test should skip) when no
// display can be opened. Started once per process and kept to its end.
bool StartGuiForTest();

// The native widget of a dialog's control.
wxWindow* Widget(HWND dialog, int id);

// A click on a push button, check box or radio button, as the toolkit reports it.
void Click(HWND dialog, int id);
// Text typed into an edit field or drop-down combo box.
void Type(HWND dialog, int id, const std::string& text);
// A list or combo item chosen; double also double-clicks it.
void Choose(HWND dialog, int id, int index, bool twice = false);
// A key pressed in the dialog's window (WXK_ codes); alt with Alt held.
void Press(HWND dialog, int keyCode, bool alt = false);

// The message box on screen, or null.
wxTopLevelWindow* OpenMessageBox();
std::string MessageBoxText(wxTopLevelWindow* box);
std::vector<int> MessageBoxButtons(wxTopLevelWindow* box);
void ClickMessageBox(wxTopLevelWindow* box, int id);

// Steps run one after the other while the program runs its loops: each waits (up to a few
// seconds) until its condition holds, then acts. A step that never comes fails the test.
class GuiScript {
public:
    GuiScript();
    ~GuiScript();
    GuiScript& When(std::function<bool()> ready, std::function<void()> action, std::string what);
    // The modal dialog of that template, once it is shown.
    GuiScript& OnDialog(const std::string& templateName, std::function<void(HWND)> action);
    // A message box, once shown: its text is checked when given, then button id is clicked.
    GuiScript& OnMessageBox(int id, const std::string& text = {});
    // Lets the loops run for ms before the next step (windows shown meanwhile get painted,
    // which the toolkit does only between events, not inside a step).
    GuiScript& Pause(int ms);
    // A message box that no step waits for is answered with its first button (and noted on
    // standard error) instead of stopping the script.
    GuiScript& AnswerStrayMessageBoxes();
    bool Done() const;

    struct Impl;

private:
    Impl* impl_;
};

// The live dialog made from that template, or null.
HWND DialogOfTemplate(const std::string& templateName);
// Runs the toolkit's events until ready holds or timeoutMs passes; whether it held.
bool PumpUntil(const std::function<bool()>& ready, int timeoutMs = 3000);

// The display's real keyboard and window manager, for the tests that need them (run in a
// server of their own by with_wm.sh, so that no other test takes their keys).
// Whether a window manager runs on the display.
bool WindowManagerRuns();
// Keys pressed on the display's keyboard, in xdotool's names ("u", "Escape", "alt+o", "F1"),
// delivered to whichever window has the keyboard focus.
void TypeKeys(const std::string& keys);
// Text typed on the display's keyboard into whichever control has the focus.
void TypeText(const std::string& text);
// Whether the dialog's window is the active one with the focus inside it.
bool HasKeyboard(HWND dialog);
// The X window id of a top-level window (its client window, where its properties live).
unsigned long XWindowOf(wxWindow* window);
// A property of that window as xprop prints it ("_NET_WM_WINDOW_TYPE(ATOM) = ...").
std::string WindowProperty(wxWindow* window, const std::string& name);
// The weight of the face (400 regular, 700 bold) in which the toolkit draws each item of the
// list dropped down from a combo box, in the order of the list; 0 for an item drawn in the
// face of the list's own window. Empty while the list is not dropped down.
std::vector<int> DroppedDownItemWeights(wxWindow* box);
// The width the toolkit asks for the widget to draw all it holds (its natural width), or -1.
int NaturalWidth(wxWindow* widget);
