// The questions a backend answered by itself because no one was there to answer them (the
// console at the end of its input, or without a terminal).
#pragma once

// Called by a backend for each answer it took itself.
void NoteUnattendedAnswer();

// How many such answers were taken since the program started.
int UnattendedAnswers();
