// The keys under which the option set is stored, and the table-driven reading and writing
// that the settings file and the option files share.
#pragma once

#include "settings/option_set.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// A key and the working value stored under it: a flag (decimal text) or a text.
struct OptionKey {
    const char* name;
    std::int16_t OptionSet::*flag = nullptr;
    std::string OptionSet::*text = nullptr;
};

// Rows of the key tables: the key is named after the field it stores.
// clang-format off
#define DSQ_FLAG_KEY(name) OptionKey{#name, &OptionSet::name, nullptr}
#define DSQ_TEXT_KEY(name) OptionKey{#name, nullptr, &OptionSet::name}
// clang-format on

// What a read does when the key comes back with its missing-value sentinel.
enum class MissingAction {
    Report,  // the caller's message; the value stays the sentinel
    Repair,  // set the repair value and write it back, unreported
    Upgrade, // stop reading: the caller upgrades the file
    Accept,  // the default is the value (Path1, Path2)
};

struct KeyRead {
    OptionKey key;
    int sentinel = 2; // flags; texts are asked with "*" (or "" when accepted)
    int size = 0;     // texts: characters read plus one
    MissingAction action = MissingAction::Report;
    std::int16_t repair = 0;      // flags: the value a repair sets; texts are emptied
    bool raisesOverwrite = false; // OverwriteReadOnly is raised when the value is not 0
};

enum class ReadOutcome { Done, Upgrade };

// Reads rows in order from section of file into the working values, repairing, reporting
// (through report) or stopping as each row says.
ReadOutcome ReadOptionKeys(OptionSet& options, std::span<const KeyRead> rows,
                           std::string_view section, std::string_view file,
                           const std::function<void()>& report);

// Writes the rows' keys from the working values, in their order, leaving out the accepted
// ones (the paths, which the main window writes); report runs once for every failed write.
void WriteOptionKeys(const OptionSet& options, std::span<const KeyRead> rows,
                     std::string_view section, std::string_view file,
                     const std::function<void()>& report);
