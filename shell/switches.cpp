/*
 * Turns the command line into process flags and options before any settings are loaded. The
 * arguments pass one at a time through a single chain of comparisons, and each match takes effect
 * at once, so the order of the arguments matters.
 */
#include "shell/switches.h"

#include "platform/user/message_box.h"
#include "shell/messages.h"
#include "shell/program.h"

#include <string_view>

namespace {

void ShowOverwriteCaution() {
    // The settings, and with them the look, are not loaded yet: always the system box.
    const std::string text = std::string("You Are Running With The /O Switch Set - ") +
                             "All Target Files, EVEN READ ONLY FILES, Will Be " +
                             "Overwritten And Their Attributes Reset To The Values " +
                             "Of The Source File's Attributes";
    PlainMessage(nullptr, text, "Caution!", MB_OK | MB_ICONEXCLAMATION);
}

void ReadSwitch(Program& program, std::string_view argument) {
    ProcessFlags& flags = program.flags;
    if (argument == "/D") {
        flags.DebugMode = 1;
        DebugAlert(program, "Debug Mode Is ON", "Debug Alert");
    } else if (argument == "/Q" || argument == "/q") {
        flags.QuietMode = 1;
        DebugAlert(program, "Quiet Mode Is ON", "Quiet");
    } else if (argument == "/A" || argument == "/a") {
        // RunPass clears AutoStart after the first Synq; AutoStartSwitch is not cleared there, so
        // RunDirSynqR can still choose the exit code by it.
        flags.AutoStart = 1;
        flags.AutoStartSwitch = 1;
        flags.QuietMode = 1;
        DebugAlert(program, "AutoStart Is ON", "AutoStart");
    } else if (argument == "/L" || argument == "/l") {
        // The preview runs the Synq at once, as AutoStart does, and only lists what it would do.
        flags.ListOnly = 1;
        // AutoStartSwitch and QuietMode stay as they were: /L alone ends with 0, and an /O after
        // it still shows the caution.
        flags.AutoStart = 1;
        DebugAlert(program, "List Only Is ON", "List Only");
    } else if (argument == "/O" || argument == "/o") {
        program.options.OverwriteReadOnly = 1;
        flags.OverwriteSwitch = 1;
        if (flags.QuietMode == 0)
            ShowOverwriteCaution();
    }
}

} // namespace

void ReadSwitches(Program& program, const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // Three characters are one more than an accepted form has, so "/QUIET" becomes "/QU" and
        // matches nothing instead of passing for /Q.
        ReadSwitch(program, std::string_view(argument).substr(0, 3));
    }
}
