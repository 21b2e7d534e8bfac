// Modules loaded with dlopen, behind the 16-bit handles the program compares with 32.
#include "platform/user/library.h"

#include "platform/dos/dos_path.h"
#include "platform/user/window_internal.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct LoadedModule {
    std::string hostPath;
    std::string fileName; // the DOS file name, for GetModuleHandle
    void* handle = nullptr;
    int uses = 0;
};

// Slot i holds handle HINSTANCE_ERROR + i; freed slots stay empty so handles are not reused
// while a caller might still hold an old one.
std::vector<LoadedModule>& Modules() {
    static std::vector<LoadedModule> modules;
    return modules;
}

LoadedModule* Slot(HINSTANCE module) {
    auto& modules = Modules();
    if (module < HINSTANCE_ERROR || module - HINSTANCE_ERROR >= modules.size())
        return nullptr;
    LoadedModule& slot = modules[module - HINSTANCE_ERROR];
    return slot.handle != nullptr ? &slot : nullptr;
}

std::string FileNameOf(std::string_view dosPath) {
    const auto cut = dosPath.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1));
}

std::string WithoutExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

} // namespace

HINSTANCE LoadLibrary(std::string_view dosPath) {
    const std::optional<std::string> host = HostPathOf(dosPath);
    if (!host)
        return LOAD_PATH_NOT_FOUND;
    struct stat st {};
    if (stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return LOAD_FILE_NOT_FOUND;

    auto& modules = Modules();
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (modules[i].handle != nullptr && modules[i].hostPath == *host) {
            ++modules[i].uses;
            return static_cast<HINSTANCE>(HINSTANCE_ERROR + i);
        }
    }
    // The module stays mapped after its last FreeLibrary: the toolkit it draws with keeps
    // state for the whole process and cannot be unloaded safely.
    void* handle = dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        // A broken module is the caller's to report in its own words; the loader's reason
        // helps whoever reads the terminal.
        const char* reason = dlerror();
        std::fprintf(stderr, "LoadLibrary %s: %s\n", std::string(dosPath).c_str(),
                     reason != nullptr ? reason : "cannot be loaded");
        return LOAD_INVALID_FORMAT;
    }
    modules.push_back(LoadedModule{*host, FileNameOf(dosPath), handle, 1});
    return static_cast<HINSTANCE>(HINSTANCE_ERROR + modules.size() - 1);
}

FARPROC GetProcAddress(HINSTANCE module, const char* name) {
    LoadedModule* slot = Slot(module);
    if (slot == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(slot->handle, name));
}

void FreeLibrary(HINSTANCE module) {
    LoadedModule* slot = Slot(module);
    if (slot == nullptr || --slot->uses > 0)
        return;
    dlclose(slot->handle);
    slot->handle = nullptr;
}

HINSTANCE GetModuleHandle(std::string_view moduleName) {
    const auto& modules = Modules();
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (modules[i].handle == nullptr)
            continue;
        const std::string& name = modules[i].fileName;
        if (EqualsIgnoringCase(name, moduleName) ||
            EqualsIgnoringCase(WithoutExtension(name), moduleName)) {
            return static_cast<HINSTANCE>(HINSTANCE_ERROR + i);
        }
    }
    return 0;
}
