/*
 * Checks the option values in memory, without files or message boxes: splitting the extension and
 * file name texts into lists, the built-in defaults, and the copying between the current options,
 * the session copy and the dialog values. The lists have a fixed capacity and a separate count, so
 * the tests look at both the number of entries and the last slot. The summary text is compared
 * word for word, because its spacing is part of the result.
 */
#include "settings/option_set.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Only the first NumExtensions entries belong to the list. Slots behind them are not part of the
// result and are left out of the comparison.
std::vector<std::string> Extensions(const OptionSet& options) {
    return {options.ExtensionList.begin(), options.ExtensionList.begin() + options.NumExtensions};
}

std::vector<std::string> Files(const OptionSet& options) {
    return {options.SpecificFileList.begin(),
            options.SpecificFileList.begin() + options.NumSpecificFiles};
}

// Builds numbered entries to fill a list: Pieces(3, "e") gives e0,e1,e2. There is no comma at the
// end, since that would count as one more, empty entry.
std::string Pieces(int count, const std::string& stem) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ",";
        text += stem + std::to_string(i);
    }
    return text;
}

// The name becomes part of the test's name, and expected lists the entries in order, empty ones
// included.
struct ExtensionCase {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
};

class ExtensionParse : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionParse, GivesTheEntries) {
    OptionSet options;
    options.ExtString = GetParam().text;
    ParseExtensionList(options);
    EXPECT_EQ(Extensions(options), GetParam().expected);
}

// Each comma separates two entries, so one comma gives two empty ones, while an empty text gives
// none at all. Blanks are kept and count towards the three characters: the second piece of "bak,
// tmp" is a blank and tmp, which is cut to a blank and tm.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExtensionParse,
    testing::Values(ExtensionCase{"Empty", "", {}},
                    ExtensionCase{"SingleCutToThree", "html", {"htm"}},
                    ExtensionCase{"TrailingComma", "bak,tmp,", {"bak", "tmp", ""}},
                    ExtensionCase{"BlankBelongsToNextEntry", "bak, tmp", {"bak", " tm"}},
                    ExtensionCase{"LeadingComma", ",txt", {"", "txt"}},
                    ExtensionCase{"TwoCommas", "a,,b", {"a", "", "b"}},
                    ExtensionCase{"OnlyAComma", ",", {"", ""}}),
    [](const testing::TestParamInfo<ExtensionCase>& info) { return info.param.name; });

// The list holds 51 entries. Of the sixty pieces e0 to e59, the last nine are dropped without an
// error.
TEST(ExtensionParse, SixtyExtensionsCountFiftyOne) {
    OptionSet options;
    options.ExtString = Pieces(60, "e");
    ParseExtensionList(options);
    ASSERT_EQ(options.NumExtensions, 51);
    EXPECT_EQ(options.ExtensionList[0], "e0");
    EXPECT_EQ(options.ExtensionList[49], "e49");
    // The last entry takes the first piece that did not fit, never a stale entry.
    EXPECT_EQ(options.ExtensionList[50], "e50");
}

// The exact capacity: all pieces fit, and the last slot gets its own piece by the same path as in
// a longer text.
TEST(ExtensionParse, FiftyOneExtensionsAllStored) {
    OptionSet options;
    options.ExtString = Pieces(51, "x");
    ParseExtensionList(options);
    ASSERT_EQ(options.NumExtensions, 51);
    EXPECT_EQ(options.ExtensionList[50], "x50");
}

TEST(SpecificFileParse, TwentyOneAndTwentyFiveNames) {
    OptionSet options;
    options.FileString = Pieces(21, "FILE");
    ParseSpecificFileList(options);
    ASSERT_EQ(options.NumSpecificFiles, 21);
    EXPECT_EQ(options.SpecificFileList[20], "FILE20");

    // The same object is parsed again with other names. NAME20 in the last slot shows that the
    // entries of the first run are overwritten, and the count stays at 21 although four names are
    // left over.
    options.FileString = Pieces(25, "NAME");
    ParseSpecificFileList(options);
    EXPECT_EQ(options.NumSpecificFiles, 21);
    EXPECT_EQ(options.SpecificFileList[20], "NAME20");
}

// The cut counts characters over the whole name and does not treat the extension separately: ten
// letters, the period and one more letter make twelve.
TEST(SpecificFileParse, NamesCutToTwelve) {
    OptionSet options;
    options.FileString = "CONFIG.SYS,LONGERNAME.TEXT";
    ParseSpecificFileList(options);
    EXPECT_EQ(Files(options), (std::vector<std::string>{"CONFIG.SYS", "LONGERNAME.T"}));
}

// ParseExtensionList must leave the file names alone, even when their text is set.
// ParseFilterLists is the call that brings the file list up to date.
TEST(FilterParse, EachHalfRunsAlone) {
    OptionSet options;
    options.ExtString = "txt";
    options.FileString = "A.B";
    ParseExtensionList(options);
    EXPECT_EQ(options.NumExtensions, 1);
    EXPECT_EQ(options.NumSpecificFiles, 0);
    ParseFilterLists(options);
    EXPECT_EQ(options.NumSpecificFiles, 1);
}

