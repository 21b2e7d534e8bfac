// setwise: the installer's entry point.
#include <string>
#include <vector>

#include "installer/installer.h"

int main(int argc, char** argv) {
    Installer installer;
    return RunSetwise(installer, std::vector<std::string>(argv + 1, argv + argc));
}
