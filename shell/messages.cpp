#include "shell/messages.h"

#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "shell/program.h"

#include <cstdlib>
#include <string>

int PlainMessage(HWND owner, std::string_view text, std::string_view caption, UINT style) {
    return MessageBox(owner, text, caption, style);
}

int LookMessage(const Program& program, HWND owner, std::string_view text, std::string_view caption,
                UINT style) {
    // Without the module's entry point the styled look cannot draw its box; the plain one
    // still asks the question rather than losing it.
    // A preview's questions are answered and listed, never shown.
    if (program.BwccLook() && program.bwccMessageBox != nullptr && !program.flags.ListOnly) {
        const std::string textZ(text);
        const std::string captionZ(caption);
        // A styled box that could not be shown (0) must not swallow the question.
        if (const int answer =
                program.bwccMessageBox(owner, textZ.c_str(), captionZ.c_str(), style)) {
            return answer;
        }
    }
    return MessageBox(owner, text, caption, style);
}

void EndProgram(Program& program, int exitCode) {
    if (program.endProgram) {
        program.endProgram(exitCode);
    } else {
        std::exit(exitCode);
    }
}

void PumpMessages(Program& program) {
    MSG msg;
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            EndProgram(program, 0);
            // A hook that returns (a test's) still sees nothing dispatched after the quit.
            return;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}
