// LoadDirectoryOptions on an OPTIONS.SYQ of any bytes, unattended: every message box gets
// its safe answer. What it reads must stay inside the option set's limits, and what
// WriteOptionFile then writes must read back as the same options.
#include "fuzz/fuzz_support.h"
#include "settings/option_files.h"
#include "shell/program.h"

#include <string>

namespace {

void CheckLimits(const OptionSet& options) {
    FuzzCheck(options.ExclDaysString.size() <= kExclDaysStringMax, "ExclDaysString fits");
    FuzzCheck(options.ExclDaysDriveString.size() <= kExclDaysDriveStringMax,
              "ExclDaysDriveString fits");
    FuzzCheck(options.ExtString.size() <= kExtStringMax, "ExtString fits");
    FuzzCheck(options.FileString.size() <= kFileStringMax, "FileString fits");
    FuzzCheck(options.NumExtensions >= 0 &&
                  static_cast<std::size_t>(options.NumExtensions) <= kMaxExtensions,
              "the extension list fits");
    FuzzCheck(options.NumSpecificFiles >= 0 &&
                  static_cast<std::size_t>(options.NumSpecificFiles) <= kMaxSpecificFiles,
              "the file list fits");
    FuzzCheck(options.IncludeDialogValues.DriveText.size() <= kDialogDriveTextMax,
              "the dialog's drive text fits");
}

// What the reader gives back for a text that was written as it stands: blanks at either end
// go (a text cut at its limit may end in one) and one pair of quotes is stripped. That is
// the file format's rule, not a fault.
std::string ReadBack(const std::string& written) {
    auto begin = written.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::string text = written.substr(begin, written.find_last_not_of(" \t") - begin + 1);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

void CheckText(const std::string& first, const std::string& again, const char* what) {
    FuzzCheck(ReadBack(first) == again, what);
}

void CheckSameOptions(const OverridableOptions& a, const OverridableOptions& b) {
    FuzzCheck(a.SynqOnly == b.SynqOnly && a.Add1To2 == b.Add1To2 &&
                  a.AddBothWays == b.AddBothWays && a.CleanUp == b.CleanUp &&
                  a.ConfirmEveryFile == b.ConfirmEveryFile && a.CreateBackup == b.CreateBackup &&
                  a.CreateNewDir == b.CreateNewDir && a.Incl == b.Incl && a.Excl == b.Excl,
              "the mode flags read back");
    FuzzCheck(a.ArchiveFilter == b.ArchiveFilter && a.ReadOnlyFilter == b.ReadOnlyFilter &&
                  a.HiddenFilter == b.HiddenFilter && a.SystemFilter == b.SystemFilter &&
                  a.ExclDays == b.ExclDays && a.ExclDaysDriveInt == b.ExclDaysDriveInt &&
                  a.InclFile == b.InclFile && a.ExclFile == b.ExclFile,
              "the filter flags read back");
    CheckText(a.ExclDaysString, b.ExclDaysString, "ExclDaysString reads back");
    CheckText(a.ExclDaysDriveString, b.ExclDaysDriveString, "ExclDaysDriveString reads back");
    CheckText(a.ExtString, b.ExtString, "ExtString reads back");
    CheckText(a.FileString, b.FileString, "FileString reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWindows& windows = FuzzWindows::Instance();
    InstallQuietUi();
    const std::string host = windows.DriveA() + "/OPTIONS.SYQ";
    WriteHostFile(host, AsText(data, size));

    Program program;
    program.pair.Dir1Path = "a:\\";
    // Half the inputs also take the debug texts' road, which composes the summary.
    program.flags.DebugMode = static_cast<std::int16_t>(size & 1);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    FuzzCheck(program.run.AbortPair == 0, "an option file never skips the pair");
    FuzzCheck(program.options.OptionsFromOptionFile == 1, "the option file was found");
    CheckLimits(program.options);

    OverridableOptions first = program.options;
    WriteOptionFile(program, program.pair.Dir1Path);
    Program again;
    again.pair.Dir1Path = "a:\\";
    LoadDirectoryOptions(again, again.pair.Dir1Path);
    CheckLimits(again.options);
    CheckSameOptions(first, again.options);
    return 0;
}
