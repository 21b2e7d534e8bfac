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
    std::string ExclDaysString;      // at most 5 characters
    std::string ExclDaysDriveString; // at most 6 characters: "[-a-]" or "none"
    std::string ExtString;           // at most 210 characters
    std::string FileString;          // at most 255 characters
};

// Text limits of the option set's texts.
constexpr std::size_t kExclDaysStringMax = 5;
constexpr std::size_t kExclDaysDriveStringMax = 6;
constexpr std::size_t kExtStringMax = 210;
constexpr std::size_t kFileStringMax = 255;
constexpr std::size_t kDialogDriveTextMax = 7;

// Limits of the parsed lists: widths and counts.
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kMaxExtensions = 51;
constexpr std::size_t kSpecificFileWidth = 12;
constexpr std::size_t kMaxSpecificFiles = 21;

// One value per control of the Options dialog: 0 unchecked, 1 checked.
struct OptionsDialogData {
    std::int16_t SelectSeparate = 1;   // 134
    std::int16_t UseDir1 = 0;          // 135
    std::int16_t UseDir1And = 0;       // 136
    std::int16_t UseSubOnly = 0;       // 137
    std::int16_t UseBatchFile = 0;     // 138
    std::int16_t SynqOnly = 1;         // 130
    std::int16_t Add1To2 = 0;          // 131
    std::int16_t AddBothWays = 0;      // 132
    std::int16_t CleanUp = 0;          // 133
    std::int16_t ConfirmEveryFile = 1; // 140
    std::int16_t CreateBackup = 1;     // 141
    std::int16_t CreateNewDir = 0;     // 142
    std::int16_t SaveAsDefaults = 0;   // 143, the save-as-defaults request
    std::int16_t SaveAsOptionFile = 0; // 148, the save-as-option-file request
    std::int16_t IgnoreOptSyq = 0;     // 180
    std::int16_t UseBorDlg = 0;        // 149
    std::int16_t UseLongFileNames = 0; // 150
};

// One value per control of the Include/Exclude dialog, and the drive list's choice.
struct IncludeDialogData {
    std::int16_t Incl = 0;           // 145
    std::int16_t Excl = 1;           // 146
    std::int16_t ArchiveFilter = 2;  // 200: 0 unchecked, 1 checked, 2 grayed
    std::int16_t ReadOnlyFilter = 0; // 201
    std::int16_t HiddenFilter = 0;   // 202
    std::int16_t SystemFilter = 0;   // 203
    std::int16_t ExclDays = 0;       // 181
    std::int16_t InclFile = 0;       // 178
    std::int16_t ExclFile = 1;       // 179
    std::string ExclDaysString;      // 182, at most 5 characters
    std::string ExtString;           // 147, at most 210 characters
    std::string FileString;          // 157, at most 255 characters
    std::int16_t DriveIndex = 0;     // 204: 1-based position in the drive list; 0 = none
    std::string DriveText;           // 204: the chosen entry's text, at most 7 characters
};

struct OptionSet : OverridableOptions {
    std::int16_t SelectSeparate = 1;
    std::int16_t UseDir1 = 0;
    std::int16_t UseDir1And = 0;
    std::int16_t UseSubOnly = 0;
    std::int16_t UseBatchFile = 0;
    std::int16_t IgnoreOptSyq = 0;
    std::int16_t UseBorDlg = 0;
    std::int16_t UseLongFileNames = 0;
    std::string Path1; // at most 79 characters (kMaxPath here)
    std::string Path2;

    std::int16_t OverwriteReadOnly = 0;
    std::int16_t OptionsFromOptionFile = 0;

    std::array<std::string, kMaxExtensions> ExtensionList;
    std::int16_t NumExtensions = 0;
    std::array<std::string, kMaxSpecificFiles> SpecificFileList;
    std::int16_t NumSpecificFiles = 0;

    OverridableOptions SessionOptions;
    OptionsDialogData OptionsDialogValues;
    IncludeDialogData IncludeDialogValues;
};

// Rebuilds ExtensionList and NumExtensions from ExtString.
void ParseExtensionList(OptionSet& options);
// Rebuilds SpecificFileList and NumSpecificFiles from FileString.
void ParseSpecificFileList(OptionSet& options);
// Both halves.
void ParseFilterLists(OptionSet& options);

// Copies the working values into both dialogs' values; the two save requests and the
// Options dialog's IgnoreOptSyq keep what they hold.
void RefreshDialogValues(OptionSet& options);

// The overridable working values into SessionOptions, and back.
void StoreSessionOptions(OptionSet& options);
void TakeSessionOptions(OptionSet& options);

// Whether the debug summary of the working values names IgnoreOptSyq.
enum class SummaryIgnorePiece { Include, Leave };
// The debug summary of the working values, as the option loaders show it.
std::string OptionsSummary(const OptionSet& options, SummaryIgnorePiece ignorePiece);
