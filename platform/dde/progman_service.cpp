#include "platform/dde/progman_service.h"

#include "platform/ascii_case.h"
#include "platform/dde/freedesktop_menu.h"
#include "platform/dos/dos_path.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

struct Command {
    std::string name;
    std::vector<std::string> arguments;
};

// The group CreateGroup or ShowGroup made current, as Program Manager's active group.
std::string& CurrentGroup() {
    static std::string group;
    return group;
}

std::string Trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// "[A(x, "y, z")][B()]": each command's name and arguments; quotes keep commas and brackets.
std::optional<std::vector<Command>> Parse(std::string_view text) {
    std::vector<Command> commands;
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    };
    for (skipBlanks(); at < text.size(); skipBlanks()) {
        if (text[at++] != '[') {
            return std::nullopt;
        }
        std::size_t open = text.find('(', at);
        if (open == std::string_view::npos) {
            return std::nullopt;
        }
        Command command{Trim(text.substr(at, open - at)), {}};
        at = open + 1;
        std::string argument;
        bool quoted = false;
        bool inQuotes = false;
        for (;; ++at) {
            if (at >= text.size()) {
                return std::nullopt;
            }
            char c = text[at];
            if (inQuotes) {
                if (c == '"') {
                    inQuotes = false;
                } else {
                    argument += c;
                }
            } else if (c == '"') {
                inQuotes = quoted = true;
            } else if (c == ',' || c == ')') {
                std::string value = quoted ? argument : Trim(argument);
                if (c == ',' || !value.empty() || !command.arguments.empty()) {
                    command.arguments.push_back(value);
                }
                argument.clear();
                quoted = false;
                if (c == ')') {
                    ++at;
                    break;
                }
            } else {
                argument += c;
            }
        }
        skipBlanks();
        if (at >= text.size() || text[at++] != ']') {
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

std::string BaseName(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string StripExtension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsDosPath(std::string_view text) {
    return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) &&
           text[1] == ':' && text[2] == '\\';
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Any desktop opens a document with xdg-open; empty when the system has none.
std::string DocumentViewerProgram() {
    return OnPath("xdg-open") ? "xdg-open" : "";
}

// The desktop's text editor for NOTEPAD.EXE, else the document viewer; empty when the system
// has neither, so that no item names a program that is not there.
std::string TextEditorProgram() {
    for (const char* editor : {"gnome-text-editor", "gedit", "kate", "mousepad", "xed"}) {
        if (OnPath(editor)) {
            return editor;
        }
    }
    return DocumentViewerProgram();
}

std::string FolderOf(const std::string& hostPath) {
    std::size_t slash = hostPath.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : hostPath.substr(0, slash);
}

// The host file a DOS path names, when it is an existing file.
std::optional<std::string> ExistingFile(std::string_view dosPath) {
    if (!IsDosPath(dosPath)) {
        return std::nullopt;
    }
    std::optional<std::string> host = HostPathOf(dosPath);
    std::error_code error;
    if (!host || !std::filesystem::is_regular_file(*host, error)) {
        return std::nullopt;
    }
    return host;
}

// The editor and the viewer stand in for programs the Windows directory does not hold.
enum class StandIn { None, Editor, Viewer };
StandIn StandInProgram(std::string_view path) {
    std::string name = BaseName(path);
    if (EqualsIgnoringCase(name, "NOTEPAD.EXE") || EqualsIgnoringCase(name, "NOTEPAD")) {
        return StandIn::Editor;
    }
    if (EqualsIgnoringCase(name, "WRITE.EXE") || EqualsIgnoringCase(name, "WRITE")) {
        return StandIn::Viewer;
    }
    return StandIn::None;
}

// Where the program ends in a command line: at the longest prefix, up to a space or the end,
// that names an existing file or a stand-in program, since a path may hold spaces itself.
// Without one, at the first space, as Program Manager splits.
std::size_t ProgramLength(const std::string& line) {
    for (std::size_t end = line.size(); end > 0;) {
        std::string_view prefix = std::string_view(line).substr(0, end);
        if (prefix.back() != ' ' &&
            (StandInProgram(prefix) != StandIn::None || ExistingFile(prefix))) {
            return end;
        }
        std::size_t space = line.rfind(' ', end - 1);
        if (space == std::string::npos) {
            break;
        }
        end = space;
    }
    std::size_t space = line.find(' ');
    return space == std::string::npos ? line.size() : space;
}

bool AddItem(const Command& command) {
    if (CurrentGroup().empty() || command.arguments.empty()) {
        return false;
    }
    std::string line = Trim(command.arguments[0]);
    std::size_t length = ProgramLength(line);
    std::string program = line.substr(0, length);
    std::string argument = Trim(line.substr(length));

    MenuItem item;
    std::string subjectHost; // the file the item is about: its folder is the working one
    StandIn standIn = StandInProgram(program);
    if (standIn == StandIn::Editor) {
        item.command.push_back(TextEditorProgram());
    } else if (standIn == StandIn::Viewer) {
        item.command.push_back(DocumentViewerProgram());
    } else if (std::optional<std::string> host = ExistingFile(program)) {
        item.command.push_back(*host);
        subjectHost = *host;
    }
    // An item for a program that is not there would start nothing.
    if (item.command.empty() || item.command[0].empty()) {
        return false;
    }
    if (!argument.empty()) {
        if (IsDosPath(argument)) {
            std::optional<std::string> host = ExistingFile(argument);
            if (!host) {
                return false;
            }
            argument = *host;
            subjectHost = *host;
        }
        item.command.push_back(argument);
    }
    if (!subjectHost.empty()) {
        item.workingDirectory = FolderOf(subjectHost);
    }
    bool named = command.arguments.size() > 1 && !Trim(command.arguments[1]).empty();
    item.name = named ? Trim(command.arguments[1])
                      : StripExtension(BaseName(argument.empty() ? program : argument));
    return WriteMenuItem(CurrentGroup(), item) == 0;
}

bool Carry(const Command& command) {
    if (EqualsIgnoringCase(command.name, "CreateGroup") ||
        EqualsIgnoringCase(command.name, "ShowGroup")) {
        if (command.arguments.empty() || Trim(command.arguments[0]).empty()) {
            return false;
        }
        CurrentGroup() = Trim(command.arguments[0]);
        return !EqualsIgnoringCase(command.name, "CreateGroup") ||
               WriteMenuGroup(CurrentGroup()) == 0;
    }
    if (EqualsIgnoringCase(command.name, "AddItem")) {
        return AddItem(command);
    }
    return false;
}

} // namespace

bool ProgmanExecute(std::string_view commands) {
    std::optional<std::vector<Command>> parsed = Parse(commands);
    if (!parsed) {
        return false;
    }
    bool all = true;
    for (const Command& command : *parsed) {
        all = Carry(command) && all;
    }
    return all;
}

bool ProgmanAnswers(std::string_view service, std::string_view topic) {
    return EqualsIgnoringCase(service, "Progman") && EqualsIgnoringCase(topic, "Progman");
}

void ProgmanReset() {
    CurrentGroup().clear();
}
