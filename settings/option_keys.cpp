/*
 * Moves option values between an OptionSet and one section of a profile file, driven by a table of
 * rows. A read asks for each key with a sentinel as the default; getting the sentinel back counts
 * as missing, and the row's action then decides whether to report, repair, stop or accept. A write
 * walks the same kind of table, so one table can fix both orders.
 */
#include "settings/option_keys.h"

#include "platform/profile/profile.h"

namespace {

// A stored text of exactly "*" counts as missing too.
constexpr std::string_view kMissingText = "*";

std::string ValueText(const OptionSet& options, const OptionKey& key) {
    if (key.flag != nullptr)
        return std::to_string(options.*key.flag);
    return options.*key.text;
}

// Returns true when the key came back with its sentinel.
bool ReadFlag(OptionSet& options, const KeyRead& row, std::string_view section,
              std::string_view file) {
    const UINT value = GetPrivateProfileInt(section, row.key.name, row.sentinel, file);
    // The profile function returns a 16-bit value, as Windows 3.1 did.
    options.*row.key.flag = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    // Compared after the narrowing, so a sentinel has to fit 16 bits. With sentinel 0, as for
    // ExclDaysDriveInt, a stored 0 counts as missing too; its repair writes the same 0.
    return options.*row.key.flag == row.sentinel;
}

bool ReadText(OptionSet& options, const KeyRead& row, std::string_view section,
              std::string_view file) {
    const std::string_view missing =
        row.action == MissingAction::Accept ? std::string_view() : kMissingText;
    options.*row.key.text = GetPrivateProfileString(section, row.key.name, missing, row.size, file);
    return options.*row.key.text == missing;
}

} // namespace

ReadOutcome ReadOptionKeys(OptionSet& options, std::span<const KeyRead> rows,
                           std::string_view section, std::string_view file,
                           const std::function<void()>& report) {
    for (const KeyRead& row : rows) {
        const bool missing = row.key.flag != nullptr ? ReadFlag(options, row, section, file)
                                                     : ReadText(options, row, section, file);
        if (missing) {
            switch (row.action) {
            case MissingAction::Report:
                report();
                break;
            case MissingAction::Repair:
                if (row.key.flag != nullptr) {
                    options.*row.key.flag = row.repair;
                } else {
                    (options.*row.key.text).clear();
                }
                // A repair that cannot be written (a write-protected disk) is not reported.
                (void)WritePrivateProfileString(section, row.key.name, ValueText(options, row.key),
                                                file);
                break;
            case MissingAction::Upgrade:
                // Earlier rows keep the values just read, this key holds its sentinel, and later
                // rows keep what they held before the call.
                return ReadOutcome::Upgrade;
            case MissingAction::Accept:
                break;
            }
        }
        // Tested after the repair: a missing ReadOnlyFilter comes back as 3, is repaired to 0 and
        // raises nothing. Only a flag row may set raisesOverwrite, because flag is dereferenced
        // here.
        if (row.raisesOverwrite && options.*row.key.flag != 0)
            options.OverwriteReadOnly = 1;
    }
    return ReadOutcome::Done;
}

void WriteOptionKeys(const OptionSet& options, std::span<const KeyRead> rows,
                     std::string_view section, std::string_view file,
                     const std::function<void()>& report) {
    for (const KeyRead& row : rows) {
        if (row.action == MissingAction::Accept)
            continue;
        if (!WritePrivateProfileString(section, row.key.name, ValueText(options, row.key), file)) {
            report();
        }
    }
}
