// The questions a backend answered by itself because no one was there to answer them (the
// console at the end of its input, or without a terminal), and the rule for that answer.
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
