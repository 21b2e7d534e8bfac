/*
 * Checks how the options of a directory pair are loaded from, and saved to, the OPTIONS.SYQ file
 * in its first directory. A test puts files on a temporary drive d:, queues the message boxes it
 * expects, and calls LoadDirectoryOptions or WriteOptionFile. It then compares the option values,
 * the messages and the bytes of the file. Messages have to be queued before the call that shows
 * them. Three sets of values are kept apart throughout: those of the file, those of the session,
 * and the built-in defaults.
 */
#include "platform/dos/attributes.h"
#include "platform/dos/directory.h"
#include "platform/dos/find.h"
#include "platform/user/message_box.h"
#include "settings/option_files.h"
#include "shell/program.h"
#include "tests/settings/ini_lines.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace ini_lines;

constexpr UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kInformation = MB_OK | MB_ICONINFORMATION;
// The same directory is spelled out in kOptionPath, kErrorText and kWrittenNotice, so a change
// here has to be made in all of them.
constexpr const char* kDir1 = "d:\\work";
const std::string kOptionPath = "d:\\work\\OPTIONS.SYQ";
// Message texts are compared in full, so the wording, the capitals and the path have to match
// exactly what the program shows.
const std::string kErrorText = "There Is An Error In File d:\\work\\OPTIONS.SYQ - Please "
                               "Reselect And Resave The Options For This File.";

// A complete option file whose values all differ from the built-in defaults.
const std::vector<std::string> kFileLines = {
    "SynqOnly=0",
    "Add1To2=0",
    "AddBothWays=0",
    "CleanUp=1",
    "ConfirmEveryFile=0",
    "CreateBackup=0",
    "CreateNewDir=1",
    "Incl=1",
    "Excl=0",
    "ArchiveFilter=1",
    "ReadOnlyFilter=0",
    "HiddenFilter=1",
    "SystemFilter=1",
    "ExclDays=1",
    "ExclDaysDriveInt=3",
    "InclFile=1",
    "ExclFile=0",
    "ExclDaysString=10",
    "ExclDaysDriveString=[-d-]",
    "ExtString=doc,txt",
    "FileString=A.B",
};

// Gives each test a fresh drive, message script and program state. Nothing carries over between
// tests, and a test that needs values from an earlier pair sets them itself.
class OptionFilesTest : public testing::Test {
protected:
    void SetUp() override {
        windows.MapDrive('d');
        windows.MakeDir(kDir1);
        program.pair.Dir1Path = kDir1;
        // Session values that differ from the file's.
        program.options.SessionOptions.ExclDaysString = "3";
        // The file says 10 and doc,txt where the session says 3 and bak, so a value found after
        // loading shows where it came from.
        program.options.SessionOptions.ExtString = "bak";
    }

    void WriteOptionFileText(const std::string& text) { windows.WriteFile(kOptionPath, text); }
    std::string OptionFileText() const { return windows.ReadFile(kOptionPath); }

    // Contents go in and out as raw text, so tests can check the CR LF line ends and the order of
    // the keys as well.
    TempWindows windows;
    ScriptedUi ui;
    Program program;
};

// The option file lacks CleanUp on purpose: reading it would bring up the error message, so an
// empty message list proves that it was left alone. The two values set to 1 stand for what an
// earlier pair left, and they must survive. The dialog's ExtString stays empty, which shows that
// the session's bak was not loaded either.
TEST_F(OptionFilesTest, ExcludeMarkerSkipsThePairWithoutReadingTheOptionFile) {
    windows.WriteFile("d:\\work\\EXCLUDE.SYQ", "");
    WriteOptionFileText(IniText(Without(kFileLines, "CleanUp")));
    program.options.OptionsFromOptionFile = 1;
    program.options.CleanUp = 1;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.run.AbortPair, 1);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(program.options.OptionsFromOptionFile, 1);
    EXPECT_EQ(program.options.CleanUp, 1);
    EXPECT_EQ(program.options.IncludeDialogValues.ExtString, "");
}

