/*
 * Derives the secondary copies of the options from the working values: the filter lists parsed
 * from the comma-separated texts, the values both dialogs show, the session copy and a debug
 * summary. Nothing here keeps the copies in step by itself, so whoever changes a working value has
 * to call the matching function again. The session copy covers the overridable options alone;
 * after it is taken back, the filter lists have to be parsed anew.
 */
#include "settings/option_set.h"

#include "common/text_builder.h"

#include <string_view>

namespace {

constexpr std::uint16_t kSummaryCapacity = 1000;

// A text shorter than width comes back whole, an empty one empty.
std::string Cut(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, width));
}

// Splits text at its commas into list (each piece cut to width, blanks kept) and returns the
// count. When the text has more pieces than the list holds, the last entry gets the first
// piece that did not fit, so that no entry is left over from an earlier list.
template <std::size_t N>
std::int16_t ParseList(std::string_view text, std::size_t width, std::array<std::string, N>& list) {
    // The last valid index; the loop below may fill it but not step past it.
    constexpr std::size_t limit = N - 1;
    // The entries keep their old texts here, so a reader of the list has to go by the count.
    if (text.empty())
        return 0;
    if (text.find(',') == std::string_view::npos) {
        list[0] = Cut(text, width);
        return 1;
    }
    std::string_view rest = text;
    std::size_t i = 0;
    // "TXT,DOC,C" puts TXT in entry 0 and DOC in entry 1; the rest "C" has no comma left and goes
    // into entry 2, so the count is 3. A trailing comma gives an empty last piece: "TXT," counts
    // 2.
    while (rest.find(',') != std::string_view::npos && i < limit) {
        const std::size_t comma = rest.find(',');
        list[i] = Cut(rest.substr(0, comma), width);
        ++i;
        rest.remove_prefix(comma + 1);
        if (rest.find(',') == std::string_view::npos)
            list[i] = Cut(rest, width);
    }
    // A comma is left only when the list ran full. With 60 extensions and N = 51 the loop stops at
    // i = 50, entry 50 takes the 51st piece, the other nine are dropped and the count is 51.
    if (rest.find(',') != std::string_view::npos)
        list[i] = Cut(rest.substr(0, rest.find(',')), width);
    return static_cast<std::int16_t>(i + 1);
}

void AppendFlag(TextBuilder& text, const char* label, std::int16_t value) {
    text.AppendText(label);
    text.AppendInt(value, 2);
}

void AppendValue(TextBuilder& text, const char* label, const std::string& value) {
    text.AppendText(label);
    text.AppendText(value.c_str());
}

} // namespace

// With a width of 3, an entry "HTML" is kept as "HTM".
void ParseExtensionList(OptionSet& options) {
    options.NumExtensions = ParseList(options.ExtString, kExtensionWidth, options.ExtensionList);
}

// The width of 12 holds a full 8.3 name: eight characters, the dot and three more.
void ParseSpecificFileList(OptionSet& options) {
    options.NumSpecificFiles =
        ParseList(options.FileString, kSpecificFileWidth, options.SpecificFileList);
}

void ParseFilterLists(OptionSet& options) {
    ParseExtensionList(options);
    ParseSpecificFileList(options);
}

