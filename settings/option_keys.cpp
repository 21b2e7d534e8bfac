#include "settings/option_keys.h"

#include "platform/profile/profile.h"

#include <array>

namespace {

constexpr std::string_view kMissingText = "*";

const std::array<OptionKey, 29> kSettingsKeys = {
    DSQ_FLAG_KEY(SynqOnly),
    DSQ_FLAG_KEY(Add1To2),
    DSQ_FLAG_KEY(AddBothWays),
    DSQ_FLAG_KEY(CleanUp),
    DSQ_FLAG_KEY(ConfirmEveryFile),
    DSQ_FLAG_KEY(CreateBackup),
    DSQ_FLAG_KEY(CreateNewDir),
    DSQ_FLAG_KEY(SelectSeparate),
    DSQ_FLAG_KEY(UseDir1),
    DSQ_FLAG_KEY(UseDir1And),
    DSQ_FLAG_KEY(UseSubOnly),
    DSQ_FLAG_KEY(UseBatchFile),
    DSQ_FLAG_KEY(IgnoreOptSyq),
    DSQ_FLAG_KEY(UseBorDlg),
    DSQ_FLAG_KEY(UseLongFileNames),
    DSQ_FLAG_KEY(Incl),
    DSQ_FLAG_KEY(Excl),
    DSQ_FLAG_KEY(ArchiveFilter),
    DSQ_FLAG_KEY(ReadOnlyFilter),
    DSQ_FLAG_KEY(HiddenFilter),
    DSQ_FLAG_KEY(SystemFilter),
    DSQ_FLAG_KEY(ExclDays),
    DSQ_FLAG_KEY(ExclDaysDriveInt),
    DSQ_FLAG_KEY(InclFile),
    DSQ_FLAG_KEY(ExclFile),
    DSQ_TEXT_KEY(ExclDaysString),
    DSQ_TEXT_KEY(ExclDaysDriveString),
    DSQ_TEXT_KEY(ExtString),
    DSQ_TEXT_KEY(FileString),
};

const std::array<OptionKey, 21> kOptionFileKeys = {
    DSQ_FLAG_KEY(SynqOnly),
    DSQ_FLAG_KEY(Add1To2),
    DSQ_FLAG_KEY(AddBothWays),
    DSQ_FLAG_KEY(CleanUp),
    DSQ_FLAG_KEY(ConfirmEveryFile),
    DSQ_FLAG_KEY(CreateBackup),
    DSQ_FLAG_KEY(CreateNewDir),
    DSQ_FLAG_KEY(Incl),
    DSQ_FLAG_KEY(Excl),
    DSQ_FLAG_KEY(ArchiveFilter),
    DSQ_FLAG_KEY(ReadOnlyFilter),
    DSQ_FLAG_KEY(HiddenFilter),
    DSQ_FLAG_KEY(SystemFilter),
    DSQ_FLAG_KEY(ExclDays),
    DSQ_FLAG_KEY(ExclDaysDriveInt),
    DSQ_FLAG_KEY(InclFile),
    DSQ_FLAG_KEY(ExclFile),
    DSQ_TEXT_KEY(ExclDaysString),
    DSQ_TEXT_KEY(ExclDaysDriveString),
    DSQ_TEXT_KEY(ExtString),
    DSQ_TEXT_KEY(FileString),
};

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

std::span<const OptionKey> SettingsKeys() {
    return kSettingsKeys;
}
std::span<const OptionKey> OptionFileKeys() {
    return kOptionFileKeys;
}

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
                WritePrivateProfileString(section, row.key.name, ValueText(options, row.key), file);
                break;
            case MissingAction::Upgrade:
                return ReadOutcome::Upgrade;
            case MissingAction::Accept:
                break;
            }
        }
        if (row.raisesOverwrite && options.*row.key.flag != 0)
            options.OverwriteReadOnly = 1;
    }
    return ReadOutcome::Done;
}

void WriteOptionKeys(const OptionSet& options, std::span<const OptionKey> keys,
                     std::string_view section, std::string_view file,
                     const std::function<void()>& report) {
    for (const OptionKey& key : keys) {
        if (!WritePrivateProfileString(section, key.name, ValueText(options, key), file)) {
            report();
        }
    }
}
