// OptionSet: every option of a Synq run, with its built-in defaults, and the copies the
// program keeps of it (session values, dialog values) and the parsed filter lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The options an option file in Dir1 can override; SessionOptions holds them.
struct OverridableOptions {
    std::int16_t SynqOnly = 1;
    std::int16_t Add1To2 = 0;
    std::int16_t AddBothWays = 0;
    std::int16_t CleanUp = 0;
    std::int16_t ConfirmEveryFile = 1;
    std::int16_t CreateBackup = 1;
    std::int16_t CreateNewDir = 0;
    std::int16_t Incl = 0;
    std::int16_t Excl = 1;
    std::int16_t ArchiveFilter = 2;
    std::int16_t ReadOnlyFilter = 0;
    std::int16_t HiddenFilter = 0;
    std::int16_t SystemFilter = 0;
    std::int16_t ExclDays = 0;
    std::int16_t ExclDaysDriveInt = 0;
    std::int16_t InclFile = 0;
    std::int16_t ExclFile = 1;
    std::string ExclDaysString;       // at most 5 characters
    std::string ExclDaysDriveString;  // at most 6 characters: "[-a-]" or "none"
    std::string ExtString;            // at most 210 characters
    std::string FileString;           // at most 255 characters
};

// Text limits of the option set's texts.
constexpr std::size_t kExclDaysStringMax = 5;
constexpr std::size_t kExclDaysDriveStringMax = 6;
constexpr std::size_t kExtStringMax = 210;
constexpr std::size_t kFileStringMax = 255;

// Limits of the parsed lists: widths and counts.
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kMaxExtensions = 51;
constexpr std::size_t kSpecificFileWidth = 12;
constexpr std::size_t kMaxSpecificFiles = 21;

struct OptionSet : OverridableOptions {
    std::int16_t SelectSeparate = 1;
    std::int16_t UseDir1 = 0;
    std::int16_t UseDir1And = 0;
    std::int16_t UseSubOnly = 0;
    std::int16_t UseBatchFile = 0;
    std::int16_t IgnoreOptSyq = 0;
    std::int16_t UseBorDlg = 0;
    std::int16_t UseLongFileNames = 0;
    std::string Path1;  // at most 79 characters (kMaxPath here)
    std::string Path2;

    std::int16_t OverwriteReadOnly = 0;
    std::int16_t OptionsFromOptionFile = 0;

    std::array<std::string, kMaxExtensions> ExtensionList;
    std::int16_t NumExtensions = 0;
    std::array<std::string, kMaxSpecificFiles> SpecificFileList;
    std::int16_t NumSpecificFiles = 0;

    OverridableOptions SessionOptions;
};