// Goes one way only, from the working values to the dialogs; edits waiting in the dialog values
// are overwritten.
void RefreshDialogValues(OptionSet& options) {
    OptionsDialogData& o = options.OptionsDialogValues;
    o.SelectSeparate = options.SelectSeparate;
    o.UseDir1 = options.UseDir1;
    o.UseDir1And = options.UseDir1And;
    o.UseSubOnly = options.UseSubOnly;
    o.UseBatchFile = options.UseBatchFile;
    o.SynqOnly = options.SynqOnly;
    o.Add1To2 = options.Add1To2;
    o.AddBothWays = options.AddBothWays;
    o.CleanUp = options.CleanUp;
    o.ConfirmEveryFile = options.ConfirmEveryFile;
    o.CreateBackup = options.CreateBackup;
    o.CreateNewDir = options.CreateNewDir;
    o.UseBorDlg = options.UseBorDlg;
    o.UseLongFileNames = options.UseLongFileNames;

    IncludeDialogData& i = options.IncludeDialogValues;
    i.Incl = options.Incl;
    i.Excl = options.Excl;
    i.ArchiveFilter = options.ArchiveFilter;
    i.ReadOnlyFilter = options.ReadOnlyFilter;
    i.HiddenFilter = options.HiddenFilter;
    i.SystemFilter = options.SystemFilter;
    i.ExclDays = options.ExclDays;
    i.InclFile = options.InclFile;
    i.ExclFile = options.ExclFile;
    // The texts are cut to the dialog's own limits; the working values stay uncut.
    i.ExclDaysString = Cut(options.ExclDaysString, kExclDaysStringMax);
    i.ExtString = Cut(options.ExtString, kExtStringMax);
    i.FileString = Cut(options.FileString, kFileStringMax);
    i.DriveIndex = options.ExclDaysDriveInt;
    i.DriveText = Cut(options.ExclDaysDriveString, kDialogDriveTextMax);
}

// The cast picks the base part, so the paths, the parsed lists and the dialog values are not part
// of the copy.
void StoreSessionOptions(OptionSet& options) {
    options.SessionOptions = static_cast<const OverridableOptions&>(options);
}

// Assigns the base part only. OverwriteReadOnly and the parsed lists lie outside it, which is why
// TakeSessionValues sets them afterwards.
void TakeSessionOptions(OptionSet& options) {
    static_cast<OverridableOptions&>(options) = options.SessionOptions;
}

std::string OptionsSummary(const OptionSet& options, SummaryIgnorePiece ignorePiece) {
    TextBuilder text(kSummaryCapacity);
    AppendFlag(text, "SynqOnly = ", options.SynqOnly);
    AppendFlag(text, ";  Add1To2 = ", options.Add1To2);
    AppendFlag(text, ";  AddBothWays = ", options.AddBothWays);
    AppendFlag(text, ";  CleanUp = ", options.CleanUp);
    AppendFlag(text, ";  ConfirmEveryFile = ", options.ConfirmEveryFile);
    AppendFlag(text, ";  CreateBackup = ", options.CreateBackup);
    AppendFlag(text, ";  CreateNewDir = ", options.CreateNewDir);
    // Each label after the first brings its own separator, so this piece can be left out without a
    // stray one.
    if (ignorePiece == SummaryIgnorePiece::Include) {
        AppendFlag(text, ";  IgnoreOptSyq = ", options.IgnoreOptSyq);
    }
    AppendFlag(text, ";  Incl = ", options.Incl);
    AppendFlag(text, ";  Excl = ", options.Excl);
    AppendFlag(text, ";  ArchiveFilter = ", options.ArchiveFilter);
    AppendFlag(text, ";  ReadOnlyFilter = ", options.ReadOnlyFilter);
    AppendFlag(text, ";  HiddenFilter = ", options.HiddenFilter);
    AppendFlag(text, ";  SystemFilter = ", options.SystemFilter);
    AppendFlag(text, ";  ExclDays = ", options.ExclDays);
    AppendFlag(text, ";  InclFile = ", options.InclFile);
    AppendFlag(text, ";  ExclFile = ", options.ExclFile);
    AppendValue(text, ";  ExclDaysString = ", options.ExclDaysString);
    AppendValue(text, ";  ExclDaysDriveString = ", options.ExclDaysDriveString);
    AppendFlag(text, ";  ExclDaysDriveInt = ", options.ExclDaysDriveInt);
    AppendValue(text, ";  ExtString = ", options.ExtString);
    AppendValue(text, ";  FileString = ", options.FileString);
    return text.Text();
}
