// A whole DIRSYNQR.INI for tests: every option key, so that loading it repairs nothing and
// asks nothing (a file without CreateNewDir is an old layout and would be emptied).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The settings file's keys with the built-in defaults, in the order SaveSettings writes them.
std::vector<std::pair<std::string, std::string>> DefaultSettings();

// Section [DIRSYNQR] with the defaults, the given keys changed (or added after them), with
// CR LF line ends, then more (batch sections, say).
std::string SettingsFileText(const std::map<std::string, std::string>& changes,
                             const std::string& more = "");
