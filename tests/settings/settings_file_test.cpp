/*
 * Exercises LoadSettings and SaveSettings on real DIRSYNQR.INI text inside a temporary Windows
 * directory. A test writes the file, queues the messages it expects, loads into one Program, and
 * then compares the working options, the messages shown and often the whole file. Loading can also
 * write: it creates the file on a first start, rebuilds an old layout and repairs single keys, so
 * the text left on disk is as much a result as the options. Messages have to be queued before the
 * call, because the load itself shows them. Two parameterized suites cover the loss of a single
 * key and files that hold no usable keys.
 */
#include "platform/dos/attributes.h"
#include "platform/dos/directory.h"
#include "platform/profile/profile.h"
#include "platform/user/message_box.h"
#include "settings/settings_file.h"
#include "shell/program.h"
#include "tests/settings/ini_lines.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace ini_lines;

// Failures to read, write or find the Windows directory carry the exclamation icon. Notices that a
// settings file is being replaced carry the information icon, although their caption is "Error"
// too.
constexpr UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kInformation = MB_OK | MB_ICONINFORMATION;
const std::string kReadError = "Error in DIRSYNQR.INI - ReSelect Options";
const std::string kUpgradeText =
    "Replacing DIRSYNQR.INI with upgraded DIRSYNQR.INI - please reset your Options";

// The 29 keys with the built-in defaults, as a first start writes them.
const std::vector<std::string> kDefaultLines = {
    "SynqOnly=1",
    "Add1To2=0",
    "AddBothWays=0",
    "CleanUp=0",
    "ConfirmEveryFile=1",
    "CreateBackup=1",
    "CreateNewDir=0",
    "SelectSeparate=1",
    "UseDir1=0",
    "UseDir1And=0",
    "UseSubOnly=0",
    "UseBatchFile=0",
    "IgnoreOptSyq=0",
    "UseBorDlg=0",
    "UseLongFileNames=0",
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
    "ExtString=",
    "FileString=",
};

// Members are built in this order and destroyed in reverse, so the temporary directory and the
// scripted message boxes exist before Program and outlast it. googletest makes a new fixture for
// each test, so options and files never carry over from one test to the next.
class SettingsFileTest : public testing::Test {
protected:
    std::string SettingsPath() const { return windows.WindowsDir() + "/DIRSYNQR.INI"; }
    void WriteSettings(const std::string& text) { windows.WriteFile(SettingsPath(), text); }
    // Returns the raw text, so a comparison also catches a changed key order, a lost section or a
    // different line ending.
    std::string Settings() const { return windows.ReadFile(SettingsPath()); }

    TempWindows windows;
    ScriptedUi ui;
    Program program;
};

// With no file at all, the same keys are missing as in an empty file, but here the defaults are
// written without a message. An empty file that exists gets five read errors and the upgrade
// notice instead.
TEST_F(SettingsFileTest, FirstStartWritesTheTwentyNineKeysSilently) {
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(Settings(), IniText(kDefaultLines));
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(program.options.SynqOnly, 1);
    // Excl is checked in SessionOptions to show that a first start fills the session copy as well
    // as the working options.
    EXPECT_EQ(program.options.SessionOptions.Excl, 1);
}

// The upgrade does not merge: Path1, LastBatch and the [Batch1] section are gone afterwards, and
// only the 29 keys remain.
TEST_F(SettingsFileTest, OldLayoutIsEmptiedUpgradedAndRewritten) {
    // The section holds the first six keys but not CreateNewDir, which is where the load turns to
    // the upgrade. SynqOnly=0, Add1To2=1, ConfirmEveryFile=0 and CreateBackup=0 differ from the
    // defaults and must survive; AddBothWays and CleanUp equal them already.
    WriteSettings("[DIRSYNQR]\r\nSynqOnly=0\r\nAdd1To2=1\r\nAddBothWays=0\r\nCleanUp=0\r\n"
                  "ConfirmEveryFile=0\r\nCreateBackup=0\r\nPath1=c:\\old\r\nLastBatch=2\r\n"
                  "[Batch1]\r\nDirPair1=a:\\x c:\\x\r\n");
    ui.ExpectMessage("Error", kUpgradeText, kInformation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ui.Shown().size(), 1u);
    // The keys read before the upgrade keep the file's values; the rest the working ones.
    EXPECT_EQ(Settings(),
              IniText(With(With(With(With(kDefaultLines, "SynqOnly", "0"), "Add1To2", "1"),
                                "ConfirmEveryFile", "0"),
                           "CreateBackup", "0")));
    EXPECT_EQ(program.options.CreateNewDir, 0);
    EXPECT_EQ(program.options.SessionOptions.Add1To2, 1);
}

