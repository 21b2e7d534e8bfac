// WinExec and GetModuleUsage over posix_spawn and a non-blocking waitpid.
#include "platform/user/exec.h"

#include "platform/dos/dos_path.h"
#include "platform/ui/backend.h"
#include "platform/user/window_internal.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kCannotStart = 8;

struct Child {
    pid_t pid = 0;
    bool ended = false;
};

std::map<HINSTANCE, Child>& Children() {
    static std::map<HINSTANCE, Child> children;
    return children;
}

HINSTANCE nextInstance = 0x100;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool IsExecutable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The full host path of a program found on PATH (or given with a slash), or nothing.
std::optional<std::string> FindProgram(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (IsExecutable(name))
            return name;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (IsExecutable(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool HasDisplay() {
    return !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
}

// A command from an environment variable the user set: its words, program found on PATH.
std::optional<std::vector<std::string>> UserCommand(const char* variable) {
    std::vector<std::string> words = Words(Env(variable));
    if (words.empty())
        return std::nullopt;
    auto program = FindProgram(words[0]);
    if (!program)
        return std::nullopt;
    words[0] = *program;
    return words;
}

std::optional<std::vector<std::string>>
FirstFound(const std::vector<std::vector<std::string>>& commands) {
    for (auto command : commands) {
        if (auto program = FindProgram(command[0])) {
            command[0] = *program;
            return command;
        }
    }
    return std::nullopt;
}

// The system's text editor: $VISUAL, else a graphical editor that stays until its window
// closes (so GetModuleUsage tells when editing is done), else the terminal's $EDITOR.
std::optional<std::vector<std::string>> TextEditor() {
    UiBackend* backend = ActiveUiBackend();
    const bool terminal =
        (backend != nullptr && backend->PreferredEditorPlace() == EditorPlace::Terminal) ||
        !HasDisplay();
    if (!terminal) {
        if (auto visual = UserCommand("VISUAL"))
            return visual;
        if (auto editor = FirstFound({{"gnome-text-editor", "--standalone"},
                                      {"gedit", "--standalone"},
                                      {"kate", "--block"},
                                      {"mousepad", "--disable-server"},
                                      {"xed", "--wait"}})) {
            return editor;
        }
    }
    if (auto editor = UserCommand("EDITOR"))
        return editor;
    return FirstFound({{"editor"}, {"nano"}, {"vi"}});
}

std::optional<std::vector<std::string>> DocumentViewer() {
    return FirstFound({{"xdg-open"}});
}

bool NamesProgram(std::string_view given, std::string_view base) {
    const std::size_t cut = given.find_last_of("\\/:");
    const std::string_view name = cut == std::string_view::npos ? given : given.substr(cut + 1);
    return user_detail::EqualsIgnoringCase(name, base) ||
           user_detail::EqualsIgnoringCase(name, std::string(base) + ".EXE");
}

std::optional<std::vector<std::string>> ProgramFor(const std::string& given) {
    if (NamesProgram(given, "NOTEPAD"))
        return TextEditor();
    if (NamesProgram(given, "WRITE"))
        return DocumentViewer();
    std::string host = given;
    if (given.find('\\') != std::string::npos || given.find(':') != std::string::npos) {
        auto mapped = HostPathOf(given);
        if (!mapped)
            return std::nullopt;
        host = *mapped;
    }
    auto program = FindProgram(host);
    if (!program)
        return std::nullopt;
    return std::vector<std::string>{*program};
}

// The argument as the started program should see it: a DOS path (drive or backslash) becomes
// its host path; a word that would read as an option is kept a file name.
std::string HostArgument(const std::string& argument) {
    const bool dosPath =
        argument.find('\\') != std::string::npos ||
        (argument.size() >= 2 && std::isalpha(static_cast<unsigned char>(argument[0])) &&
         argument[1] == ':');
    if (dosPath) {
        if (auto host = HostPathOf(argument))
            return *host;
    }
    if (argument.front() == '-')
        return "./" + argument;
    return argument;
}

} // namespace

HINSTANCE WinExec(std::string_view commandLine, UINT) {
    const std::string_view line = Trim(commandLine);
    const std::size_t blank = line.find_first_of(" \t");
    const std::string given(line.substr(0, blank));
    const std::string argument(blank == std::string_view::npos ? std::string_view()
                                                               : Trim(line.substr(blank)));
    auto command = ProgramFor(given);
    if (!command)
        return kFileNotFound;
    if (!argument.empty())
        command->push_back(HostArgument(argument));

    std::vector<char*> argv;
    for (std::string& word : *command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return kCannotStart;
    }
    const HINSTANCE instance = nextInstance++;
    Children()[instance] = Child{pid, false};
    return instance;
}

int GetModuleUsage(HINSTANCE instance) {
    auto found = Children().find(instance);
    if (found == Children().end())
        return 0;
    Child& child = found->second;
    if (!child.ended) {
        int status = 0;
        const pid_t result = ::waitpid(child.pid, &status, WNOHANG);
        if (result == 0)
            return 1;
        child.ended = true; // ended, or reaped elsewhere: either way it is gone
    }
    Children().erase(found);
    return 0;
}
