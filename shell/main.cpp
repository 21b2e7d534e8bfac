// dirsyn42: the synchroniser's entry point.
#include "platform/ui/backend.h"
#include "platform/ui/choose_backend.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <string>
#include <vector>
#ifdef DSQ_HAVE_WX
#include "platform/ui/wx/wx_backend.h"
#endif

int main(int argc, char** argv) {
#ifdef DSQ_HAVE_WX
    SetUiBackend(ChooseUiBackend(MakeWxBackend));
#else
    SetUiBackend(ChooseUiBackend());
#endif
    RegisterProgramTemplates();
    Program program;
    const int exitCode = RunDirSynqR(program, std::vector<std::string>(argv + 1, argv + argc));
#ifdef DSQ_HAVE_WX
    StopWxBackend();
#endif
    return exitCode;
}