// Unlike the upgrade of an old layout, this path overwrites the keys in place. CleanUp=1 goes back
// to 0 even though the file was complete, while [Batch1] and its pair stay.
TEST_F(SettingsFileTest, OldSettingsFileIsDeletedAndTheKeysOverwritten) {
    windows.WriteFile(windows.WindowsDir() + "/DIRSYN82.INI", "[DIRSYN82]\r\nx=1\r\n");
    WriteSettings(IniText(With(kDefaultLines, "CleanUp", "1")) + "[Batch1]\r\nDirPair1=a b\r\n");
    ui.ExpectMessage("Error",
                     "Replacing DIRSYN82.INI with new DIRSYNQR.INI - please reset your Options",
                     kInformation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_FALSE(windows.Exists(windows.WindowsDir() + "/DIRSYN82.INI"));
    EXPECT_EQ(program.options.CleanUp, 0);
    EXPECT_EQ(Settings(), IniText(kDefaultLines) + "[Batch1]\r\nDirPair1=a b\r\n");
}

TEST_F(SettingsFileTest, OldSettingsFileInTheCurrentDirectoryIsLeftAlone) {
    windows.MapDrive('d');
    windows.WriteFile("d:\\DIRSYN82.INI", "keep");
    ASSERT_EQ(ChDir("d:\\"), 0);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_TRUE(windows.Exists("d:\\DIRSYN82.INI"));
    EXPECT_TRUE(ui.Shown().empty());
}

// One row per read of step 5: the key removed from a complete file, and what follows.
struct SentinelCase {
    // CreateNewDir has no row in the table, because a file without it goes through the upgrade and
    // does not get a repair of one key.
    const char* key;
    bool message;        // "Error in DIRSYNQR.INI - ReSelect Options"
    // Flags are compared as text, so one field serves numbers and strings. "2" is what a yes/no
    // flag holds when its key was missing and it was not repaired.
    std::string working; // the working value afterwards
    std::string written; // the line the file holds afterwards; "" = still missing
};

// Inherits the whole settings fixture, so each row runs with its own directory, message script and
// Program.
class SentinelTest : public SettingsFileTest, public testing::WithParamInterface<SentinelCase> {};

// Maps a key name to the option field that LoadSettings fills from it. A new row in the table
// needs its key here too, or the lookup fails.
std::string WorkingValue(const Program& program, const std::string& key) {
    const OptionSet& o = program.options;
    if (key == "Path1")
        return o.Path1;
    if (key == "Path2")
        return o.Path2;
    if (key == "ExclDaysString")
        return o.ExclDaysString;
    if (key == "ExclDaysDriveString")
        return o.ExclDaysDriveString;
    if (key == "ExtString")
        return o.ExtString;
    if (key == "FileString")
        return o.FileString;
    // The table is built from the current field values on each call, so it has to be made after
    // the load.
    const std::pair<const char*, std::int16_t> flags[] = {
        {"SynqOnly", o.SynqOnly},
        {"Add1To2", o.Add1To2},
        {"AddBothWays", o.AddBothWays},
        {"CleanUp", o.CleanUp},
        {"ConfirmEveryFile", o.ConfirmEveryFile},
        {"CreateBackup", o.CreateBackup},
        {"SelectSeparate", o.SelectSeparate},
        {"UseDir1", o.UseDir1},
        {"UseDir1And", o.UseDir1And},
        {"UseSubOnly", o.UseSubOnly},
        {"UseBatchFile", o.UseBatchFile},
        {"IgnoreOptSyq", o.IgnoreOptSyq},
        {"UseBorDlg", o.UseBorDlg},
        {"UseLongFileNames", o.UseLongFileNames},
        {"Incl", o.Incl},
        {"Excl", o.Excl},
        {"ArchiveFilter", o.ArchiveFilter},
        {"ReadOnlyFilter", o.ReadOnlyFilter},
        {"HiddenFilter", o.HiddenFilter},
        {"SystemFilter", o.SystemFilter},
        {"ExclDays", o.ExclDays},
        {"ExclDaysDriveInt", o.ExclDaysDriveInt},
        {"InclFile", o.InclFile},
        {"ExclFile", o.ExclFile},
    };
    // key is a std::string, so this compares the text of the names and not their addresses.
    for (const auto& [name, value] : flags) {
        if (key == name)
            return std::to_string(value);
    }
    // The failure is recorded explicitly because the empty result alone would look correct for
    // rows that expect "", such as Path1 or ExtString.
    ADD_FAILURE() << "no field " << key;
    return {};
}

// A complete file whose values differ from every repair value, so a repair shows.
std::vector<std::string> NonDefaultLines() {
    std::vector<std::string> lines = kDefaultLines;
    lines = With(lines, "Incl", "1");
    lines = With(lines, "Excl", "0");
    lines = With(lines, "ArchiveFilter", "1");
    lines = With(lines, "HiddenFilter", "1");
    lines = With(lines, "SystemFilter", "1");
    lines = With(lines, "ExclDays", "1");
    lines = With(lines, "ExclDaysDriveInt", "4");
    lines = With(lines, "InclFile", "1");
    lines = With(lines, "ExclFile", "0");
    lines = With(lines, "ExclDaysString", "12");
    lines = With(lines, "ExclDaysDriveString", "[-d-]");
    lines = With(lines, "ExtString", "txt");
    lines = With(lines, "FileString", "A.B");
    lines = With(lines, "UseSubOnly", "0");
    // Path1 and Path2 are not among the 29 defaults, so they are inserted by position. Index 12 is
    // just after UseBatchFile and before IgnoreOptSyq; Path2 then takes index 13, directly behind
    // Path1.
    lines.insert(lines.begin() + 12, "Path1=c:\\one");
    lines.insert(lines.begin() + 13, "Path2=d:\\two");
    return lines;
}

// Removes one key, loads, and checks three results together: the message, the working value and
// the file. For Excl the complete file says 0; once the line is removed the working value is 1 and
// Excl=1 is written back.
TEST_P(SentinelTest, MissingKey) {
    const SentinelCase& c = GetParam();
    const std::vector<std::string> lines = Without(NonDefaultLines(), c.key);
    WriteSettings(IniText(lines));
    if (c.message)
        ui.ExpectMessage("Error", kReadError, kExclamation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(ui.Shown().size(), c.message ? 1u : 0u);
    EXPECT_EQ(WorkingValue(program, c.key), c.working);
    // A repaired key is expected at the end, not at its old place, because a key that is not in
    // the section is added after those already there. The other lines must keep their order and
    // values.
    std::vector<std::string> expected = lines;
    if (!c.written.empty())
        expected.push_back(c.written);
    EXPECT_EQ(Settings(), IniText(expected));
}

// The rows fall into three groups. Eight flags report an error, keep 2 and stay missing in the
// file; Path1 and Path2 become empty silently and are not written; the rest are repaired silently,
// in memory and on disk. The key doubles as the test name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Reads, SentinelTest,
    testing::Values(
        SentinelCase{"SynqOnly", true, "2", ""}, SentinelCase{"Add1To2", true, "2", ""},
        SentinelCase{"AddBothWays", true, "2", ""},
        SentinelCase{"CleanUp", false, "0", "CleanUp=0"},
        SentinelCase{"ConfirmEveryFile", true, "2", ""},
        SentinelCase{"CreateBackup", true, "2", ""}, SentinelCase{"SelectSeparate", true, "2", ""},
        SentinelCase{"UseDir1", true, "2", ""}, SentinelCase{"UseDir1And", true, "2", ""},
        SentinelCase{"UseSubOnly", false, "0", "UseSubOnly=0"},
        SentinelCase{"UseBatchFile", true, "2", ""}, SentinelCase{"Path1", false, "", ""},
        SentinelCase{"Path2", false, "", ""},
        SentinelCase{"IgnoreOptSyq", false, "0", "IgnoreOptSyq=0"},
        SentinelCase{"UseBorDlg", false, "0", "UseBorDlg=0"},
        SentinelCase{"UseLongFileNames", false, "0", "UseLongFileNames=0"},
        SentinelCase{"Incl", false, "0", "Incl=0"}, SentinelCase{"Excl", false, "1", "Excl=1"},
        SentinelCase{"ArchiveFilter", false, "2", "ArchiveFilter=2"},
        SentinelCase{"ReadOnlyFilter", false, "0", "ReadOnlyFilter=0"},
        SentinelCase{"HiddenFilter", false, "0", "HiddenFilter=0"},
        SentinelCase{"SystemFilter", false, "0", "SystemFilter=0"},
        SentinelCase{"ExclDays", false, "0", "ExclDays=0"},
        SentinelCase{"ExclDaysDriveInt", false, "0", "ExclDaysDriveInt=0"},
        SentinelCase{"InclFile", false, "0", "InclFile=0"},
        SentinelCase{"ExclFile", false, "1", "ExclFile=1"},
        SentinelCase{"ExclDaysString", false, "", "ExclDaysString="},
        SentinelCase{"ExclDaysDriveString", false, "", "ExclDaysDriveString="},
        SentinelCase{"ExtString", false, "", "ExtString="},
        SentinelCase{"FileString", false, "", "FileString="}),
    [](const testing::TestParamInfo<SentinelCase>& info) { return info.param.key; });

// The value that marks a missing key cannot be told from the same value in the file: "*" for a
// string and 2 for a flag. ExtString is therefore repaired to empty without a message, while
// Add1To2 is reported and its 2 is left in the file.
TEST_F(SettingsFileTest, AStoredSentinelCountsAsMissing) {
    WriteSettings(IniText(With(With(kDefaultLines, "ExtString", "*"), "Add1To2", "2")));
    ui.ExpectMessage("Error", kReadError, kExclamation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.options.ExtString, "");
    EXPECT_EQ(program.options.NumExtensions, 0);
    EXPECT_EQ(program.options.Add1To2, 2);
    EXPECT_EQ(Settings(), IniText(With(kDefaultLines, "Add1To2", "2")));
}

// Both the working value and the copy for the dialog must be cut to four characters, otherwise the
// dialog would show a different day count from the one in use.
TEST_F(SettingsFileTest, AFiveDigitDayCountReadsAsFour) {
    WriteSettings(IniText(With(kDefaultLines, "ExclDaysString", "12345")));
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.options.ExclDaysString, "1234");
    EXPECT_EQ(program.options.IncludeDialogValues.ExclDaysString, "1234");
}

