#include "shell/messages.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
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

void DebugAlert(const Program& program, std::string_view text, std::string_view caption) {
    if (program.flags.DebugMode == 0)
        return;
    MessageBox(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

void PumpMessages(Program& program) {
    MSG msg;
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (program.endProgram) {
                program.endProgram(0);
            } else {
                std::exit(0);
            }
            // A hook that returns (a test's) still sees nothing dispatched after the quit.
            return;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}

bool CanOpenForReading(std::string_view path) {
    DosHandle handle = kNoHandle;
    bool ok = DosOpen(path, OpenAccess::Read, handle) == DOS_OK;
    if (ok)
        ok = DosClose(handle) == DOS_OK;
    SetDosError(DOS_OK);
    return ok;
}
