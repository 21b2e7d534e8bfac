/*
 * Turns message boxes into plan lines while a preview runs. Between BeginPreview and EndPreview,
 * profile writes are held and an answerer takes the message boxes, picks the unattended answer and
 * writes question and answer into the outcome's plan, which ShowPlan puts out. Planned directories
 * also go into a list of their own, so that IsPlannedDirectory can find them later.
 */
#include "engine/preview.h"

#include "engine/synq_context.h"
#include "fileops/run_outcome.h"
#include "platform/host/held_writes.h"
#include "platform/report/standard_output.h"
#include "platform/user/message_box.h"
#include "platform/user/unattended_answers.h"

namespace {

std::string ButtonText(int id, UINT style) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    default:
        (void)style;
        return std::to_string(id);
    }
}

} // namespace

void NotePreviewQuestion(RunOutcome& outcome, std::string_view caption, std::string_view text,
                         std::string_view answer) {
    NoteUnattendedAnswer();
    NotePlanLine(outcome, "  Question \"" + std::string(caption) + "\": " + std::string(text) +
                              " -> " + std::string(answer));
}

void BeginPreview(RunOutcome& outcome) {
    HoldProfileWrites(true);
    // The answerer keeps a reference to outcome, not a copy, so outcome must live until EndPreview
    // removes the answerer.
    SetMessageAnswerer([&outcome](std::string_view text, std::string_view caption, UINT style) {
        const int answer = UnattendedMessageAnswer(caption, style);
        NotePreviewQuestion(outcome, caption, text, ButtonText(answer, style));
        return answer;
    });
}

void EndPreview() {
    SetMessageAnswerer(nullptr);
    HoldProfileWrites(false);
}

void NotePlannedDirectory(RunOutcome& outcome, std::string_view path) {
    outcome.PlannedDirectories.emplace_back(path);
    NotePlanLine(outcome, "  Create Directory " + std::string(path));
}

bool IsPlannedDirectory(const RunOutcome& outcome, std::string_view path) {
    for (const std::string& planned : outcome.PlannedDirectories) {
        // The match is exact, case included, so a path must be asked for just as it was noted.
        if (planned == path)
            return true;
    }
    return false;
}

void ShowPlan(SynqContext& program) {
    const std::vector<std::string>& plan = program.outcome.Plan;
    if (program.flags.AutoStartSwitch) {
        for (const std::string& line : plan)
            WriteStandardOutput(line);
        return;
    }
    // The plan's own window is shown, not answered: no question of it is listed.
    const MessageAnswerer answerer = CurrentMessageAnswerer();
    // plan refers to the run's own list, not to a copy, so no line may be added while the window
    // reads it.
    SetMessageAnswerer(nullptr);
    program.View().ShowPlan(plan);
    SetMessageAnswerer(answerer);
}
