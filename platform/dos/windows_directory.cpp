#include "platform/dos/windows_directory.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace {

// Makes every missing folder of path, like mkdir -p; failures show later as missing files.
void MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return;
        if (slash == std::string::npos)
            return;
    }
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string WindowsDirectoryPath() {
    std::string dir = FromEnvironment("DIRSYNQR_WINDIR");
    if (dir.empty()) {
        // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
        std::string config = FromEnvironment("XDG_CONFIG_HOME");
        if (config.empty() || config[0] != '/')
            config = FromEnvironment("HOME") + "/.config";
        dir = config + "/dirsynqr";
    }
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string WindowsDirectoryHost() {
    std::string dir = WindowsDirectoryPath();
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        MakeFolders(dir);
        mkdir((dir + "/SYSTEM").c_str(), 0777);
    }
    return dir;
}
