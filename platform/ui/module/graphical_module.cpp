#include "platform/ui/module/graphical_module.h"

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <string_view>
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

// Beside the program (the build's layout) first, then where the package installs it
// relative to the program, then the folders this build installs to and was made in.
std::vector<std::string> Candidates() {
    std::vector<std::string> folders;
    if (const std::string folder = ProgramFolder(); !folder.empty()) {
        folders.push_back(folder);
        folders.push_back(folder + "/../lib/dirsynqr/backends");
    }
    const std::string fixed = DSQ_MODULE_DIRS;
    for (std::size_t start = 0; start <= fixed.size();) {
        const std::size_t end = std::min(fixed.find(':', start), fixed.size());
        if (end > start)
            folders.push_back(fixed.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> candidates;
    for (const std::string& folder : folders)
        candidates.push_back(folder + "/" + kGraphicalModuleName);
    return candidates;
}

void* OpenModule() {
    std::string reason = std::string(kGraphicalModuleName) + " not found";
    for (const std::string& candidate : Candidates()) {
        if (access(candidate.c_str(), R_OK) != 0)
            continue;
        // Its undefined names are the program's own; RTLD_NOW shows a mismatch here, not
        // in the middle of a Synq. A module refused stays mapped: its toolkit cannot be
        // unloaded safely.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) {
            const char* error = dlerror();
            reason = error != nullptr ? error : candidate + " cannot be loaded";
            continue;
        }
        using Mark = const char* (*)();
        const auto mark = reinterpret_cast<Mark>(dlsym(handle, "DsqGraphicalModuleMark"));
        if (mark != nullptr && std::string_view(mark()) == DSQ_BUILD_MARK)
            return handle;
        reason = candidate + " belongs to another build";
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