// The fields checked have defaults other than 0, so a copy that was merely zeroed would fail. All
// copies must be usable before anything is stored or refreshed.
TEST(OptionSetDefaults, DialogAndSessionCopiesHoldTheBuiltInDefaults) {
    OptionSet options;
    EXPECT_EQ(options.SynqOnly, 1);
    EXPECT_EQ(options.ConfirmEveryFile, 1);
    EXPECT_EQ(options.CreateBackup, 1);
    EXPECT_EQ(options.SelectSeparate, 1);
    EXPECT_EQ(options.Excl, 1);
    EXPECT_EQ(options.ExclFile, 1);
    EXPECT_EQ(options.ArchiveFilter, 2);
    EXPECT_EQ(options.SessionOptions.ArchiveFilter, 2);
    EXPECT_EQ(options.SessionOptions.SynqOnly, 1);
    EXPECT_EQ(options.OptionsDialogValues.SelectSeparate, 1);
    EXPECT_EQ(options.OptionsDialogValues.ConfirmEveryFile, 1);
    EXPECT_EQ(options.IncludeDialogValues.ArchiveFilter, 2);
    EXPECT_EQ(options.IncludeDialogValues.ExclFile, 1);
}

// The save requests exist only as choices in the dialog, so a refresh must not clear them.
// IgnoreOptSyq is set in the options but has to stay 0 in the dialog.
TEST(RefreshDialogValues, CopiesEveryControlButNotTheSaveRequestsOrIgnore) {
    OptionSet options;
    options.UseDir1And = 1;
    options.SelectSeparate = 0;
    options.CleanUp = 1;
    options.UseLongFileNames = 1;
    options.IgnoreOptSyq = 1;
    options.HiddenFilter = 2;
    options.ExclDaysString = "12345";
    options.ExclDaysDriveInt = 3;
    options.ExclDaysDriveString = "[-c-]";
    options.ExtString = "txt";
    options.OptionsDialogValues.SaveAsDefaults = 1;
    options.OptionsDialogValues.SaveAsOptionFile = 1;
    RefreshDialogValues(options);

    const OptionsDialogData& o = options.OptionsDialogValues;
    EXPECT_EQ(o.UseDir1And, 1);
    EXPECT_EQ(o.SelectSeparate, 0);
    EXPECT_EQ(o.CleanUp, 1);
    EXPECT_EQ(o.UseLongFileNames, 1);
    EXPECT_EQ(o.IgnoreOptSyq, 0);
    EXPECT_EQ(o.SaveAsDefaults, 1);
    EXPECT_EQ(o.SaveAsOptionFile, 1);
    const IncludeDialogData& i = options.IncludeDialogValues;
    EXPECT_EQ(i.HiddenFilter, 2);
    EXPECT_EQ(i.ExclDaysString, "12345");
    // The drive values have other names in the dialog: ExclDaysDriveInt arrives as DriveIndex and
    // ExclDaysDriveString as DriveText.
    EXPECT_EQ(i.DriveIndex, 3);
    EXPECT_EQ(i.DriveText, "[-c-]");
    EXPECT_EQ(i.ExtString, "txt");
}

TEST(SessionOptions, StoreAndTakeCopyOnlyTheOverridableValues) {
    OptionSet options;
    options.CleanUp = 1;
    options.ExtString = "doc";
    StoreSessionOptions(options);
    options.CleanUp = 0;
    options.ExtString = "xls";
    // Set after the values were stored. If taking them back copied this field too, it would return
    // to its earlier value instead of staying 1.
    options.UseBatchFile = 1;
    TakeSessionOptions(options);
    EXPECT_EQ(options.CleanUp, 1);
    EXPECT_EQ(options.ExtString, "doc");
    EXPECT_EQ(options.UseBatchFile, 1);
}

// Starts from the defaults with one text added, so each number can be compared with a known
// default. Empty strings leave nothing between the equals sign and the separator, and the last
// piece has no semicolon after it.
TEST(OptionsSummary, ListsTheValuesRightAligned) {
    OptionSet options;
    options.ExtString = "txt";
    const std::string full = OptionsSummary(options, SummaryIgnorePiece::Include);
    EXPECT_EQ(full, "SynqOnly =  1;  Add1To2 =  0;  AddBothWays =  0;  CleanUp =  0;  "
                    "ConfirmEveryFile =  1;  CreateBackup =  1;  CreateNewDir =  0;  "
                    "IgnoreOptSyq =  0;  Incl =  0;  Excl =  1;  ArchiveFilter =  2;  "
                    "ReadOnlyFilter =  0;  HiddenFilter =  0;  SystemFilter =  0;  ExclDays =  0;  "
                    "InclFile =  0;  ExclFile =  1;  ExclDaysString = ;  ExclDaysDriveString = ;  "
                    "ExclDaysDriveInt =  0;  ExtString = txt;  FileString = ");
    const std::string fromFile = OptionsSummary(options, SummaryIgnorePiece::Leave);
    EXPECT_EQ(fromFile.find("IgnoreOptSyq"), std::string::npos);
    // The piece has to go together with its separator, so that CreateNewDir and Incl become direct
    // neighbours.
    EXPECT_NE(fromFile.find("CreateNewDir =  0;  Incl =  0"), std::string::npos);
}

} // namespace