// Loads the same file twice, with only BwccPresent changed in between. The second load can turn
// UseBorDlg on only because the first one left UseBorDlg=1 on disk.
TEST_F(SettingsFileTest, WhatTheMachineLacksIsOffForTheSessionOnly) {
    WriteSettings(IniText(With(With(kDefaultLines, "UseBorDlg", "1"), "UseLongFileNames", "1")));
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.options.UseBorDlg, 0);
    EXPECT_EQ(program.options.UseLongFileNames, 0);
    // The dialog copy must show the switched-off value too, not the 1 that the file holds.
    EXPECT_EQ(program.options.OptionsDialogValues.UseBorDlg, 0);
    EXPECT_NE(Settings().find("UseBorDlg=1\r\n"), std::string::npos);
    program.flags.BwccPresent = 1;
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.options.UseBorDlg, 1);
}

// Reuses one Program for both loads. The first file, with ReadOnlyFilter=2, sets
// OverwriteReadOnly; the second, with 0, does not reset it, so the value outlives the setting that
// raised it.
TEST_F(SettingsFileTest, ReadOnlyFilterRaisesOverwriteReadOnly) {
    WriteSettings(IniText(With(kDefaultLines, "ReadOnlyFilter", "2")));
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.options.OverwriteReadOnly, 1);
    WriteSettings(IniText(kDefaultLines));
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.options.OverwriteReadOnly, 1); // never cleared here
}

