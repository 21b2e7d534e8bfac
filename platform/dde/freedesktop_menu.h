// The freedesktop menu group of the Program Manager service: the .directory, .menu and
// .desktop files a desktop reads to show a submenu of the applications menu.
#pragma once

#include <string>
#include <vector>

// One item of a group: its title and the host command it runs (program first).
struct MenuItem {
    std::string name;
    std::vector<std::string> command;
    std::string workingDirectory; // empty: none
};

// $XDG_DATA_HOME (else ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config).
// The document type declaration every menu file opens with, as the menu format gives it.
extern const char* const kMenuDocumentType;

std::string MenuDataHome();
std::string MenuConfigHome();

// The file id of a group or item name: lower-case letters and digits, runs of anything
// else one "-" ("Larkfield - DirSynqR v4.2" is "larkfield-dirsynqr-v4-2").
std::string MenuId(const std::string& name);

// Where the files of a group and of its items lie.
std::string DirectoryFilePath(const std::string& group);
std::string MergedMenuPath(const std::string& group);
std::string DesktopFilePath(const std::string& group, const std::string& item);

// Writes the group's .directory and its .menu (listing the items it has). 0 or errno.
[[nodiscard]] int WriteMenuGroup(const std::string& group);
// Writes the item's .desktop file, then the group's .menu with it. An item of the same name
// is replaced, as Program Manager replaces an icon. 0 or errno.
[[nodiscard]] int WriteMenuItem(const std::string& group, const MenuItem& item);

// The Exec value of a command: each argument quoted where the Desktop Entry rules ask it and
// escaped for a string value.
std::string DesktopExecValue(const std::vector<std::string>& command);
