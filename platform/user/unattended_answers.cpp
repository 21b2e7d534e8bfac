/*
 * Picks answers for message boxes and dialogs when nobody is there to give one. The program stores
 * its named answers first; lookups reduce the caption and style, or the template name, to the same
 * key used for storing, and fall back on the careful default when nothing matches. A lookup does
 * not count itself: the counter moves only through NoteUnattendedAnswer. The message answerer is a
 * separate slot, and clearing the named answers leaves both it and the counter as they were.
 */
#include "platform/user/unattended_answers.h"

#include "platform/user/message_box.h"

#include <map>
#include <utility>

namespace {

constexpr int kCancelRunId = 151; // the run dialogs' "Cancel Synq" and "Cancel CleanUp"

int answers = 0;

// Process state of the USER stand-in, as the answers are the program's for its whole life.
struct NamedAnswers {
    std::map<std::pair<std::string, UINT>, int> messages;
    std::map<std::string, int> dialogs;
};

NamedAnswers& Named() {
    static NamedAnswers named;
    return named;
}

// The styled look's templates carry the plain one's name with "_BWCC" after it.
std::string_view BaseTemplateName(std::string_view name) {
    constexpr std::string_view kStyled = "_BWCC";
    // "RUN_BWCC" becomes "RUN", while a name that is nothing but the suffix is kept, so the result
    // is not empty.
    if (name.size() > kStyled.size() && name.substr(name.size() - kStyled.size()) == kStyled)
        name.remove_suffix(kStyled.size());
    return name;
}

MessageAnswerer& Answerer() {
    static MessageAnswerer answerer;
    return answerer;
}

// Drops the mnemonic mark and raises ASCII letters, so "&No" and "no" both match.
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
    // A separate pass from the one for No, so that a Cancel wins wherever it stands in the list.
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

void SetUnattendedAnswer(std::string_view caption, UINT buttons, int answer) {
    Named().messages[{std::string(caption), buttons & MB_TYPEMASK}] = answer;
}

void SetUnattendedButton(std::string_view templateName, int id) {
    Named().dialogs[std::string(BaseTemplateName(templateName))] = id;
}

void ClearUnattendedAnswers() {
    Named() = NamedAnswers{};
}

int UnattendedMessageAnswer(std::string_view caption, UINT style) {
    const auto& messages = Named().messages;
    auto found = messages.find({std::string(caption), style & MB_TYPEMASK});
    return found != messages.end() ? found->second : SafeMessageBoxAnswer(style);
}

int UnattendedDialogButton(std::string_view templateName,
                           const std::vector<AnswerButton>& pushButtons) {
    const auto& dialogs = Named().dialogs;
    auto found = dialogs.find(std::string(BaseTemplateName(templateName)));
    if (found != dialogs.end()) {
        // The named button counts only if the dialog offers it now; otherwise the careful default
        // applies.
        for (const AnswerButton& button : pushButtons) {
            if (button.id == found->second)
                return button.id;
        }
    }
    return SafeButtonAmong(pushButtons);
}