// Two keys are missing because they are handled differently: without CleanUp a read would show a
// message, and without ArchiveFilter it would add a line to the file. Silence and an unchanged
// text together rule out both.
TEST_F(OptionFilesTest, IgnoreOptSyqNeitherReadsNorRepairs) {
    const std::string text = IniText(Without(Without(kFileLines, "CleanUp"), "ArchiveFilter"));
    WriteOptionFileText(text);
    program.options.IgnoreOptSyq = 1;
    program.options.OptionsFromOptionFile = 1;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(OptionFileText(), text);
    // The 1 left by an earlier pair has to be cleared, since the values now come from the session.
    EXPECT_EQ(program.options.OptionsFromOptionFile, 0);
    EXPECT_EQ(program.options.ExtString, "bak");
    EXPECT_EQ(program.run.AbortPair, 0);
}

TEST_F(OptionFilesTest, CompleteFileGivesItsValues) {
    // The three extra keys land in the same section, as IniText writes only one. Their values
    // differ from the defaults checked below, so accepting any of them would show.
    WriteOptionFileText(IniText(kFileLines) + "SelectSeparate=0\r\nUseBorDlg=1\r\nPath1=x\r\n");
    // The program's value and the dialog's are made to differ; if loading copied one over the
    // other, the last check on IgnoreOptSyq would find 0.
    program.options.IgnoreOptSyq = 0;
    program.options.OptionsDialogValues.IgnoreOptSyq = 1;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    const OptionSet& o = program.options;
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(o.OptionsFromOptionFile, 1);
    EXPECT_EQ(o.CleanUp, 1);
    EXPECT_EQ(o.SynqOnly, 0);
    EXPECT_EQ(o.CreateNewDir, 1);
    EXPECT_EQ(o.ExclDaysDriveInt, 3);
    EXPECT_EQ(o.ExclDaysDriveString, "[-d-]");
    // Loading also splits the two lists: doc,txt gives two extensions and A.B one file name.
    EXPECT_EQ(o.NumExtensions, 2);
    EXPECT_EQ(o.NumSpecificFiles, 1);
    // Keys an option file may not hold are ignored.
    EXPECT_EQ(o.SelectSeparate, 1);
    EXPECT_EQ(o.UseBorDlg, 0);
    EXPECT_EQ(o.Path1, "");
    // Dialog values follow, but not the Options dialog's IgnoreOptSyq.
    EXPECT_EQ(o.OptionsDialogValues.CleanUp, 1);
    EXPECT_EQ(o.IncludeDialogValues.DriveIndex, 3);
    EXPECT_EQ(o.IncludeDialogValues.DriveText, "[-d-]");
    EXPECT_EQ(o.OptionsDialogValues.IgnoreOptSyq, 1);
    // The file overrides the options for this pair only. The session copy keeps its 0, so that a
    // later pair can go back to it.
    EXPECT_EQ(o.SessionOptions.CleanUp, 0);
    EXPECT_EQ(o.OverwriteReadOnly, 0);
}

// One row per key of the option file: the key removed, and what follows.
struct MissingCase {
    // Also serves as the test's name, so it has to be unique and free of punctuation.
    const char* key;
    bool message;        // the error text is shown
    std::string written; // the line the file gains; "" = none
};

// Joins the fixture of the plain tests with a parameter, so each row starts from the same drive
// and session values.
class MissingOptionKey : public OptionFilesTest, public testing::WithParamInterface<MissingCase> {};

// A missing key is either reported, and the file left as it is, or quietly added to the file with
// a default. Comparing the whole text afterwards catches a wrong value, a line in the wrong place,
// and any change to the other twenty keys.
TEST_P(MissingOptionKey, ReportedOrRepaired) {
    const MissingCase& c = GetParam();
    std::vector<std::string> lines = Without(kFileLines, c.key);
    WriteOptionFileText(IniText(lines));
    if (c.message)
        ui.ExpectMessage("Error", kErrorText, kExclamation, IDOK);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ui.Shown().size(), c.message ? 1u : 0u);
    // A repaired key goes to the end of the section, not back to its old place.
    if (!c.written.empty())
        lines.push_back(c.written);
    EXPECT_EQ(OptionFileText(), IniText(lines));
}

