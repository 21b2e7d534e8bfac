/*
 * Loads the program's settings at start and writes them back, both from one key table. A load
 * first deals with the old release's file, then finds or creates the settings file, reads the
 * international values and the keys, and last derives the dialog values, the session copy and the
 * filter lists. That order matters, because each derived copy is taken from working values that
 * must already be read, repaired and adjusted. SaveSettings is also called within the load,
 * whenever a settings file has to be created or replaced.
 */
#include "settings/settings_file.h"

#include "common/dos_names.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/profile/profile.h"
#include "platform/user/message_box.h"
#include "settings/debug_alert.h"
#include "settings/directory_search.h"
#include "settings/option_keys.h"
#include "settings/settings_context.h"

#include <array>

namespace {

constexpr const char* kOldSettingsFile = "DIRSYN82.INI";
constexpr const char* kIntlSection = "intl";

constexpr MissingAction kReport = MissingAction::Report;
constexpr MissingAction kRepair = MissingAction::Repair;

// The reads of LoadSettings in their order, with the value each is asked with and what its
// return means; without the paths, also the order in which SaveSettings writes. A missing
// IgnoreOptSyq is written back as 0, the value the session runs with, so that the file and the
// session agree and option files stay honoured.
const std::array<KeyRead, 31> kSettingsReads = {{
    {DSQ_FLAG_KEY(SynqOnly), 2, 0, kReport},
    {DSQ_FLAG_KEY(Add1To2), 2, 0, kReport},
    {DSQ_FLAG_KEY(AddBothWays), 2, 0, kReport},
    {DSQ_FLAG_KEY(CleanUp), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(ConfirmEveryFile), 2, 0, kReport},
    {DSQ_FLAG_KEY(CreateBackup), 2, 0, kReport},
    {DSQ_FLAG_KEY(CreateNewDir), 2, 0, MissingAction::Upgrade},
    {DSQ_FLAG_KEY(SelectSeparate), 2, 0, kReport},
    {DSQ_FLAG_KEY(UseDir1), 2, 0, kReport},
    {DSQ_FLAG_KEY(UseDir1And), 2, 0, kReport},
    {DSQ_FLAG_KEY(UseSubOnly), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(UseBatchFile), 2, 0, kReport},
    {DSQ_TEXT_KEY(Path1), 0, kMaxPath + 1, MissingAction::Accept},
    {DSQ_TEXT_KEY(Path2), 0, kMaxPath + 1, MissingAction::Accept},
    {DSQ_FLAG_KEY(IgnoreOptSyq), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(UseBorDlg), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(UseLongFileNames), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(Incl), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(Excl), 2, 0, kRepair, 1},
    {DSQ_FLAG_KEY(ArchiveFilter), 3, 0, kRepair, 2},
    {DSQ_FLAG_KEY(ReadOnlyFilter), 3, 0, kRepair, 0, true},
    {DSQ_FLAG_KEY(HiddenFilter), 3, 0, kRepair, 0},
    {DSQ_FLAG_KEY(SystemFilter), 3, 0, kRepair, 0},
    {DSQ_FLAG_KEY(ExclDays), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(ExclDaysDriveInt), 0, 0, kRepair, 0},
    {DSQ_FLAG_KEY(InclFile), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(ExclFile), 2, 0, kRepair, 1},
    {DSQ_TEXT_KEY(ExclDaysString), 0, 5, kRepair},
    {DSQ_TEXT_KEY(ExclDaysDriveString), 0, 7, kRepair},
    {DSQ_TEXT_KEY(ExtString), 0, 211, kRepair},
    {DSQ_TEXT_KEY(FileString), 0, 256, kRepair},
}};

void ErrorMessage(const std::string& text, UINT icon) {
    MessageBox(nullptr, text, "Error", MB_OK | icon);
}

void ReadInternationalSettings(DescriptionFormat& intl) {
    intl.iDate = static_cast<std::int16_t>(GetProfileInt(kIntlSection, "iDate", 0));
    intl.iTime = static_cast<std::int16_t>(GetProfileInt(kIntlSection, "iTime", 0));
    // The size counts the terminating null, so a separator is one character and the AM and PM
    // texts below are at most five.
    intl.sDate = GetProfileString(kIntlSection, "sDate", "/", 2);
    intl.sTime = GetProfileString(kIntlSection, "sTime", ":", 2);
    intl.s1159 = GetProfileString(kIntlSection, "s1159", "AM", 6);
    intl.s2359 = GetProfileString(kIntlSection, "s2359", "PM", 6);
}

// The old release's file is removed on sight; a file that stays would repeat this at every
// start, so that is said.
void ReplaceOldSettingsFile(SettingsContext& program, const std::string& windowsDir) {
    // A preview changes no file, the old release's included.
    if (program.flags.ListOnly)
        return;
    // Empty means there is no old file, the usual case, and the settings file is then left alone.
    const std::string oldFile = SearchInDirectory(windowsDir, kOldSettingsFile);
    if (oldFile.empty())
        return;
    ErrorMessage("Replacing DIRSYN82.INI with new DIRSYNQR.INI - please reset your Options",
                 MB_ICONINFORMATION);
    if (DosErase(oldFile) != DOS_OK) {
        ErrorMessage("The File " + oldFile + " Could Not Be Deleted", MB_ICONEXCLAMATION);
    }
    // Runs before any key is read, so it stores the working values as they stand at the start of
    // the load, over the keys of an existing settings file. The paths are not written. It also
    // runs when the erase has failed.
    SaveSettings(program.options);
}

// Empties the settings file for the upgrade; a file that cannot be emptied is said to be so.
void EmptySettingsFile(const std::string& path) {
    DosHandle handle = kNoHandle;
    if (DosCreate(path, handle) != DOS_OK) {
        ErrorMessage("The File " + path + " Could Not Be Emptied", MB_ICONEXCLAMATION);
        return;
    }
    // Nothing was written, so the close has nothing to lose.
    (void)DosClose(handle);
}

void ReadSettingsKeys(SettingsContext& program, const std::string& settingsPath,
                      std::string& dir1Path, std::string& dir2Path) {
    OptionSet& options = program.options;
    const auto report = [] {
        ErrorMessage("Error in DIRSYNQR.INI - ReSelect Options", MB_ICONEXCLAMATION);
    };
    // Reads and repairs go by SettingsFile; the full settingsPath serves only to empty the file.
    const ReadOutcome outcome =
        ReadOptionKeys(options, kSettingsReads, SettingsSection, SettingsFile, report);
    // Handed out on both outcomes. An upgrade stops at CreateNewDir, which comes before the paths
    // in the table, so the paths are then the ones the options already held.
    dir1Path = options.Path1;
    dir2Path = options.Path2;
    if (outcome != ReadOutcome::Upgrade)
        return;

    // The stopped read left the sentinel 2 here. Saved as it is, it would read as missing at the
    // next load and start the upgrade again.
    options.CreateNewDir = 0;
    if (!program.flags.ListOnly)
        EmptySettingsFile(settingsPath);
    ErrorMessage("Replacing DIRSYNQR.INI with upgraded DIRSYNQR.INI - please reset your Options",
                 MB_ICONINFORMATION);
    // Keys ahead of CreateNewDir are saved with the values just read, those after it with the
    // values held before the load.
    SaveSettings(program.options);
}

} // namespace

