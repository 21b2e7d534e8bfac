/*
 * Builds the text of a settings file from one table of defaults, with a test's changes laid over
 * it.
 */
#include "tests/support/settings_text.h"

std::vector<std::pair<std::string, std::string>> DefaultSettings() {
    return {{"SynqOnly", "1"},
            {"Add1To2", "0"},
            {"AddBothWays", "0"},
            {"CleanUp", "0"},
            {"ConfirmEveryFile", "1"},
            {"CreateBackup", "1"},
            {"CreateNewDir", "0"},
            {"SelectSeparate", "1"},
            {"UseDir1", "0"},
            {"UseDir1And", "0"},
            {"UseSubOnly", "0"},
            {"UseBatchFile", "0"},
            {"IgnoreOptSyq", "0"},
            {"UseBorDlg", "0"},
            {"UseLongFileNames", "0"},
            {"Incl", "0"},
            {"Excl", "1"},
            {"ArchiveFilter", "2"},
            {"ReadOnlyFilter", "0"},
            {"HiddenFilter", "0"},
            {"SystemFilter", "0"},
            {"ExclDays", "0"},
            {"ExclDaysDriveInt", "0"},
            {"InclFile", "0"},
            {"ExclFile", "1"},
            {"ExclDaysString", ""},
            {"ExclDaysDriveString", ""},
            {"ExtString", ""},
            {"FileString", ""}};
}

std::string SettingsFileText(const std::map<std::string, std::string>& changes,
                             const std::string& more) {
    // Keys are struck off this copy as they are used, so what remains is unknown to the defaults.
    // Changes of CleanUp to 1 and Foo to 2 give CleanUp=1 in its usual place and Foo=2 after the
    // last default.
    std::map<std::string, std::string> left = changes;
    std::string text = "[DIRSYNQR]\r\n";
    for (auto [key, value] : DefaultSettings()) {
        if (auto found = left.find(key); found != left.end()) {
            value = found->second;
            left.erase(found);
        }
        text += key + "=" + value + "\r\n";
    }
    for (const auto& [key, value] : left)
        text += key + "=" + value + "\r\n";
    // Appended as it stands: without a section header of its own, it would continue this section.
    return text + more;
}
