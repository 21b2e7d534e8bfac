#include "shell/startup.h"

#include "common/text_builder.h"
#include "engine/preview.h"
#include "fileops/readable_file.h"
#include "fileops/run_outcome.h"
#include "fileops/win32_functions.h"
#include "platform/profile/profile.h"
#include "platform/report/standard_output.h"
#include "platform/user/instance.h"
#include "platform/user/library.h"
#include "platform/user/message_queue.h"
#include "platform/user/version.h"
#include "platform/user/window.h"
#include "settings/settings_file.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"
#include "shell/resources/options_templates.h"
#include "shell/resources/run_dialog_templates.h"
#include "shell/single_copy.h"
#include "shell/switches.h"

namespace {

std::string BwccPath() {
    return GetWindowsDirectory() + "\\SYSTEM\\BWCC.DLL";
}

// Only the SYSTEM folder of the Windows directory is searched, never the path. Without a
// Windows directory the path would name \SYSTEM on the current drive, a folder anyone may
// fill with code, so the library is then not looked for at all.
void FindBwcc(Program& program) {
    if (!GetWindowsDirectory().empty() && CanOpenForReading(BwccPath())) {
        program.flags.BwccPresent = 1;
        DebugAlert(program, "BWCC Found", "FindBWCC");
    } else {
        DebugAlert(program, "No BWCC Found", "FindBWCC");
    }
}

void ReadVersion(Program& program) {
    const DWORD version = GetVersion();
    const int minor = (version >> 8) & 0xFF;
    if (minor == 95)
        program.flags.IsWin95 = 1;
    TextBuilder text(10);
    text.AppendInt(static_cast<std::int16_t>(minor), 2);
    DebugAlert(program, text.Text(), "Windows Version");
}

void LoadBwcc(Program& program) {
    if (!program.flags.BwccPresent)
        return;
    program.bwccModule = LoadLibrary(BwccPath());
    if (program.bwccModule < HINSTANCE_ERROR) {
        // A library that is there but does not load cannot draw the look: the plain one is
        // used for the whole run.
        program.flags.BwccPresent = 0;
        DebugAlert(program, "BWCC Could Not Be Loaded", "FindBWCC");
        return;
    }
    program.bwccMessageBox =
        ProcAs<BwccMessageBoxProc>(GetProcAddress(program.bwccModule, "BWCCMESSAGEBOX"));
    program.bwccDefDlgProc = GetProcAddress(program.bwccModule, "BWCCDEFDLGPROC");
}

} // namespace

void RegisterProgramTemplates() {
    RegisterMainWindowTemplates();
    RegisterOptionsTemplates();
    RegisterRunDialogTemplates();
}

void RunPass(Program& program) {
    PumpMessages(program);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    MainWindow window(program);
    if (!window.Create()) {
        // Without a main window there is nothing a new pass could do differently.
        program.flags.ExitRequested = 1;
        return;
    }
    if (program.flags.AutoStart) {
        window.Synq();
        program.flags.AutoStart = 0;
    }
    MSG msg;
    while (IsWindow(window.Handle())) {
        if (!GetMessage(msg, nullptr, 0, 0)) {
            // The backend has nothing left to show windows with (no input can arrive).
            program.flags.ExitRequested = 1;
            return;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
        ServeOtherCopies();
    }
}

int RunDirSynqR(Program& program, const std::vector<std::string>& arguments) {
    // The bridge and its bindings come first and do not depend on the switches.
    program.bridge.Start();
    BindWin32Functions(program);
    ReadSwitches(program, arguments);
    if (program.flags.ListOnly)
        BeginPreview(program.outcome);
    FindBwcc(program);
    ReadVersion(program);
    if (ActivateOtherCopy(program))
        return 0;
    program.flags.ExitRequested = 0;
    program.flags.RestartRequested = 0;
    LoadBwcc(program);
    while (!program.flags.ExitRequested)
        RunPass(program);
    if (program.bwccModule >= HINSTANCE_ERROR)
        FreeLibrary(program.bwccModule);
    program.bridge.Release();
    if (program.flags.ListOnly)
        EndPreview();
    // An unattended run tells its caller how it went: its summary is the last line it writes,
    // its ending the exit code. Any other start ends with 0.
    if (!program.flags.AutoStartSwitch)
        return 0;
    if (program.outcome.RunsDone > 0)
        WriteStandardOutput(RunSummaryText(program));
    return RunExitCode(program.outcome);
}
