// The questions a backend answered by itself because no one was there to answer them (the
// console at the end of its input, or without a terminal), and the rule for that answer: of a
// question's answers that write and delete nothing, the one that lets the run go on. The
// program that asks names them, since only it knows what its answers do; a question it names
// nothing for takes the careful default (Cancel, else No, else the only button).
#pragma once

#include "platform/types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Called by a backend for each answer it took itself.
void NoteUnattendedAnswer();

// How many such answers were taken since the program started.
int UnattendedAnswers();

// A push button of a dialog that waits for an answer.
struct AnswerButton {
    int id = 0;
    std::string text;
};

// The answer taken when no one can answer a dialog with these push buttons: Cancel (or a
// run's Cancel, 151), else No, else its only button; 0 when it offers none of these.
int SafeButtonAmong(const std::vector<AnswerButton>& pushButtons);

// While one is set, MessageBox shows nothing and returns its answer instead.
using MessageAnswerer =
    std::function<int(std::string_view text, std::string_view caption, UINT style)>;
void SetMessageAnswerer(MessageAnswerer answerer);
const MessageAnswerer& CurrentMessageAnswerer();

// A message box of this caption and button set (MB_OKCANCEL, MB_YESNO, ...) takes answer.
void SetUnattendedAnswer(std::string_view caption, UINT buttons, int answer);
// A dialog of this template (in either look) is answered by pressing the button with id.
void SetUnattendedButton(std::string_view templateName, int id);
// Forgets every answer named (tests start afresh).
void ClearUnattendedAnswers();

// The answer a message box takes when nobody answers it.
int UnattendedMessageAnswer(std::string_view caption, UINT style);
// The button a dialog of the template takes when nobody answers it, among its push buttons:
// the one the program named, else SafeButtonAmong's.
int UnattendedDialogButton(std::string_view templateName,
                           const std::vector<AnswerButton>& pushButtons);