// One load has to fill the working options, SessionOptions, OptionsDialogValues and the extension
// list. "bak,tmp" is split at the comma, which gives NumExtensions 2.
TEST_F(SettingsFileTest, CopiesGoToSessionDialogsAndLists) {
    WriteSettings(IniText(With(
        With(With(kDefaultLines, "IgnoreOptSyq", "1"), "ExtString", "bak,tmp"), "CleanUp", "1")));
    // SaveAsDefaults is not one of the 29 keys. Setting it beforehand shows that copying values
    // into the dialog block leaves this field alone.
    program.options.OptionsDialogValues.SaveAsDefaults = 1;
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.options.SessionOptions.CleanUp, 1);
    EXPECT_EQ(program.options.SessionOptions.ExtString, "bak,tmp");
    EXPECT_EQ(program.options.OptionsDialogValues.CleanUp, 1);
    EXPECT_EQ(program.options.OptionsDialogValues.IgnoreOptSyq, 1);
    EXPECT_EQ(program.options.OptionsDialogValues.SaveAsDefaults, 1);
    EXPECT_EQ(program.options.NumExtensions, 2);
}

TEST_F(SettingsFileTest, PathsGoToTheDirectories) {
    std::vector<std::string> lines = kDefaultLines;
    // The paths stand last here, while the sentinel rows have them in the middle: keys are found
    // by name, not by position.
    lines.push_back("Path1=c:\\work");
    lines.push_back("Path2=d:\\copy");
    WriteSettings(IniText(lines));
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.pair.Dir1Path, "c:\\work");
    EXPECT_EQ(program.pair.Dir2Path, "d:\\copy");
}

