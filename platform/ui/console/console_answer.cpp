/*
 * Turns a line of text into a user action on a dialog. A line with an equals sign sets the control
 * whose id stands before it; any other line is matched against the buttons that can be used at
 * that moment. Both paths report the action through the User... functions instead of changing the
 * control here, and a false result means that nothing was reported. For a dialog nobody answers,
 * the usable push buttons are collected and the choice among them is left to
 * UnattendedDialogButton.
 */
#include "platform/ui/console/console_answer.h"

#include "platform/ascii_case.h"
#include "platform/user/message_box.h"
#include "platform/user/unattended_answers.h"
#include "platform/user/user_input.h"

#include <charconv>
#include <optional>
#include <string>

namespace console_ui {

namespace {

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits an int: "12" and "-5" pass, while "12a", "+5", "
    // 1" and an empty text do not.
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

bool IsThreeState(const WindowObject& control) {
    return control.kind == ControlKind::ThreeState || control.kind == ControlKind::AutoThreeState;
}

// The item of a list a value names: its index, else its text (case ignored).
std::optional<int> ItemNamed(const WindowObject& list, std::string_view value) {
    const int count = static_cast<int>(list.items.size());
    // An index in range wins over an item's text. In a list of three, "2" picks the third item
    // even if another item reads "2"; "7" is out of range and is then looked up as text, where the
    // first match counts.
    if (auto index = Number(value); index && *index >= 0 && *index < count)
        return index;
    for (int i = 0; i < count; ++i) {
        if (EqualsIgnoringCase(list.items[static_cast<std::size_t>(i)], value))
            return i;
    }
    return std::nullopt;
}

bool SetValue(WindowObject& control, std::string_view value) {
    if (control.IsButton()) {
        // Push buttons hold no state to set; they are pressed by a line without an equals sign.
        if (IsPushButton(control))
            return false;
        const auto state = Number(value);
        // State 2 is accepted only by three-state boxes, so "2" is refused for a plain check box.
        const int highest = IsThreeState(control) ? 2 : 1;
        if (!state || *state < 0 || *state > highest)
            return false;
        // A radio button is chosen, never cleared: clearing one would leave its group with no
        // choice at all, which no mouse click can do.
        const bool radio = control.kind == ControlKind::RadioButton ||
                           control.kind == ControlKind::AutoRadioButton;
        if (radio && *state == 0)
            return false;
        UserChecked(&control, static_cast<UINT>(*state));
        return true;
    }
    if (control.kind == ControlKind::Edit) {
        if ((control.flags & CF_READONLY) != 0)
            return false;
        // Typing stops at the limit where the user sees it; a line would be cut unseen, and
        // a cut path names another directory.
        if (control.limit > 0 && value.size() > static_cast<std::size_t>(control.limit)) {
            return false;
        }
        UserTyped(&control, std::string(value));
        return true;
    }
    if (!control.IsList())
        return false;
    const std::optional<int> item = ItemNamed(control, value);
    // Only this kind takes text that matches no item, as typed input; the other lists refuse it.
    if (control.kind == ControlKind::ComboDropDown && !item) {
        UserTyped(&control, std::string(value));
        return true;
    }
    if (!item)
        return false;
    if (control.kind == ControlKind::ListBox && (control.flags & CF_NOTIFY) != 0) {
        UserDoubleClicked(&control, *item);
    } else {
        UserSelected(&control, *item);
    }
    return true;
}

// Keeps a line from acting on what is hidden or disabled, and on any control of a disabled dialog.
bool Takes(const WindowObject& control) {
    return control.visible && control.enabled && control.parent != nullptr &&
           control.parent->enabled;
}

// The dialog's buttons a line may name: push buttons first, so that an access letter a check
// box shares with a push button picks the push button.
std::vector<ConsoleButton> NameableButtons(const WindowObject& dialog) {
    std::vector<ConsoleButton> buttons;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& control : dialog.controls) {
            if (!Takes(*control) || !control->IsButton())
                continue;
            if (IsPushButton(*control) == (pass == 0))
                buttons.push_back({control->id, control->text});
        }
    }
    return buttons;
}

} // namespace

// Tries the full text, then the access letter, then the id, and stops at the first hit. A
// one-digit line therefore picks a button with that digit as its access letter before the button
// with that id. 0 means no match, so a button with id 0 cannot be reported.
int MatchButton(const std::vector<ConsoleButton>& buttons, std::string_view line) {
    line = Trimmed(line);
    if (line.empty())
        return 0;
    for (const ConsoleButton& button : buttons) {
        if (EqualsIgnoringCase(WithoutAccess(button.text), line))
            return button.id;
    }
    if (line.size() == 1) {
        for (const ConsoleButton& button : buttons) {
            const char letter = AccessLetter(button.text);
            if (letter != 0 && AsciiLower(letter) == AsciiLower(line[0]))
                return button.id;
        }
    }
    if (auto id = Number(line)) {
        for (const ConsoleButton& button : buttons) {
            if (button.id == *id)
                return button.id;
        }
    }
    return 0;
}

bool ApplyAnswer(WindowObject& dialog, std::string_view line) {
    line = Trimmed(line);
    // The split is at the first equals sign, so "105=a=b" gives control 105 the value "a=b". Such
    // a line is never tried as a button name.
    if (const auto equals = line.find('='); equals != std::string_view::npos) {
        const auto id = Number(Trimmed(line.substr(0, equals)));
        if (!id)
            return false;
        WindowObject* control = dialog.Control(*id);
        if (control == nullptr || !Takes(*control))
            return false;
        // Blanks right after the equals sign stay in the value: "105= 1" passes " 1", which an
        // edit field takes as typed but a check box refuses.
        return SetValue(*control, line.substr(equals + 1));
    }
    const int id = MatchButton(NameableButtons(dialog), line);
    if (id == 0)
        return false;
    UserPressed(dialog.Control(id));
    return true;
}

int SafeDialogButton(const WindowObject& dialog) {
    std::vector<AnswerButton> buttons;
    for (const auto& control : dialog.controls) {
        // Only push buttons that could be pressed now are offered, so check boxes, radio buttons
        // and disabled buttons are not candidates.
        if (Takes(*control) && IsPushButton(*control))
            buttons.push_back({control->id, control->text});
    }
    return UnattendedDialogButton(dialog.templateName, buttons);
}

} // namespace console_ui
