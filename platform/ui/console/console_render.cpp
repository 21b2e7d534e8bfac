/*
 * Builds strings from window objects and message box styles, without writing to a stream or
 * changing a window. DialogBlock goes over a dialog's controls twice: first to find the statics
 * that serve as labels, then to write the rest in order. Lines for fields, checks and lists come
 * from ControlLine, which joins the id, Label and Value. ConsoleBackend also calls ControlLine
 * alone to note a change in a modeless dialog, so a field reads the same in a note as in a block.
 * Button texts keep their "&" until ButtonLine strips it, because the access letter is read from
 * it.
 */
#include "platform/ui/console/console_render.h"

#include "platform/user/message_box.h"

#include <set>

namespace console_ui {

namespace {

bool IsStatic(const WindowObject& control) {
    return control.kind == ControlKind::StaticLeft || control.kind == ControlKind::StaticCenter ||
           control.kind == ControlKind::StaticRight;
}

bool IsCheck(const WindowObject& control) {
    return control.kind == ControlKind::CheckBox || control.kind == ControlKind::AutoCheckBox ||
           control.kind == ControlKind::ThreeState || control.kind == ControlKind::AutoThreeState;
}

bool IsRadio(const WindowObject& control) {
    return control.kind == ControlKind::RadioButton || control.kind == ControlKind::AutoRadioButton;
}

// Controls whose label is the static text written just before them.
bool TakesLabel(const WindowObject& control) {
    return control.kind == ControlKind::Edit || control.IsList();
}

bool ShowsNothing(const WindowObject& control) {
    return control.kind == ControlKind::Icon || control.kind == ControlKind::Shade;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Text lines of a possibly multi-line text; a CR before each line break is dropped.
void AppendLines(std::string& out, std::string_view text) {
    // Empty text adds nothing, and a final line break adds no extra line: "a\n\nb\n" gives "a", an
    // empty line and "b".
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.append(line);
        out += '\n';
        // Without a further break, end is the text's size, so start passes it and the loop stops.
        start = end + 1;
    }
}

// A single line for a text that may hold line breaks.
std::string OneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

// The static just before control (icons and panels between are passed over), when control
// takes its label from one.
const WindowObject* LabelStatic(const WindowObject& control) {
    if (!TakesLabel(control) || control.parent == nullptr)
        return nullptr;
    const WindowObject* before = nullptr;
    for (const auto& other : control.parent->controls) {
        if (other.get() == &control)
            break;
        if (!other->visible || ShowsNothing(*other))
            continue;
        // Overwritten at each step, so only the nearest visible control counts. With a static
        // followed by two edits, the second edit finds the first edit here and gets no label.
        before = other.get();
    }
    if (before == nullptr || !IsStatic(*before) || before->text.empty())
        return nullptr;
    return before;
}

std::string Label(const WindowObject& control) {
    std::string label;
    if (const WindowObject* labelStatic = LabelStatic(control)) {
        label = Trimmed(OneLine(WithoutAccess(labelStatic->text)));
        // ValueLine adds its own colon, so one at the end of the static is dropped: "&Name :"
        // becomes "Name".
        if (!label.empty() && label.back() == ':')
            label = Trimmed(label.substr(0, label.size() - 1));
    } else if (!TakesLabel(control)) {
        label = Trimmed(OneLine(WithoutAccess(control.text)));
    }
    // Reached when a field has no label static, or when nothing is left of its text, as with a
    // lone ":".
    if (label.empty()) {
        label = control.kind == ControlKind::Edit ? "Edit" : control.IsCombo() ? "Combo" : "List";
    }
    if (!control.enabled)
        label += " (disabled)";
    if (control.kind == ControlKind::Edit && (control.flags & CF_READONLY) != 0) {
        label += " (read-only)";
    }
    return label;
}

std::string Value(const WindowObject& control) {
    if (IsCheck(control)) {
        return control.check == 1 ? "[x]" : control.check == 2 ? "[-]" : "[ ]";
    }
    if (IsRadio(control))
        return control.check == 1 ? "(*)" : "( )";
    // Only these kinds take their value from the selected item; other combos fall through to their
    // own text below.
    if (control.kind == ControlKind::ListBox || control.kind == ControlKind::ComboDropDownList) {
        const int selection = control.selection;
        // The selection may be negative or past the end of the items; the value is then empty and
        // ValueLine ends at the colon.
        if (selection < 0 || selection >= static_cast<int>(control.items.size()))
            return {};
        return control.items[static_cast<std::size_t>(selection)];
    }
    return OneLine(control.text);
}

std::string ValueLine(const WindowObject& control) {
    std::string line = std::to_string(control.id) + " " + Label(control) + ":";
    const std::string value = Value(control);
    if (!value.empty())
        line += " " + value;
    return line;
}

} // namespace

// A single "&" is dropped, even at the end of the text: "&Save && E&xit" gives "Save & Exit".
std::string WithoutAccess(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                plain += '&';
                // Skips the second "&" of the pair, which would otherwise be paired again with one
                // after it: "&&&x" must give "&x", not "&&x".
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// Doubled "&" are stepped over, so "A && &B" gives 'B'. The letter keeps its case, and an "&" at
// the very end marks nothing.
char AccessLetter(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1];
        ++i;
    }
    return 0;
}

