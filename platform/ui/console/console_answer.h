// How the console backend takes one line of answer: a button's text without "&" (case
// ignored), its access letter or its id; "<id>=<value>" sets an edit text, a check state
// (0, 1 or 2) or a list selection (an index or an item's text). A selection in a list that
// notifies also acts as its double click.
#pragma once

#include "platform/types.h"
#include "platform/ui/console/console_render.h"
#include "platform/user/window_object.h"

#include <string_view>
#include <vector>

namespace console_ui {

// The id of the button the line names, or 0.
int MatchButton(const std::vector<ConsoleButton>& buttons, std::string_view line);

// Carries the line out on a dialog; false when it names nothing that takes it (the prompt is
// then repeated).
bool ApplyAnswer(WindowObject& dialog, std::string_view line);

// The id of the dialog's button that gives the answer taken when nobody answers: the one the
// program named for its template, else Cancel, else No, else its only button; 0 when none.
int SafeDialogButton(const WindowObject& dialog);

} // namespace console_ui
