#include "platform/ui/module/graphical_module.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using MakeBackend = UiBackend* (*)();
using StopBackend = void (*)();

StopBackend& Stop() {
    static StopBackend stop = nullptr;
    return stop;
}

std::string ProgramFolder() {
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    const auto cut = program.rfind('/');
    return cut == std::string::npos ? std::string() : program.substr(0, cut);
}

// Beside the program (the build's layout) first, then where the package installs it.
std::vector<std::string> Candidates() {
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return {};
    return {folder + "/" + kGraphicalModuleName,
            folder + "/../lib/dirsynqr/backends/" + kGraphicalModuleName};
}

void* OpenModule() {
    std::string reason = std::string(kGraphicalModuleName) + " not found";
    for (const std::string& candidate : Candidates()) {
        if (access(candidate.c_str(), R_OK) != 0)
            continue;
        // Its undefined names are the program's own; RTLD_NOW shows a mismatch here, not
        // in the middle of a Synq.
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        const char* error = dlerror();
        reason = error != nullptr ? error : candidate + " cannot be loaded";
        break;
    }
    std::fprintf(stderr,
                 "The graphical interface cannot be loaded (%s); the windows are shown "
                 "on the console.\n",
                 reason.c_str());
    return nullptr;
}

} // namespace

UiBackend* MakeGraphicalBackend() {
    static void* module = OpenModule();
    if (module == nullptr)
        return nullptr;
    auto make = reinterpret_cast<MakeBackend>(dlsym(module, "DsqMakeGraphicalBackend"));
    Stop() = reinterpret_cast<StopBackend>(dlsym(module, "DsqStopGraphicalBackend"));
    if (make == nullptr || Stop() == nullptr) {
        std::fputs("The graphical interface cannot be loaded (its entry points are missing); "
                   "the windows are shown on the console.\n",
                   stderr);
        Stop() = nullptr;
        return nullptr;
    }
    return make();
}

void StopGraphicalBackend() {
    // The module stays mapped: the toolkit's libraries do not unload cleanly.
    if (Stop() != nullptr)
        Stop()();
}
