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

void NotePreviewQuestion(SynqContext& program, std::string_view caption, std::string_view text,
                         std::string_view answer) {
    NoteUnattendedAnswer();
    NotePlanLine(program, "  Question \"" + std::string(caption) + "\": " + std::string(text) +
                              " -> " + std::string(answer));
}

void BeginPreview(SynqContext& program) {
    HoldProfileWrites(true);
    SetMessageAnswerer([&program](std::string_view text, std::string_view caption, UINT style) {
        const int answer = UnattendedMessageAnswer(caption, style);
        NotePreviewQuestion(program, caption, text, ButtonText(answer, style));
        return answer;
    });
}

void EndPreview(SynqContext&) {
    SetMessageAnswerer(nullptr);
    HoldProfileWrites(false);
}

void NotePlannedDirectory(SynqContext& program, std::string_view path) {
    program.outcome.PlannedDirectories.emplace_back(path);
    NotePlanLine(program, "  Create Directory " + std::string(path));
}

bool IsPlannedDirectory(const SynqContext& program, std::string_view path) {
    for (const std::string& planned : program.outcome.PlannedDirectories) {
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
    SetMessageAnswerer(nullptr);
    program.View().ShowPlan(plan);
    SetMessageAnswerer(answerer);
}