// Thirteen keys are reported and eight repaired. A repair writes the built-in default, not the
// value the complete file had: HiddenFilter was 1 there and comes back as 0. The two day strings
// are repaired with an empty value, so their lines end at the equals sign.
INSTANTIATE_TEST_SUITE_P(
    Keys, MissingOptionKey,
    testing::Values(MissingCase{"SynqOnly", true, ""}, MissingCase{"Add1To2", true, ""},
                    MissingCase{"AddBothWays", true, ""}, MissingCase{"CleanUp", true, ""},
                    MissingCase{"ConfirmEveryFile", true, ""},
                    MissingCase{"CreateBackup", true, ""}, MissingCase{"CreateNewDir", true, ""},
                    MissingCase{"Incl", true, ""}, MissingCase{"Excl", true, ""},
                    MissingCase{"ArchiveFilter", false, "ArchiveFilter=2"},
                    MissingCase{"ReadOnlyFilter", false, "ReadOnlyFilter=0"},
                    MissingCase{"HiddenFilter", false, "HiddenFilter=0"},
                    MissingCase{"SystemFilter", false, "SystemFilter=0"},
                    MissingCase{"ExclDays", false, "ExclDays=0"},
                    MissingCase{"ExclDaysDriveInt", false, "ExclDaysDriveInt=0"},
                    MissingCase{"InclFile", true, ""}, MissingCase{"ExclFile", true, ""},
                    MissingCase{"ExclDaysString", false, "ExclDaysString="},
                    MissingCase{"ExclDaysDriveString", false, "ExclDaysDriveString="},
                    MissingCase{"ExtString", true, ""}, MissingCase{"FileString", true, ""}),
    [](const testing::TestParamInfo<MissingCase>& info) { return info.param.key; });

// The value 2 is neither the 0 nor the 1 a file would give, so a missing key stays distinguishable
// from both. It is also not the session's 0, which means that a reported key does not fall back on
// the session.
TEST_F(OptionFilesTest, MissingCleanUpHoldsTwoForThePair) {
    WriteOptionFileText(IniText(Without(kFileLines, "CleanUp")));
    ui.ExpectMessage("Error", kErrorText, kExclamation, IDOK);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.options.CleanUp, 2);
}

// The default must reach both places: the options used for this pair and the file, so that the
// next load finds the key there.
TEST_F(OptionFilesTest, MissingArchiveFilterBecomesTwo) {
    WriteOptionFileText(IniText(Without(kFileLines, "ArchiveFilter")));
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.options.ArchiveFilter, 2);
    EXPECT_NE(OptionFileText().find("ArchiveFilter=2\r\n"), std::string::npos);
}

// The list falls back to the star, not to the session's bak, and is split like any other text. The
// ASSERT stops the test before the entry is read if the list is empty.
TEST_F(OptionFilesTest, MissingExtStringGivesTheSingleEntryStar) {
    WriteOptionFileText(IniText(Without(kFileLines, "ExtString")));
    ui.ExpectMessage("Error", kErrorText, kExclamation, IDOK);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.options.ExtString, "*");
    ASSERT_EQ(program.options.NumExtensions, 1);
    EXPECT_EQ(program.options.ExtensionList[0], "*");
}

// A foreign disk's own file cannot make the program overwrite write-protected files: only the
// /O switch and the user's settings can.
TEST_F(OptionFilesTest, ReadOnlyFilterOfAnOptionFileNeverRaisesOverwriteReadOnly) {
    std::vector<std::string> lines = kFileLines;
    for (std::string& l : lines) {
        if (l == "ReadOnlyFilter=0")
            l = "ReadOnlyFilter=1";
    }
    WriteOptionFileText(IniText(lines));
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    // The filter itself is taken from the file, so the 0 below it is not simply the result of a
    // key that was ignored.
    EXPECT_EQ(program.options.ReadOnlyFilter, 1);
    EXPECT_EQ(program.options.OverwriteReadOnly, 0);

    // The next pair has no option file and must start from 0 as well. Only when the switch is set
    // does the same load give 1, so the value is worked out anew on each call.
    windows.MakeDir("d:\\plain");
    program.pair.Dir1Path = "d:\\plain";
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.options.OverwriteReadOnly, 0);
    program.flags.OverwriteSwitch = 1;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.options.OverwriteReadOnly, 1);
}