std::vector<ConsoleButton> MessageBoxButtons(UINT style) {
    // Each type's buttons start with different letters, so every one has its first letter
    // as its access letter.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "&Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "&Cancel"}};
    default:
        // Also taken for a type not listed above, so the list has at least one button.
        return {{IDOK, "&OK"}};
    }
}

std::string ButtonLine(const std::vector<ConsoleButton>& buttons) {
    std::string line;
    for (const ConsoleButton& button : buttons) {
        if (!line.empty())
            line += ' ';
        line += "[" + WithoutAccess(button.text) + "]";
    }
    return line;
}

std::string MessageBoxBlock(std::string_view text, std::string_view caption, UINT style) {
    std::string block = "--- " + OneLine(caption) + "\n";
    // The message text keeps its line breaks and any "&", unlike the caption, which must fit the
    // heading line.
    AppendLines(block, text);
    block += ButtonLine(MessageBoxButtons(style)) + "\n";
    return block;
}

bool IsPushButton(const WindowObject& control) {
    return control.kind == ControlKind::PushButton || control.kind == ControlKind::DefPushButton;
}

std::vector<ConsoleButton> PushButtons(const WindowObject& dialog) {
    std::vector<ConsoleButton> buttons;
    for (const auto& control : dialog.controls) {
        // A disabled button is still listed; only hidden ones are left out.
        if (control->visible && IsPushButton(*control)) {
            buttons.push_back({control->id, control->text});
        }
    }
    return buttons;
}

std::string ControlLine(const WindowObject& control) {
    // Push buttons give no line of their own because DialogBlock gathers them in its last line;
    // callers skip an empty result.
    if (ShowsNothing(control) || IsPushButton(control))
        return {};
    if (IsStatic(control) || control.kind == ControlKind::GroupBox) {
        return OneLine(WithoutAccess(control.text));
    }
    return ValueLine(control);
}

std::string DialogBlock(const WindowObject& dialog) {
    // Collected beforehand because a label static comes before its field and would already be
    // written when the field is reached. A hidden field claims no label, so its static is written
    // as ordinary text.
    std::set<const WindowObject*> labels;
    for (const auto& control : dialog.controls) {
        if (control->visible) {
            if (const WindowObject* label = LabelStatic(*control))
                labels.insert(label);
        }
    }
    std::string block = "--- " + OneLine(dialog.text) + "\n";
    for (const auto& control : dialog.controls) {
        if (!control->visible || labels.contains(control.get()))
            continue;
        if (IsStatic(*control) || control->kind == ControlKind::GroupBox) {
            // Keeps the line breaks of a static, which ControlLine would join into one line.
            AppendLines(block, WithoutAccess(control->text));
            continue;
        }
        const std::string line = ControlLine(*control);
        if (line.empty())
            continue;
        block += line + "\n";
        if (!control->IsList())
            continue;
        for (std::size_t i = 0; i < control->items.size(); ++i) {
            // Compared as int so that a negative selection marks no item. With selection 1, the
            // second item "Blue" is written as "  * 1 Blue".
            const bool selected = static_cast<int>(i) == control->selection;
            block += (selected ? "  * " : "    ") + std::to_string(i) + " " +
                     OneLine(control->items[i]) + "\n";
        }
    }
    const std::vector<ConsoleButton> buttons = PushButtons(dialog);
    if (!buttons.empty())
        block += ButtonLine(buttons) + "\n";
    return block;
}

} // namespace console_ui
