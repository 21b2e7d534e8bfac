// How the console backend writes windows: the blocks of windows that wait for an answer and
// the one-line notes of modeless dialogs that change.
//
//   --- <caption>
//   <text lines, and each control as "<id> <label>: <value>">
//   [<button>] [<button>] ...
//
// Check boxes show "[x]", "[ ]" or "[-]" (checked, clear, indeterminate), radio buttons "(*)"
// or "( )". A list shows its selected item as its value, then one line per item, "  * <index>
// <item>" for the selected one and "    <index> <item>" for the others. A disabled control
// carries " (disabled)" and a read-only edit " (read-only)" before the colon.
#pragma once

#include "platform/types.h"
#include "platform/user/window_object.h"

#include <string>
#include <string_view>
#include <vector>

namespace console_ui {

// A button a line can name: by its text without "&" (case ignored), by its access letter
// (the character after "&") or by its id.
struct ConsoleButton {
    int id = 0;
    std::string text; // with "&"
};

std::string WithoutAccess(std::string_view text); // "&&" stands for one "&"
char AccessLetter(std::string_view text);         // 0 when it has none

// The buttons of a message box's MB_ type, in the order shown.
std::vector<ConsoleButton> MessageBoxButtons(UINT style);

std::string ButtonLine(const std::vector<ConsoleButton>& buttons);
std::string MessageBoxBlock(std::string_view text, std::string_view caption, UINT style);
std::string DialogBlock(const WindowObject& dialog);

// The visible push buttons of a dialog, in template order.
std::vector<ConsoleButton> PushButtons(const WindowObject& dialog);
bool IsPushButton(const WindowObject& control);

// One line for a control whose state changed: a static's text, else "<id> <label>: <value>";
// empty for controls that show nothing (icons, panels).
std::string ControlLine(const WindowObject& control);

} // namespace console_ui