// Loads two pairs in a row, the first with an option file and the second without. The second must
// not inherit anything from the first: 10 goes back to 3, CleanUp from 1 to 0, and the specific
// file list from one entry to none.
TEST_F(OptionFilesTest, SecondPairWithoutAnOptionFileGetsTheSessionValues) {
    WriteOptionFileText(IniText(kFileLines));
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.options.ExclDaysString, "10");

    windows.MakeDir("d:\\plain");
    program.pair.Dir1Path = "d:\\plain";
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    const OptionSet& o = program.options;
    EXPECT_EQ(o.OptionsFromOptionFile, 0);
    EXPECT_EQ(o.ExclDaysString, "3");
    EXPECT_EQ(o.CleanUp, 0);
    EXPECT_EQ(o.ExtString, "bak");
    // The lists have to be split again after the session texts are restored; otherwise the two
    // extensions of the first pair would still count.
    ASSERT_EQ(o.NumExtensions, 1);
    EXPECT_EQ(o.ExtensionList[0], "bak");
    EXPECT_EQ(o.NumSpecificFiles, 0);
    // The dialog values go back as well, so a dialog opened now would show what is in force for
    // this pair.
    EXPECT_EQ(o.IncludeDialogValues.ExclDaysString, "3");
}

// The current directory holds a marker of its own, which would skip the pair if the search looked
// there instead of in Dir1. The second half checks that the search leaves the program where it
// was.
TEST_F(OptionFilesTest, TheSearchLeavesTheCurrentDirectoryAsItWas) {
    windows.MakeDir("d:\\elsewhere");
    windows.WriteFile("d:\\elsewhere\\EXCLUDE.SYQ", "");
    ASSERT_EQ(ChDir("d:\\elsewhere"), 0);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    // A marker in the current directory belongs to no Dir1.
    EXPECT_EQ(program.run.AbortPair, 0);
    std::string current;
    ASSERT_EQ(GetDir(0, current), 0);
    EXPECT_EQ(current, "d:\\elsewhere");
}

// Dir1 does not exist, while the current directory holds a marker. A search that fails to reach
// Dir1 and carries on where it stands would find that marker and skip the pair.
TEST_F(OptionFilesTest, MissingDir1GivesTheSessionValues) {
    windows.WriteFile("d:\\work\\EXCLUDE.SYQ", "");
    ASSERT_EQ(ChDir("d:\\work"), 0);
    program.pair.Dir1Path = "d:\\nowhere";
    program.options.OptionsFromOptionFile = 1;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(program.options.OptionsFromOptionFile, 0);
    EXPECT_EQ(program.run.AbortPair, 0);
    EXPECT_EQ(program.options.ExtString, "bak");
}

// Both missing keys are of the quiet kind, and the read-only attribute makes their repair fail.
// The failure stays silent, the defaults still apply in memory, and the keys that are present,
// such as CleanUp=1, are read as usual.
TEST_F(OptionFilesTest, WriteProtectedFileRepairsAreNotReported) {
    const std::string text = IniText(Without(Without(kFileLines, "ArchiveFilter"), "ExclDays"));
    WriteOptionFileText(text);
    ASSERT_EQ(SetFAttr(kOptionPath, faReadOnly), 0);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(program.options.ArchiveFilter, 2);
    EXPECT_EQ(program.options.ExclDays, 0);
    EXPECT_EQ(program.options.CleanUp, 1);
    EXPECT_EQ(OptionFileText(), text);
}

// Contents that hold no usable key in the expected section. They are a std::string because one row
// contains null bytes.
struct BadOptionFile {
    const char* name;
    std::string contents;
};

class BadOptionFileTest : public OptionFilesTest,
                          public testing::WithParamInterface<BadOptionFile> {};

