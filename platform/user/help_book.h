// The help book a WinHelp call names, and the text of its topics for backends that show
// text only. The book (DIRSYN42.HLP) is a zip of HTML pages with their help project.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

// The host path of the help file: beside the running program first, then in the Windows
// directory. Empty when neither holds it.
std::optional<std::string> FindHelpBook(std::string_view helpFile);

// The text of the topic HELP_INDEX (the book's default topic) or HELP_CONTEXT data (mapped
// through the project's [MAP] and [ALIAS]) opens, with the tags removed and the entities
// read; empty when the book, its pages or the topic cannot be found.
std::string HelpTopicText(std::string_view helpFile, UINT command, DWORD data);
