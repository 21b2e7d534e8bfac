// The help book a WinHelp call names, and the text of its topics for backends that show
// text only. The book (DIRSYN42.HLP) is a zip of HTML pages with their help project.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The host folders a bare help file name is looked for in, in order: beside the running
// program (the build and a hand-made installation), the installed book in
// share/dirsynqr beside the program's bin folder, then the Windows directory.
std::vector<std::string> HelpBookFolders();

// The host path of the help file in the first of those folders that holds it, its name
// matched ignoring case. Empty when none holds it.
[[nodiscard]] std::optional<std::string> FindHelpBook(std::string_view helpFile);

// The text of the topic HELP_INDEX (the book's default topic) or HELP_CONTEXT data (mapped
// through the project's [MAP] and [ALIAS]) opens, with the tags removed and the entities
// read; empty when the book, its pages or the topic cannot be found.
std::string HelpTopicText(std::string_view helpFile, UINT command, DWORD data);
