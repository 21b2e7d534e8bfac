#include "settings/option_files.h"

#include "common/dos_names.h"
#include "common/text_builder.h"
#include "platform/dos/entry_kind.h"
#include "platform/user/message_box.h"
#include "settings/debug_alert.h"
#include "settings/option_keys.h"
#include "settings/settings_context.h"
#include "settings/settings_file.h"
#include "settings/writable_file.h"

#include <array>

namespace {

constexpr const char* kExcludeFile = "EXCLUDE.SYQ";
constexpr const char* kOptionFile = "OPTIONS.SYQ";
constexpr std::uint16_t kErrorTextCapacity = 512;
constexpr std::uint16_t kNoticeCapacity = 250;
// An option file holds some twenty short keys; anything larger is no option file.
constexpr std::int64_t kMaxOptionFileSize = 64 * 1024;

constexpr MissingAction kReport = MissingAction::Report;
constexpr MissingAction kRepair = MissingAction::Repair;

// The reads of an option file in their order, which is also the order of writing. Unlike the
// settings file, a missing mode or list sense is reported rather than repaired: the file's owner
// has to resave it.
const std::array<KeyRead, 21> kOptionFileReads = {{
    {DSQ_FLAG_KEY(SynqOnly), 2, 0, kReport},
    {DSQ_FLAG_KEY(Add1To2), 2, 0, kReport},
    {DSQ_FLAG_KEY(AddBothWays), 2, 0, kReport},
    {DSQ_FLAG_KEY(CleanUp), 2, 0, kReport},
    {DSQ_FLAG_KEY(ConfirmEveryFile), 2, 0, kReport},
    {DSQ_FLAG_KEY(CreateBackup), 2, 0, kReport},
    {DSQ_FLAG_KEY(CreateNewDir), 2, 0, kReport},
    {DSQ_FLAG_KEY(Incl), 2, 0, kReport},
    {DSQ_FLAG_KEY(Excl), 2, 0, kReport},
    {DSQ_FLAG_KEY(ArchiveFilter), 3, 0, kRepair, 2},
    // A disk's own file cannot make the program overwrite write-protected files: only the
    // user's settings and the /O switch can.
    {DSQ_FLAG_KEY(ReadOnlyFilter), 3, 0, kRepair, 0},
    {DSQ_FLAG_KEY(HiddenFilter), 3, 0, kRepair, 0},
    {DSQ_FLAG_KEY(SystemFilter), 3, 0, kRepair, 0},
    {DSQ_FLAG_KEY(ExclDays), 2, 0, kRepair, 0},
    {DSQ_FLAG_KEY(ExclDaysDriveInt), 0, 0, kRepair, 0},
    {DSQ_FLAG_KEY(InclFile), 2, 0, kReport},
    {DSQ_FLAG_KEY(ExclFile), 2, 0, kReport},
    {DSQ_TEXT_KEY(ExclDaysString), 0, 5, kRepair},
    {DSQ_TEXT_KEY(ExclDaysDriveString), 0, 7, kRepair},
    {DSQ_TEXT_KEY(ExtString), 0, 211, kReport},
    {DSQ_TEXT_KEY(FileString), 0, 256, kReport},
}};

void ReadOptionFile(SettingsContext& program, const std::string& dir1) {
    OptionSet& options = program.options;
    options.OptionsFromOptionFile = 1;
    const std::string path = DirPlusName(dir1, kOptionFile);
    DebugAlert(program, path, "OPTIONS.SYQ Path");

    TextBuilder errorText(kErrorTextCapacity);
    errorText.AppendText("There Is An Error In File ");
    errorText.AppendText(path.c_str());
    errorText.AppendText(" - Please Reselect And Resave The Options For This File.");
    const std::string error = errorText.Text();
    ReadOptionKeys(options, kOptionFileReads, SettingsSection, path,
                   [&error] { MessageBox(nullptr, error, "Error", MB_OK | MB_ICONEXCLAMATION); });
    ParseFilterLists(options);
    DebugAlert(program, OptionsSummary(options, SummaryIgnorePiece::Leave),
               "Options From OPTIONS.SYQ");
}

void TakeSessionValues(SettingsContext& program) {
    OptionSet& options = program.options;
    options.OptionsFromOptionFile = 0;
    DebugAlert(program, "No OPTIONS.SYQ File", "Debug Info");
    TakeSessionOptions(options);
    options.OverwriteReadOnly = program.flags.OverwriteSwitch;
    ParseFilterLists(options);
}

} // namespace

void LoadDirectoryOptions(SettingsContext& program, std::string_view dir1Path) {
    const std::string dir1(dir1Path);
    // Any entry of the name keeps the directory out, a link included, unopened.
    if (DosEntryKind(DirPlusName(dir1, kExcludeFile)) != EntryKind::None) {
        program.run.AbortPair = 1;
        return;
    }
    bool optionFile = false;
    if (program.options.IgnoreOptSyq == 0) {
        const std::string path = DirPlusName(dir1, kOptionFile);
        std::int64_t size = 0;
        const EntryKind kind = DosEntryKind(path, &size);
        // Dir1 is often somebody else's disk: its option file is read, and repaired, only as
        // the small plain file it should be, never through a link.
        if (kind != EntryKind::None && (kind != EntryKind::File || size > kMaxOptionFileSize)) {
            MessageBox(nullptr,
                       "File " + path +
                           " Is Not A Plain Option File Of At Most 64 KB - This Directory "
                           "Pair Was Left As It Is",
                       "Error", MB_OK | MB_ICONEXCLAMATION);
            program.run.AbortPair = 1;
            return;
        }
        optionFile = kind == EntryKind::File;
    }
    if (optionFile) {
        ReadOptionFile(program, dir1);
    } else {
        TakeSessionValues(program);
    }
    RefreshDialogValues(program.options);
}

bool WriteOptionFile(const SettingsContext& program, std::string_view dir1Path) {
    const std::string dir1(dir1Path);
    const std::string path = DirPlusName(dir1, kOptionFile);
    DebugAlert(program, path, "APath");
    const auto writeError = [] {
        MessageBox(nullptr, "Error in writing to OPTIONS.SYQ - ReSelect Options", "Error",
                   MB_OK | MB_ICONEXCLAMATION);
    };
    // The notice says the file has been set: it comes only for a file that was written. A
    // folder that is missing or takes no file is known before the first key.
    if (!CanWriteFile(path)) {
        for (std::size_t key = 0; key < kOptionFileReads.size(); ++key)
            writeError();
        return false;
    }
    bool whole = true;
    WriteOptionKeys(program.options, kOptionFileReads, SettingsSection, path, [&] {
        whole = false;
        writeError();
    });
    if (!whole)
        return false;
    TextBuilder notice(kNoticeCapacity);
    notice.AppendText("Current Options Have Been Set In File OPTIONS.SYQ In Directory ");
    notice.AppendText(dir1.c_str());
    notice.AppendText(".  ");
    notice.AppendText("  SynqR Will Now Use These Settings Whenever This Disk's Dir1 Is ");
    notice.AppendText(dir1.c_str());
    notice.AppendText(".");
    MessageBox(nullptr, notice.Text(), "Creating/Updating OPTIONS.SYQ", MB_OK | MB_ICONINFORMATION);
    return true;
}
