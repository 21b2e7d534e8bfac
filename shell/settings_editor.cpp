#include "shell/settings_editor.h"

#include "common/text_builder.h"
#include "platform/profile/profile.h"
#include "platform/user/exec.h"
#include "platform/user/instance.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "shell/messages.h"
#include "shell/program.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// "NOTEPAD.EXE ", a Windows directory path and "\DIRSYNQR.INI": sized so that no path the
// platform allows is cut, which would open some other file.
constexpr std::uint16_t kCommandCapacity = 12 + kMaxPath + 13;

void EndNow(Program& program, int exitCode) {
    if (program.endProgram) {
        program.endProgram(exitCode);
    } else {
        std::exit(exitCode);
    }
}

} // namespace

UINT RunAndWait(Program& program, std::string_view commandLine, int showState) {
    const HINSTANCE instance = WinExec(commandLine, static_cast<UINT>(showState));
    if (instance < kProgramEnded)
        return instance;
    for (;;) {
        MSG msg;
        if (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                EndNow(program, static_cast<int>(msg.wParam));
                return kProgramEnded; // only a test's hook returns
            }
            TranslateMessage(msg);
            DispatchMessage(msg);
            continue;
        }
        ServeOtherCopies();
        // An editor that failed (no display for it, a file it could not open) changed
        // nothing worth a restart: it counts as no editor.
        if (GetModuleUsage(instance) == 0)
            return ProgramEndedInFailure(instance) ? 2 : kProgramEnded;
        // Without this pause the wait would keep a processor busy for as long as the user edits.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void EditSettingsFile(Program& program) {
    const std::string windowsDir = GetWindowsDirectory();
    if (windowsDir.empty()) {
        // The editor would be handed \DIRSYNQR.INI on the current drive, some other file,
        // and the edits would never be read.
        PlainMessage(program.mainWindow, "Could Not Find Windows Directory", "Error",
                     MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TextBuilder command(kCommandCapacity);
    command.AppendText("NOTEPAD.EXE ");
    command.AppendText(windowsDir.c_str());
    command.AppendText("\\DIRSYNQR.INI");
    const UINT result = RunAndWait(program, command.Text(), SW_SHOWMAXIMIZED);
    const HWND owner = program.mainWindow;
    switch (result) {
    case 0:
        PlainMessage(owner, "Insufficient Memory To Load NotePad Editor", "Memory Error",
                     MB_OK | MB_ICONSTOP);
        return;
    case 2:
    case 11:
    case 14:
        PlainMessage(owner, "NOTEPAD.EXE Not Found - Cannot Edit From Inside SynqR", "No Editor",
                     MB_OK | MB_ICONINFORMATION);
        return;
    case kProgramEnded:
        LookMessage(program, owner, "SynqR Will Restart To Load Changes To DIRSYNQR.INI",
                    "Edit DIRSYNQR.INI", MB_OK | MB_ICONINFORMATION);
        program.options.OptionsDialogValues.SaveAsDefaults = 0;
        program.flags.RestartRequested = 1;
        PostMessage(owner, WM_CLOSE, 0, 0);
        return;
    default:
        PlainMessage(owner, "Error Executing NOTEPAD.EXE - Cannot Edit From Inside SynqR",
                     "No Editor", MB_OK | MB_ICONINFORMATION);
        return;
    }
}
