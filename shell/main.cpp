// dirsyn42: the synchroniser's entry point.
#include "platform/ui/backend.h"
#include "platform/ui/choose_backend.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "shell/unattended_answers.h"
#include "shell/usage.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>
#ifdef DSQ_HAVE_WX
#include "platform/ui/module/graphical_module.h"
#endif

int main(int argc, char** argv) {
    // The program name is dropped: an argc of 3 gives two arguments, and 1 gives an empty list.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Answered before a display is opened or the Windows directory is made.
    if (const std::optional<int> answered =
            AnswerInformationSwitches(DirSynqRInformation(), arguments, std::cout, std::cerr))
        return *answered;
#ifdef DSQ_HAVE_WX
    SetUiBackend(ChooseUiBackend(MakeGraphicalBackend));
#else
    SetUiBackend(ChooseUiBackend());
#endif
    RegisterProgramTemplates();
    RegisterUnattendedAnswers();
    Program program;
    const int exitCode = RunDirSynqR(program, arguments);
#ifdef DSQ_HAVE_WX
    // The exit code is held in a variable so that the backend can be stopped between the run and
    // the return. The program object still exists here and is destroyed only when main returns.
    StopGraphicalBackend();
#endif
    return exitCode;
}
