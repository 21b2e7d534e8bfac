#include "platform/user/unattended_answers.h"

#include "platform/user/message_box.h"

namespace {

constexpr int kCancelRunId = 151; // the run dialogs' "Cancel Synq" and "Cancel CleanUp"

int answers = 0;

MessageAnswerer& Answerer() {
    static MessageAnswerer answerer;
    return answerer;
}

bool IsNo(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '&')
            plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return plain == "NO";
}

} // namespace

void NoteUnattendedAnswer() {
    ++answers;
}

int UnattendedAnswers() {
    return answers;
}

int SafeButtonAmong(const std::vector<AnswerButton>& pushButtons) {
    for (const AnswerButton& button : pushButtons) {
        if (button.id == IDCANCEL || button.id == kCancelRunId)
            return button.id;
    }
    for (const AnswerButton& button : pushButtons) {
        if (button.id == IDNO || IsNo(button.text))
            return button.id;
    }
    return pushButtons.size() == 1 ? pushButtons.front().id : 0;
}

void SetMessageAnswerer(MessageAnswerer answerer) {
    Answerer() = std::move(answerer);
}

const MessageAnswerer& CurrentMessageAnswerer() {
    return Answerer();
}
