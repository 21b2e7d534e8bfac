#include "engine/preview.h"

#include "engine/run_outcome.h"
#include "platform/host/held_writes.h"
#include "platform/report/standard_output.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/unattended_answers.h"
#include "shell/dialog_variant.h"
#include "shell/program.h"

namespace {

constexpr int kPlanList = 171;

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

std::string WithoutAccess(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '&')
            plain += c;
    }
    return plain;
}

void ListQuestion(Program& program, std::string_view caption, std::string_view text,
                  const std::string& answer) {
    NoteUnattendedAnswer();
    NotePlanLine(program, "  Question \"" + std::string(caption) + "\": " + std::string(text) +
                              " -> " + answer);
}

} // namespace

void BeginPreview(Program& program) {
    HoldProfileWrites(true);
    SetMessageAnswerer([&program](std::string_view text, std::string_view caption, UINT style) {
        const int answer = UnattendedMessageAnswer(caption, style);
        ListQuestion(program, caption, text, ButtonText(answer, style));
        return answer;
    });
}

void EndPreview(Program&) {
    SetMessageAnswerer(nullptr);
    HoldProfileWrites(false);
}

int PreviewDialogAnswer(Program& program, const std::string& templateName, std::string_view caption,
                        std::string_view what) {
    std::vector<AnswerButton> buttons;
    if (const DialogTemplate* dialog = FindDialogTemplate(DialogVariant(program, templateName))) {
        for (const ControlTemplate& control : dialog->controls) {
            if (control.kind == ControlKind::PushButton ||
                control.kind == ControlKind::DefPushButton) {
                buttons.push_back({control.id, control.text});
            }
        }
    }
    const int answer = UnattendedDialogButton(templateName, buttons);
    std::string answerText = std::to_string(answer);
    for (const AnswerButton& button : buttons) {
        if (button.id == answer)
            answerText = WithoutAccess(button.text);
    }
    ListQuestion(program, caption, what, answerText);
    // A dialog that offers no unattended answer ends as Escape would.
    return answer == 0 ? IDCANCEL : answer;
}

void NotePlannedDirectory(Program& program, std::string_view path) {
    program.outcome.PlannedDirectories.emplace_back(path);
    NotePlanLine(program, "  Create Directory " + std::string(path));
}

bool IsPlannedDirectory(const Program& program, std::string_view path) {
    for (const std::string& planned : program.outcome.PlannedDirectories) {
        if (planned == path)
            return true;
    }
    return false;
}

void ShowPlan(Program& program) {
    const std::vector<std::string>& plan = program.outcome.Plan;
    if (program.flags.AutoStartSwitch) {
        for (const std::string& line : plan)
            WriteStandardOutput(line);
        return;
    }
    // The plan's own window is shown, not answered: no question of it is listed.
    const MessageAnswerer answerer = CurrentMessageAnswerer();
    SetMessageAnswerer(nullptr);
    DialogProc proc = [&plan](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            for (const std::string& line : plan)
                SendDlgItemMessage(dialog, kPlanList, LB_ADDSTRING, 0, std::string_view(line));
            return TRUE;
        }
        const int id = message == WM_COMMAND ? LOWORD(wParam) : 0;
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    };
    DialogBox(program.mainWindow, DialogVariant(program, "DIALOG_PLAN"), proc);
    SetMessageAnswerer(answerer);
}