void LoadSettings(SettingsContext& program, std::string& dir1Path, std::string& dir2Path) {
    OptionSet& options = program.options;
    const std::string windowsDir = GetWindowsDirectory();
    // Without a Windows directory nothing is read: the options and both path arguments stay as
    // they came, and only the debug summary below still runs.
    if (windowsDir.empty()) {
        ErrorMessage("Could Not Find Windows Directory", MB_ICONEXCLAMATION);
    } else {
        ReplaceOldSettingsFile(program, windowsDir);
        std::string settingsPath = SearchInDirectory(windowsDir, SettingsFile);
        if (settingsPath.empty()) {
            // Saving first lets the read below find its keys instead of reporting or repairing
            // them. The paths are not saved; their rows accept a missing key as an empty text.
            SaveSettings(program.options);
            settingsPath = DirPlusName(windowsDir, SettingsFile);
        }
        ReadInternationalSettings(program.intl);
        ReadSettingsKeys(program, settingsPath, dir1Path, dir2Path);

        // Switched off for the session only: nothing is written here, so the file keeps its 1
        // until the next save.
        if (options.UseBorDlg == 1 && !program.flags.BwccPresent)
            options.UseBorDlg = 0;
        if (options.UseLongFileNames == 1 && !program.flags.IsWin95)
            options.UseLongFileNames = 0;
        // Comes after the two adjustments, so that the dialog shows what the session really uses.
        RefreshDialogValues(options);
        // RefreshDialogValues leaves this one out, so the load sets it.
        options.OptionsDialogValues.IgnoreOptSyq = options.IgnoreOptSyq;
        // This copy is what a directory pair without an option file falls back to, so it has to be
        // taken after the repairs.
        StoreSessionOptions(options);
        ParseFilterLists(options);
    }
    DebugAlert(program, OptionsSummary(options, SummaryIgnorePiece::Include),
               "Options From DIRSYNQR.INI");
}

bool SaveSettings(const OptionSet& options) {
    // Checked once up front, so the user gets one message instead of one for each of the 29 keys
    // written.
    if (GetWindowsDirectory().empty()) {
        ErrorMessage("Could Not Find Windows Directory", MB_ICONEXCLAMATION);
        return false;
    }
    bool whole = true;
    // A failed key does not stop the others; each failure brings its own message, and one is
    // enough to make the result false.
    WriteOptionKeys(options, kSettingsReads, SettingsSection, SettingsFile, [&whole] {
        whole = false;
        ErrorMessage("Error in writing to DIRSYNQR.INI - ReSelect Options", MB_ICONEXCLAMATION);
    });
    return whole;
}
