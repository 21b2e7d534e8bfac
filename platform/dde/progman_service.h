// Program Manager's execute commands, carried out as a freedesktop menu group.
#pragma once

#include <string>
#include <string_view>

// Carries out one execute string: one or more "[Command(arguments)]". CreateGroup(name) makes
// the group's menu and makes it current; ShowGroup(name[, show]) makes it current; AddItem(
// command line[, name, ...]) adds an item to the current group. The program of a command line
// is its longest prefix naming an existing file (paths may hold spaces), the rest its
// argument; a DOS path becomes its host path and NOTEPAD.EXE / WRITE.EXE the desktop's editor
// and viewer. An item whose program or document is not there is not made. True when every
// command was carried out.
[[nodiscard]] bool ProgmanExecute(std::string_view commands);

// True when a conversation on this service and topic reaches Program Manager: both are
// "Progman", ignoring case as DDE compares its strings.
bool ProgmanAnswers(std::string_view service, std::string_view topic);

// Forgets the current group (a new Program Manager).
void ProgmanReset();
