// --help, -h and --version: what a Linux user asks of a program before starting it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct ProgramInformation {
    std::string_view name;    // the command, as in "dirsyn42"
    std::string_view product; // as the version line names it
    std::string_view usage;   // the whole text --help prints
};

// The version every program of the product reports.
std::string_view ProductVersion();

// When the arguments ask for the usage or the version, that is written to out and the result
// is 0; when one of them has the form "--name" and is none of these, one line goes to errors
// and the result is 2. Otherwise nothing is written and the result is empty: the program starts,
// and its own switches are read as they always are.
std::optional<int> AnswerInformationSwitches(const ProgramInformation& program,
                                             const std::vector<std::string>& arguments,
                                             std::ostream& out, std::ostream& errors);