// Unusable contents are treated as a file in which every key is missing, so there is one message
// for each of the thirteen keys that are reported. The other eight take their defaults without a
// message.
TEST_P(BadOptionFileTest, ReadsAsMissingKeys) {
    WriteOptionFileText(GetParam().contents);
    // The nine modes and senses, the two specific-file senses and the two lists.
    for (int i = 0; i < 13; ++i)
        ui.ExpectMessage("Error", kErrorText, kExclamation, IDOK);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(ui.Remaining(), 0);
    // OtherSection holds SynqOnly=1, so a 2 also proves that keys outside the program's section
    // are not read.
    EXPECT_EQ(program.options.SynqOnly, 2);
    EXPECT_EQ(program.options.ArchiveFilter, 2);
    EXPECT_EQ(program.options.ExtString, "*");
    // The file counts as the source of the options because it exists, even when it is empty.
    EXPECT_EQ(program.options.OptionsFromOptionFile, 1);
}

// The Binary row needs its length: the text starts with a null byte, and without the 14 it would
// end there and repeat the Empty row. The count is 3 bytes, the 10 of the section name in its
// brackets, and 1 at the end.
INSTANTIATE_TEST_SUITE_P(
    Contents, BadOptionFileTest,
    testing::Values(BadOptionFile{"Empty", ""}, BadOptionFile{"Garbage", "=\n[[[\nnonsense"},
                    BadOptionFile{"Binary", std::string("\x00\xfe\x01[DIRSYNQR]\x00", 14)},
                    BadOptionFile{"OtherSection", "[Options]\r\nSynqOnly=1\r\n"}),
    [](const testing::TestParamInfo<BadOptionFile>& info) { return info.param.name; });

// Dir1 is a root here and already ends in a backslash, so the path shown must not contain a second
// one.
TEST_F(OptionFilesTest, DebugTextsNameThePathAndTheValues) {
    program.flags.DebugMode = 1;
    program.pair.Dir1Path = "d:\\";
    windows.WriteFile("d:\\OPTIONS.SYQ", IniText(kFileLines));
    ui.ExpectMessage("OPTIONS.SYQ Path", "d:\\OPTIONS.SYQ", kInformation, IDOK);
    // Numbers are padded to two places and strings are shown as they are, hence two spaces before
    // a single digit. IgnoreOptSyq is left out, since it is not a key of the file.
    ui.ExpectMessage("Options From OPTIONS.SYQ",
                     "SynqOnly =  0;  Add1To2 =  0;  AddBothWays =  0;  CleanUp =  1;  "
                     "ConfirmEveryFile =  0;  CreateBackup =  0;  CreateNewDir =  1;  "
                     "Incl =  1;  Excl =  0;  ArchiveFilter =  1;  ReadOnlyFilter =  0;  "
                     "HiddenFilter =  1;  SystemFilter =  1;  ExclDays =  1;  InclFile =  1;  "
                     "ExclFile =  0;  ExclDaysString = 10;  ExclDaysDriveString = [-d-];  "
                     "ExclDaysDriveInt =  3;  ExtString = doc,txt;  FileString = A.B",
                     kInformation, IDOK);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(ui.Remaining(), 0);

    // This directory exists but holds no option file, so a single message replaces the path and
    // the values.
    program.pair.Dir1Path = kDir1;
    ui.ExpectMessage("Debug Info", "No OPTIONS.SYQ File", kInformation, IDOK);
    LoadDirectoryOptions(program, program.pair.Dir1Path);
}

const std::string kWrittenNotice =
    "Current Options Have Been Set In File OPTIONS.SYQ In Directory d:\\work.    SynqR Will "
    "Now Use These Settings Whenever This Disk's Dir1 Is d:\\work.";

