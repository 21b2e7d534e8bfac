#include "common/information_switches.h"

std::string_view ProductVersion() {
    return DSQ_VERSION;
}

std::optional<int> AnswerInformationSwitches(const ProgramInformation& program,
                                             const std::vector<std::string>& arguments,
                                             std::ostream& out, std::ostream& errors) {
    std::string_view asked;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            if (asked.empty())
                asked = argument;
        } else if (argument.size() > 2 && argument.starts_with("--")) {
            // An unknown option is refused before anything is answered, so a misspelt
            // switch in a script never passes for a start that did what was meant.
            errors << program.name << ": unknown option '" << argument << "' (see " << program.name
                   << " --help)\n";
            return 2;
        }
    }
    if (asked.empty())
        return std::nullopt;
    if (asked == "--version")
        out << program.name << " (" << program.product << ") " << ProductVersion() << "\n";
    else
        out << program.usage;
    out.flush();
    return 0;
}
