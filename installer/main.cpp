// setwise: the installer's entry point.
#include "installer/installer.h"
#include "installer/usage.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_path.h"
#include "platform/ui/backend.h"
#include "platform/ui/choose_backend.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Answered before a display is opened or the Windows directory is made.
    if (const std::optional<int> answered =
            AnswerInformationSwitches(SetwiseInformation(), arguments, std::cout, std::cerr))
        return *answered;
    // The user starts the installer from the distribution folder: that folder is the
    // current directory the installer takes its files from.
    std::error_code error;
    if (std::optional<std::string> start =
            DosPathOfHost(std::filesystem::current_path(error).string())) {
        // A folder that cannot be made current leaves the current drive as it was.
        (void)ChDir(*start);
    }
    SetUiBackend(ChooseUiBackend());
    Installer installer;
    return RunSetwise(installer, arguments);
}
