#include "platform/user/unattended_answers.h"

namespace {

int answers = 0;

} // namespace

void NoteUnattendedAnswer() {
    ++answers;
}

int UnattendedAnswers() {
    return answers;
}
