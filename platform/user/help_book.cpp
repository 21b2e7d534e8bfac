// The book beside /proc/self/exe (or installed, or in the Windows directory), its pages read from
// the book itself; the project file maps context numbers to pages.
#include "platform/user/help_book.h"

#include "platform/dos/windows_directory.h"
#include "platform/user/help.h"
#include "platform/user/window_internal.h"
#include "platform/user/zip_archive.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The help project inside the book: its default topic, [MAP] and [ALIAS].
constexpr std::string_view kProjectFile = "dirsyn42.hhp";

// A file in folder whose name equals name ignoring case, as DOS would find it.
std::optional<fs::path> FindIn(const fs::path& folder, std::string_view name) {
    // With the error code, a folder that is missing or cannot be opened gives an empty iteration
    // instead of an exception, so the search simply moves on to the next folder.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (EqualsIgnoringCase(entry.path().filename().string(), name)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Cuts blanks and line endings from both ends. An all-blank text returns early because substr with
// npos as its start would throw. For "  ab \r", first is 2 and last is 3, so two characters are
// kept.
std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The page a command opens, from the project file's default topic, [MAP] and [ALIAS].
std::string TopicPage(const std::string& project, UINT command, DWORD data) {
    // The whole project is read before the command is looked at, so [MAP] and [ALIAS] may stand in
    // either order.
    std::istringstream lines(project);
    std::string section;
    std::string defaultTopic;
    std::map<std::string, DWORD> numbers;
    std::map<std::string, std::string> aliases;
    for (std::string line; std::getline(lines, line);) {
        // getline leaves the \r of a CRLF line ending in place; trimming removes it, so that the
        // section names still compare equal.
        line = Trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            section = AsciiLower(line);
            continue;
        }
        if (section == "[map]" && line.rfind("#define", 0) == 0) {
            // Skips the seven characters of "#define". A line without both a name and a decimal
            // number is ignored, and a repeated name keeps its last number.
            std::istringstream words(line.substr(7));
            std::string name;
            DWORD number = 0;
            if (words >> name >> number)
                numbers[name] = number;
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Splits at the first equals sign, so a value may itself contain one.
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (section == "[options]" && EqualsIgnoringCase(key, "Default topic")) {
            defaultTopic = value;
        } else if (section == "[alias]") {
            aliases[key] = value;
        }
    }
    if (command == HELP_INDEX)
        return defaultTopic;
    if (command != HELP_CONTEXT)
        return "";
    // Goes from number to name to page: with "#define TOPIC_A 10" and "TOPIC_A=a.htm", data 10
    // gives "a.htm". When names share a number, the first in sorted order that has an alias wins;
    // names without one are passed over.
    for (const auto& [name, number] : numbers) {
        if (number == data && aliases.contains(name))
            return aliases[name];
    }
    return "";
}

// An entity that is not in the table comes back as it was written, with its & and ; restored.
std::string Entity(const std::string& name) {
    static const std::map<std::string, std::string> known{
        {"amp", "&"}, {"lt", "<"},   {"gt", ">"},  {"quot", "\""},
        {"#39", "'"}, {"apos", "'"}, {"nbsp", " "}};
    if (auto found = known.find(name); found != known.end())
        return found->second;
    return "&" + name + ";";
}

// The page's text: block tags end lines, list items start with a dash, other tags go.
std::string PageText(const std::string& html) {
    // One pass over the HTML builds rough text with surplus newlines and blanks; the second pass
    // below tidies it.
    std::string text;
    std::size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == '<') {
            const std::size_t end = html.find('>', at);
            if (end == std::string::npos)
                break;
            std::string tag = AsciiLower(html.substr(at + 1, end - at - 1));
            // The search starts at index 1 so that the slash of a closing tag stays in the name:
            // "/p" stays "/p", while "br/" and "p class=x" become "br" and "p".
            const std::string name = tag.substr(0, tag.find_first_of(" \t\r\n/", 1));
            if (name == "title" || name == "head") {
                // The title repeats the heading; the head holds nothing to read.
                const std::size_t close = AsciiLower(html).find("</" + name, end);
                // The position was found in the lowered copy but is used in html, which relies on
                // lowering keeping the length. Without a closing tag, the rest of the page is
                // skipped.
                at = close == std::string::npos ? html.size() : html.find('>', close) + 1;
                continue;
            }
            if (name == "li")
                text += "\n  - ";
            if (name == "p" || name == "/p" || name == "br" || name == "h1" || name == "h2" ||
                name == "h3" || name == "/h1" || name == "/h2" || name == "/h3" || name == "ul" ||
                name == "/ul") {
                text += "\n";
            }
            at = end + 1;
        } else if (c == '&') {
            const std::size_t end = html.find(';', at);
            // A semicolon more than eight characters away belongs to later text, so this & is kept
            // as a plain character.
            if (end == std::string::npos || end - at > 8) {
                text += c;
                ++at;
                continue;
            }
            text += Entity(html.substr(at + 1, end - at - 1));
            at = end + 1;
        } else if (c == '\r' || c == '\n' || c == '\t') {
            // A line break in the HTML source is only a space, and none is added after a space or
            // newline.
            if (!text.empty() && text.back() != ' ' && text.back() != '\n')
                text += ' ';
            ++at;
        } else {
            text += c;
            ++at;
        }
    }
    // No blank lines twice, no blanks at line ends.
    std::string tidy;
    std::istringstream lines(text);
    // Starting as true drops blank lines at the top of the page.
    bool blank = true;
    for (std::string line; std::getline(lines, line);) {
        line = Trim(line);
        // A list item without text has been trimmed to its bare dash.
        if (line == "-")
            continue;
        if (line.empty()) {
            if (!blank)
                tidy += "\n";
            blank = true;
            continue;
        }
        // Trimming removed the indent of list items, so it is put back here.
        tidy += (line.rfind("- ", 0) == 0 ? "  " : "") + line + "\n";
        blank = false;
    }
    return tidy;
}

} // namespace

std::vector<std::string> HelpBookFolders() {
    std::vector<std::string> folders;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For a program at /opt/x/bin/prog, this adds /opt/x/bin and then /opt/x/share/dirsynqr.
        folders.push_back(program.parent_path().string());
        folders.push_back((program.parent_path().parent_path() / "share" / "dirsynqr").string());
    }
    if (std::string windows = WindowsDirectoryHost(); !windows.empty())
        folders.push_back(windows);
    return folders;
}

std::optional<std::string> FindHelpBook(std::string_view helpFile) {
    for (const std::string& folder : HelpBookFolders()) {
        if (auto found = FindIn(folder, helpFile))
            return found->string();
    }
    return std::nullopt;
}

std::string HelpTopicText(std::string_view helpFile, UINT command, DWORD data) {
    const auto book = FindHelpBook(helpFile);
    if (!book)
        return "";
    const auto project = ReadZipMember(*book, kProjectFile);
    if (!project)
        return "";
    // Commands other than HELP_INDEX and HELP_CONTEXT, such as HELP_QUIT, give an empty page name
    // and so end here without text.
    const std::string page = TopicPage(*project, command, data);
    if (page.empty())
        return "";
    const auto html = ReadZipMember(*book, page);
    return html ? PageText(*html) : "";
}