// With no file there yet, the call creates it and writes the keys in a fixed order, empty strings
// included. The values come from the current options, not from the session: ExtString is doc,
// although the session holds bak. SelectSeparate is changed too, but it is not one of the
// twenty-one keys and must not appear.
TEST_F(OptionFilesTest, WriteOptionFileWritesTheTwentyOneKeysAndShowsTheNotice) {
    program.options.CleanUp = 1;
    program.options.SynqOnly = 0;
    program.options.ExtString = "doc";
    program.options.SelectSeparate = 0;
    ui.ExpectMessage("Creating/Updating OPTIONS.SYQ", kWrittenNotice, kInformation, IDOK);
    EXPECT_TRUE(WriteOptionFile(program, program.pair.Dir1Path));
    EXPECT_EQ(OptionFileText(), IniText({"SynqOnly=0",
                                         "Add1To2=0",
                                         "AddBothWays=0",
                                         "CleanUp=1",
                                         "ConfirmEveryFile=1",
                                         "CreateBackup=1",
                                         "CreateNewDir=0",
                                         "Incl=0",
                                         "Excl=1",
                                         "ArchiveFilter=2",
                                         "ReadOnlyFilter=0",
                                         "HiddenFilter=0",
                                         "SystemFilter=0",
                                         "ExclDays=0",
                                         "ExclDaysDriveInt=0",
                                         "InclFile=0",
                                         "ExclFile=1",
                                         "ExclDaysString=",
                                         "ExclDaysDriveString=",
                                         "ExtString=doc",
                                         "FileString="}));
}

// CleanUp keeps its line and changes from 0 to 1, and the unknown Note stays. Missing keys follow
// at the end in the usual order, beginning with SynqOnly.
TEST_F(OptionFilesTest, WriteOptionFileReplacesKeysInPlaceAndKeepsOthers) {
    WriteOptionFileText("[DIRSYNQR]\r\nNote=mine\r\nCleanUp=0\r\n");
    program.options.CleanUp = 1;
    ui.ExpectMessage("Creating/Updating OPTIONS.SYQ", kWrittenNotice, kInformation, IDOK);
    WriteOptionFile(program, program.pair.Dir1Path);
    const std::string text = OptionFileText();
    // Searching backwards from position 0 can only match at the very start, so this compares the
    // beginning of the file and leaves the other keys open.
    EXPECT_EQ(text.rfind("[DIRSYNQR]\r\nNote=mine\r\nCleanUp=1\r\nSynqOnly=1\r\n", 0), 0u);
}

// A file that cannot be written is never said to have been set.
TEST_F(OptionFilesTest, WriteOptionFileReportsEveryFailedWriteAndNoNotice) {
    WriteOptionFileText(IniText(kFileLines));
    ASSERT_EQ(SetFAttr(kOptionPath, faReadOnly), 0);
    // Debug mode adds one message with the full path ahead of the writes.
    program.flags.DebugMode = 1;
    ui.ExpectMessage("APath", kOptionPath, kInformation, IDOK);
    // Each of the twenty-one keys is tried and reported separately; the first failure does not end
    // the writing. The notice is not queued, and the function must return false.
    for (int i = 0; i < 21; ++i) {
        ui.ExpectMessage("Error", "Error in writing to OPTIONS.SYQ - ReSelect Options",
                         kExclamation, IDOK);
    }
    EXPECT_FALSE(WriteOptionFile(program, program.pair.Dir1Path));
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(OptionFileText(), IniText(kFileLines));
}

// The text before the first path has 63 characters, the path 123 and the middle part 68. The cut
// at 250 thus falls just after the word Dir1, and the second path is lost entirely. Only the
// message is shortened: the file is still created under the full path.
TEST_F(OptionFilesTest, WriteOptionFileCutsTheNoticeAt250) {
    const std::string longDir = "d:\\" + std::string(120, 'a');
    windows.MakeDir(longDir);
    program.pair.Dir1Path = longDir;
    const std::string full = "Current Options Have Been Set In File OPTIONS.SYQ In Directory " +
                             longDir +
                             ".    SynqR Will Now Use These Settings Whenever This "
                             "Disk's Dir1 Is " +
                             longDir + ".";
    ui.ExpectMessage("Creating/Updating OPTIONS.SYQ", full.substr(0, 250), kInformation, IDOK);
    WriteOptionFile(program, program.pair.Dir1Path);
    EXPECT_TRUE(windows.Exists(longDir + "\\OPTIONS.SYQ"));
}

} // namespace