// Covers given, overlong and missing values at once. ".-" is cut to one character and "morning" to
// five, "morni"; sTime and s2359 are not given and fall back to ":" and "PM".
TEST_F(SettingsFileTest, InternationalSettingsFromWinIni) {
    // The section is appended to the text already in WIN.INI, so whatever the fixture put there is
    // kept.
    windows.WriteFile(windows.WinIniPath(),
                      windows.ReadFile(windows.WinIniPath()) +
                          "[intl]\r\niDate=1\r\niTime=1\r\nsDate=.-\r\ns1159=morning\r\n");
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(program.intl.iDate, 1);
    EXPECT_EQ(program.intl.iTime, 1);
    EXPECT_EQ(program.intl.sDate, ".");
    EXPECT_EQ(program.intl.sTime, ":");
    EXPECT_EQ(program.intl.s1159, "morni");
    EXPECT_EQ(program.intl.s2359, "PM");
}

// Taking away drive z leaves the program without a Windows directory. The load then stops early:
// CleanUp keeps the 1 set here, and SessionOptions.CleanUp stays 0 because the copying step is not
// reached.
TEST_F(SettingsFileTest, NoWindowsDirectoryReadsNothing) {
    windows.UnmapDrive('z');
    program.options.CleanUp = 1;
    ui.ExpectMessage("Error", "Could Not Find Windows Directory", kExclamation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(program.options.CleanUp, 1);
    EXPECT_EQ(program.options.SessionOptions.CleanUp, 0);
    EXPECT_FALSE(windows.Exists(SettingsPath()));
}

// There is no settings file, so the summary shows the built-in defaults. It lists 22 of the 29
// keys; SelectSeparate, UseDir1, UseDir1And, UseSubOnly, UseBatchFile, UseBorDlg and
// UseLongFileNames are not in it. The text is matched exactly, double spaces included.
TEST_F(SettingsFileTest, DebugSummaryAfterTheRead) {
    program.flags.DebugMode = 1;
    ui.ExpectMessage("Options From DIRSYNQR.INI",
                     "SynqOnly =  1;  Add1To2 =  0;  AddBothWays =  0;  CleanUp =  0;  "
                     "ConfirmEveryFile =  1;  CreateBackup =  1;  CreateNewDir =  0;  "
                     "IgnoreOptSyq =  0;  Incl =  0;  Excl =  1;  ArchiveFilter =  2;  "
                     "ReadOnlyFilter =  0;  HiddenFilter =  0;  SystemFilter =  0;  "
                     "ExclDays =  0;  InclFile =  0;  ExclFile =  1;  ExclDaysString = ;  "
                     "ExclDaysDriveString = ;  ExclDaysDriveInt =  0;  ExtString = ;  "
                     "FileString = ",
                     kInformation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
}

// A failed write does not end the save: each key is still tried and reported on its own, and the
// options in memory keep their values.
TEST_F(SettingsFileTest, SaveSettingsReportsEveryFailedWrite) {
    WriteSettings(IniText(kDefaultLines));
    // 0x01 is the DOS read-only attribute. It is set after the file is written, since the fixture
    // has to fill the file first.
    ASSERT_EQ(SetFAttr(GetWindowsDirectory() + "\\DIRSYNQR.INI", 0x01), 0);
    program.options.CleanUp = 1;
    // One message for each of the 29 keys that SaveSettings writes.
    for (int i = 0; i < 29; ++i) {
        ui.ExpectMessage("Error", "Error in writing to DIRSYNQR.INI - ReSelect Options",
                         kExclamation, IDOK);
    }
    SaveSettings(program.options);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(program.options.CleanUp, 1);
}

// A settings file that is not one reads as a file without keys: the messages of the first
// rows, then the upgrade, which leaves a sound file.
struct BadFileCase {
    // Used as the test name, so it may hold only letters and digits.
    const char* name;
    std::string contents;
};

class BadSettingsFile : public SettingsFileTest, public testing::WithParamInterface<BadFileCase> {};

// The five errors come from SynqOnly, Add1To2, AddBothWays, ConfirmEveryFile and CreateBackup.
// CleanUp is read among them but is repaired silently. The missing CreateNewDir then starts the
// upgrade, which writes the five unresolved values as 2, not as their defaults.
TEST_P(BadSettingsFile, ReadsAsMissingKeysAndIsRebuilt) {
    WriteSettings(GetParam().contents);
    for (int i = 0; i < 5; ++i)
        ui.ExpectMessage("Error", kReadError, kExclamation, IDOK);
    ui.ExpectMessage("Error", kUpgradeText, kInformation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(program.options.SynqOnly, 2);
    EXPECT_EQ(Settings(),
              IniText(With(With(With(With(With(kDefaultLines, "SynqOnly", "2"), "Add1To2", "2"),
                                     "AddBothWays", "2"),
                                "ConfirmEveryFile", "2"),
                           "CreateBackup", "2")));
}

// The binary text is given with its length, 16 bytes, because it starts with a zero byte and would
// otherwise be an empty string. MissingSection does hold CreateNewDir, but under [Other], where it
// must not count.
INSTANTIATE_TEST_SUITE_P(
    Contents, BadSettingsFile,
    testing::Values(BadFileCase{"Empty", ""},
                    BadFileCase{"Garbage", "this is not\nan INI file ]]]==[\n"},
                    BadFileCase{"Binary", std::string("\x00\x01\xff[DIRSYNQR]\x00=\x02", 16)},
                    BadFileCase{"MissingSection", "[Other]\r\nSynqOnly=1\r\nCreateNewDir=1\r\n"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

} // namespace
