/*
 * Turns a group and its items into small text files under the user's data and config folders. The
 * path functions derive each place from MenuId, so writing the same name again replaces the same
 * file. The two write functions build the text, escape it for its format and pass it to one atomic
 * writer. No list of items is kept in memory: the menu is rebuilt from the .desktop files on disk,
 * so an item's file must be written before its menu.
 */
#include "platform/dde/freedesktop_menu.h"

#include "platform/ascii_case.h"
#include "platform/host/layer_temp_files.h"
#include "platform/host/staged_replace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

const char* const kMenuDocumentType =
    "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n";

namespace {

// Only an absolute value counts; an unset, empty or relative one falls back to the folder below
// HOME.
std::string EnvOr(const char* name, const std::string& fallbackBelowHome) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + fallbackBelowHome;
}

std::string ApplicationsFolder() {
    return MenuDataHome() + "/applications";
}

// Replaces path atomically with contents, making its folder when missing.
int WriteAtomically(const std::string& path, const std::string& contents) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error) {
        return error.value();
    }
    // Under the layer's own name form, a temporary file a crash left is cleared by the next
    // write in its folder.
    std::string temp;
    int fd = CreateLayerTempFile(fs::path(path).parent_path().string(), temp);
    if (fd < 0) {
        return errno;
    }
    int result = 0;
    // write may take only part of the bytes, so the loop goes on from done. A zero return counts
    // as EIO, as it could otherwise repeat without end.
    for (std::size_t done = 0; done < contents.size() && result == 0;) {
        ssize_t put = write(fd, contents.data() + done, contents.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            result = put < 0 ? errno : EIO;
        } else {
            done += static_cast<std::size_t>(put);
        }
    }
    // fchmod is not narrowed by the umask, so the file gets this mode whatever the temporary file
    // began with.
    if (result == 0 && fchmod(fd, 0644) != 0) {
        result = errno;
    }
    if (result != 0) {
        close(fd);
        unlink(temp.c_str());
        return result;
    }
    return CommitHostReplace(fd, temp, path);
}

// Newlines and the like would end a key's value early; a string value holds none of them.
std::string EscapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        // Without the doubling, the \n in C:\new would read back as a line break.
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Goes once over the input, so the ampersand of an entity just added is not escaped again: R&D
// gives R&amp;D.
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The .desktop files of a group's items, in name order.
std::vector<std::string> ItemFiles(const std::string& group) {
    std::vector<std::string> names;
    std::string prefix = MenuId(group) + "-";
    std::error_code error;
    // A missing folder sets error and yields no entries, so the group then simply has no items.
    for (const auto& entry : fs::directory_iterator(ApplicationsFolder(), error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".desktop")) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified; sorting gives the same menu text for the same files.
    std::sort(names.begin(), names.end());
    return names;
}

// The outer menu is named Applications so that the group merges into the desktop's menu of that
// name as a submenu. MenuId goes in unescaped, as it yields only letters, digits and dashes.
std::string MenuText(const std::string& group) {
    std::string text = std::string(kMenuDocumentType) +
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n"
                       "    <Name>" +
                       EscapeXml(group) +
                       "</Name>\n"
                       "    <Directory>" +
                       MenuId(group) +
                       ".directory</Directory>\n"
                       "    <Include>\n";
    for (const std::string& file : ItemFiles(group)) {
        text += "      <Filename>" + EscapeXml(file) + "</Filename>\n";
    }
    text += "    </Include>\n"
            "  </Menu>\n"
            "</Menu>\n";
    return text;
}

} // namespace

std::string MenuDataHome() {
    return EnvOr("XDG_DATA_HOME", "/.local/share");
}

std::string MenuConfigHome() {
    return EnvOr("XDG_CONFIG_HOME", "/.config");
}

// A dash is held back until the next letter or digit, so none leads or trails: " A--b! " gives
// a-b. A name with no letter or digit gives group, so the id is never empty.
std::string MenuId(const std::string& name) {
    std::string id;
    bool pendingDash = false;
    for (unsigned char c : name) {
        if (std::isalnum(c)) {
            if (pendingDash && !id.empty()) {
                id += '-';
            }
            pendingDash = false;
            id += AsciiLower(c);
        } else {
            pendingDash = true;
        }
    }
    return id.empty() ? "group" : id;
}

std::string DirectoryFilePath(const std::string& group) {
    return MenuDataHome() + "/desktop-directories/" + MenuId(group) + ".directory";
}

std::string MergedMenuPath(const std::string& group) {
    return MenuConfigHome() + "/menus/applications-merged/" + MenuId(group) + ".menu";
}

std::string DesktopFilePath(const std::string& group, const std::string& item) {
    return ApplicationsFolder() + "/" + MenuId(group) + "-" + MenuId(item) + ".desktop";
}

int WriteMenuGroup(const std::string& group) {
    std::string directory = "[Desktop Entry]\n"
                            "Type=Directory\n"
                            "Name=" +
                            EscapeValue(group) + "\n";
    // The .menu refers to the .directory file by name, so that one goes first; if it fails, the
    // menu is left as it was.
    if (int error = WriteAtomically(DirectoryFilePath(group), directory)) {
        return error;
    }
    return WriteAtomically(MergedMenuPath(group), MenuText(group));
}

int WriteMenuItem(const std::string& group, const MenuItem& item) {
    // The command is escaped twice, first for Exec and then as a string value: the argument a$b
    // becomes "a\$b" and lands in the file as "a\\$b".
    std::string desktop = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=" +
                          EscapeValue(item.name) +
                          "\n"
                          "Exec=" +
                          EscapeValue(DesktopExecValue(item.command)) + "\n";
    if (!item.workingDirectory.empty()) {
        desktop += "Path=" + EscapeValue(item.workingDirectory) + "\n";
    }
    desktop += "Terminal=false\n";
    if (int error = WriteAtomically(DesktopFilePath(group, item.name), desktop)) {
        return error;
    }
    // If this write fails, the .desktop file stays and the group's next menu write lists it.
    return WriteAtomically(MergedMenuPath(group), MenuText(group));
}

std::string DesktopExecValue(const std::vector<std::string>& command) {
    std::string value;
    for (const std::string& argument : command) {
        if (!value.empty()) {
            value += ' ';
        }
        // An empty argument would vanish between the spaces, so it is written as a pair of quotes.
        bool quote = argument.empty() ||
                     argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=") != std::string::npos;
        std::string word;
        for (char c : argument) {
            // A field code would be expanded by the desktop; a literal percent is doubled.
            if (c == '%') {
                word += "%%";
            } else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
                // These four stay special inside double quotes. Each is also in the quoting set
                // above, so a word holding one is always quoted.
                word += '\\';
                word += c;
            } else {
                word += c;
            }
        }
        value += quote ? "\"" + word + "\"" : word;
    }
    return value;
}
