// WinExec and GetModuleUsage over posix_spawn and a non-blocking waitpid.
#include "platform/user/exec.h"

#include "platform/dos/dos_path.h"
#include "platform/ui/backend.h"
#include "platform/user/window_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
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
    bool failed = false;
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

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The graphical editors known here, each with the option that keeps it running until its
// window closes (so GetModuleUsage tells when editing is done) rather than handing the file
// to a copy that runs already.
const std::vector<std::vector<std::string>>& KnownEditors() {
    static const std::vector<std::vector<std::string>> editors = {
        {"gnome-text-editor", "--standalone"},
        {"gedit", "--standalone"},
        {"kate", "--block"},
        {"mousepad", "--disable-server"},
        {"xed", "--wait"},
        {"pluma"},
        {"kwrite"},
        {"featherpad", "--standalone"}};
    return editors;
}

// What a program prints on standard output, run without a shell; empty when it fails.
std::string OutputOf(std::vector<std::string> command) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string output;
    char buffer[512];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    return output;
}

// The folders desktop entries live in, most personal first.
std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders;
    const std::string home = Env("HOME");
    const std::string dataHome = Env("XDG_DATA_HOME");
    if (!dataHome.empty()) {
        folders.push_back(dataHome + "/applications");
    } else if (!home.empty()) {
        folders.push_back(home + "/.local/share/applications");
    }
    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::istringstream dirs(dataDirs);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty())
            folders.push_back(dir + "/applications");
    }
    return folders;
}

// The words of a desktop entry's Exec line, its quoting undone and its field codes dropped
// (the file is added at the end, where the entries of editors have it).
std::vector<std::string> ExecWords(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '%' && i + 1 < exec.size()) {
            inWord = true;
            if (exec[++i] == '%')
                word += '%';
            continue;
        }
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') {
            quoted = true;
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    std::erase_if(words, [](const std::string& w) { return w.empty(); });
    return words;
}

// The desktop's default application for plain text, as its entry's Exec line starts it; a
// known editor gets its option to stay until its window closes.
std::optional<std::vector<std::string>> DesktopEditor() {
    auto query = FindProgram("xdg-mime");
    if (!query)
        return std::nullopt;
    std::string id = OutputOf({*query, "query", "default", "text/plain"});
    id = std::string(Trim(id.substr(0, id.find('\n'))));
    if (id.empty() || id.find('/') != std::string::npos || !id.ends_with(".desktop"))
        return std::nullopt;
    for (const std::string& folder : ApplicationFolders()) {
        std::ifstream entry(folder + "/" + id);
        if (!entry)
            continue;
        std::string exec;
        bool inEntry = false;
        bool inTerminal = false;
        for (std::string line; std::getline(entry, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line.front() == '[') {
                inEntry = line == "[Desktop Entry]";
                continue;
            }
            if (!inEntry)
                continue;
            if (line.rfind("Exec=", 0) == 0)
                exec = line.substr(5);
            if (line.rfind("Terminal=", 0) == 0)
                inTerminal = Trim(line.substr(9)) == "true";
        }
        std::vector<std::string> words = ExecWords(exec);
        // xdg-open hands the file on and ends at once, while the editor keeps running.
        if (words.empty() || inTerminal || NameOf(words[0]) == "xdg-open")
            return std::nullopt;
        auto program = FindProgram(words[0]);
        if (!program)
            return std::nullopt;
        for (const auto& known : KnownEditors()) {
            if (known[0] == NameOf(*program) && known.size() > 1 &&
                std::find(words.begin(), words.end(), known[1]) == words.end()) {
                words.insert(words.begin() + 1, known[1]);
            }
        }
        words[0] = *program;
        return words;
    }
    return std::nullopt;
}

// The system's text editor: $VISUAL; in a terminal, $EDITOR; else the desktop's default
// editor, then a known graphical one, and $EDITOR only when a terminal is there to show it.
std::optional<std::vector<std::string>> TextEditor() {
    UiBackend* backend = ActiveUiBackend();
    const bool terminal =
        (backend != nullptr && backend->PreferredEditorPlace() == EditorPlace::Terminal) ||
        !HasDisplay();
    if (!terminal) {
        if (auto visual = UserCommand("VISUAL"))
            return visual;
        if (auto editor = DesktopEditor())
            return editor;
        if (auto editor = FirstFound(KnownEditors()))
            return editor;
        if (::isatty(STDIN_FILENO) == 0)
            return std::nullopt;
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
    return EqualsIgnoringCase(name, base) || EqualsIgnoringCase(name, std::string(base) + ".EXE");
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
    // The child writes to the same standard output: what the console backend holds back
    // goes out first.
    std::fflush(nullptr);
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
        child.failed = result == child.pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    }
    return 0;
}

bool ProgramEndedInFailure(HINSTANCE instance) {
    auto found = Children().find(instance);
    return found != Children().end() && found->second.ended && found->second.failed;
}
