/*
 * Checks which directory entries take part in a Synq, and when an old file is offered for deletion
 * instead. Most tests write a file of a chosen age and attributes into d:\work, set the options in
 * program.options and ask Included, which finds the entry and passes it to IncludeFile. Extension
 * and file lists take effect through ParseFilterLists, so it has to run after the texts are set
 * and before the question is asked. The flag program.filters.OnAgedDrive must match the options
 * and the directory; Included refreshes it on each call, while tests in other directories set it
 * themselves.
 */
#include "common/dos_names.h"
#include "engine/file_filters.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/user/message_box.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr const char* kDir = "d:\\work";

// Noon of the day that lies daysAgo days before today, local time.
std::time_t DaysAgo(int daysAgo) {
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    // The day may drop to zero or below, and mktime carries it into the month before. On 3 March
    // of a common year, 6 days ago gives day -3, which becomes 25 February.
    local.tm_mday -= daysAgo;
    // Noon is far enough from midnight that an hour of clock change cannot move the file to
    // another calendar day.
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether summer time holds on the target day, which may differ from
    // today.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class FiltersTest : public testing::Test {
protected:
    void SetUp() override {
        windows.MapDrive('d');
        windows.MakeDir(kDir);
    }

    std::string PathOf(const std::string& name) const { return std::string(kDir) + "\\" + name; }

    void MakeFile(const std::string& name, int daysAgo = 0, WORD attr = faArchive) {
        windows.WriteFile(PathOf(name), "x", DaysAgo(daysAgo));
        // Attributes are set after writing, since a read-only file could not be written to. A
        // failed ASSERT here leaves only MakeFile, not the test that called it.
        ASSERT_EQ(SetFAttr(PathOf(name), attr), DOS_OK);
    }

    // What IncludeFile says of the entry, found as LoadFileArrays finds it.
    bool Included(const std::string& name) {
        SearchRec rec;
        // The mask asks for read-only, hidden and system entries too, so that leaving them out is
        // the decision of IncludeFile and not of the search.
        FindFirst(PathOf(name), faReadOnly | faHidden | faSysFile | faArchive, rec);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns bool.
        EXPECT_EQ(DosError(), DOS_OK) << name;
        // Has to follow the test's option changes and precede IncludeFile. With "[-d-]" as the
        // drive text it yields 1 for this directory.
        program.filters.OnAgedDrive = IsOnAgedDrive(program.options, PathOf("*.*"));
        return IncludeFile(program, kDir, rec.Name, rec);
    }

    // Whether the layer keeps stored attribute bits on this file system.
    bool KeepsStoredBits() {
        // Sets the system bit on a probe file and reads it back below. If the bit is lost, the
        // rows for stored bits have nothing to test.
        MakeFile("PROBE.TMP", 0, faSysFile);
        WORD attr = 0;
        (void)GetFAttr(PathOf("PROBE.TMP"), attr);
        return (attr & faSysFile) != 0;
    }

    void AgeFilter(const char* days) {
        program.options.ExclDays = 1;
        // The count stays text, as the option holds it, so that tests can also pass "", "3x" or
        // "30 ".
        program.options.ExclDaysString = days;
    }

    // Members are destroyed in reverse order, so the temporary directory outlives both the program
    // and the scripted dialogs.
    TempWindows windows;
    ScriptedUi ui;
    Program program;
};

// ---- DayNumber

TEST(DayNumber, CountsFromTheFirstOfJanuary1900) {
    // The arguments are month, day, year. Day 0 is 1 January 1900, so 28 February is 31 + 28 - 1 =
    // 58.
    EXPECT_EQ(DayNumber(1, 1, 1900), 0);
    EXPECT_EQ(DayNumber(2, 28, 1900), 58);
    EXPECT_EQ(DayNumber(3, 1, 1900), 59); // 1900 has no 29 February
    EXPECT_EQ(DayNumber(1, 1, 1901), 365);
    // 1904 is a leap year: 29 February lies between the two dates, hence 2 and not 1.
    EXPECT_EQ(DayNumber(3, 1, 1904) - DayNumber(2, 28, 1904), 2);
}

// The count takes every fourth year from 1904 on as a leap year, so it holds until 2100.
TEST(DayNumber, DifferencesAreCalendarDays) {
    using namespace std::chrono;
    const sys_days base = year{1900} / January / 1;
    // Covers 1900, which is no leap year, 2000, which is one, and 2099, the last year before the
    // rule breaks down.
    for (int y : {1900, 1901, 1980, 1999, 2000, 2024, 2099}) {
        for (unsigned m = 1; m <= 12; ++m) {
            // Day 28 is the last one that every month has, so each combination is a valid date.
            for (unsigned d : {1u, 15u, 28u}) {
                const sys_days day = year{y} / month{m} / d;
                EXPECT_EQ(DayNumber(static_cast<int>(m), static_cast<int>(d), y),
                          (day - base).count())
                    << y << "-" << m << "-" << d;
            }
        }
    }
}

// ---- Age

struct AgeCase {
    const char* name;
    const char* days;
    int daysAgo;
    bool included;
};

class AgeFilterTest : public FiltersTest, public testing::WithParamInterface<AgeCase> {};

// A file is left out when its age in whole days is greater than the count. With "30", an age of 30
// is kept and 31 is not.
TEST_P(AgeFilterTest, Boundary) {
    AgeFilter(GetParam().days);
    MakeFile("FILE.TXT", GetParam().daysAgo);
    EXPECT_EQ(Included("FILE.TXT"), GetParam().included);
}

// The last two rows use a file of yesterday because an age of 1 is the smallest that a count of 0
// leaves out.
INSTANTIATE_TEST_SUITE_P(Days, AgeFilterTest,
                         testing::Values(AgeCase{"ZeroKeepsToday", "0", 0, true},
                                         AgeCase{"ZeroLeavesOutYesterday", "0", 1, false},
                                         AgeCase{"ThirtyKeepsThirtyDaysAgo", "30", 30, true},
                                         AgeCase{"ThirtyLeavesOutThirtyOne", "30", 31, false},
                                         AgeCase{"LeadingBlanksSkipped", "  30", 30, true},
                                         AgeCase{"EmptyCountsAsZero", "", 1, false},
                                         AgeCase{"InvalidCountsAsZero", "3x", 1, false}),
                         [](const testing::TestParamInfo<AgeCase>& info) {
                             return info.param.name;
                         });

TEST_F(FiltersTest, AgeFilterOffKeepsOldFiles) {
    program.options.ExclDays = 0;
    // A count of 0 would leave out a file 400 days old if the filter were on, so keeping it shows
    // that ExclDays alone switches the filter.
    program.options.ExclDaysString = "0";
    MakeFile("OLD.TXT", 400);
    EXPECT_TRUE(Included("OLD.TXT"));
}

// ---- Attributes

struct AttributeCase {
    const char* name;
    // A pointer to member selects which of the four filter options the row sets, so one test body
    // serves them all.
    std::int16_t OptionSet::*filter;
    BYTE bit;
    // 0 keeps files without the bit, 1 keeps files with it, 2 ignores the bit.
    std::int16_t value;
    bool fileHasBit;
    bool included;
};

class AttributeFilterTest : public FiltersTest,
                            public testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeFilterTest, ThreeStates) {
    const AttributeCase& c = GetParam();
    // Only the system and hidden rows depend on stored bits, and one probe with the system bit
    // answers for both. The read-only and archive rows run in any case.
    if ((c.bit == faSysFile || c.bit == faHidden) && !KeepsStoredBits()) {
        GTEST_SKIP() << "the file system keeps no stored attribute bits";
    }
    // Every filter but the one under test looks away.
    program.options.ArchiveFilter = 2;
    program.options.ReadOnlyFilter = 2;
    program.options.HiddenFilter = 2;
    program.options.SystemFilter = 2;
    // Must come after the four assignments above, since it overwrites one of them with the row's
    // value.
    program.options.*c.filter = c.value;
    MakeFile("FILE.TXT", 0, c.fileHasBit ? c.bit : 0);
    EXPECT_EQ(Included("FILE.TXT"), c.included);
}

// Yields six rows for each filter: the values 0, 1 and 2, each with and without the bit. The label
// is turned into text and joined to the next literal, giving names such as ReadOnly0KeepsWithout.
#define DSQ_ATTRIBUTE_ROWS(Label, field, bit)                                                      \
    AttributeCase{#Label "0KeepsWithout", &OptionSet::field, bit, 0, false, true},                 \
        AttributeCase{#Label "0LeavesOutWith", &OptionSet::field, bit, 0, true, false},            \
        AttributeCase{#Label "1KeepsWith", &OptionSet::field, bit, 1, true, true},                 \
        AttributeCase{#Label "1LeavesOutWithout", &OptionSet::field, bit, 1, false, false},        \
        AttributeCase{#Label "2KeepsWith", &OptionSet::field, bit, 2, true, true}, AttributeCase { \
#Label "2KeepsWithout", &OptionSet::field, bit, 2, false, true                             \
    }

INSTANTIATE_TEST_SUITE_P(Filters, AttributeFilterTest,
                         testing::Values(DSQ_ATTRIBUTE_ROWS(ReadOnly, ReadOnlyFilter, faReadOnly),
                                         DSQ_ATTRIBUTE_ROWS(Hidden, HiddenFilter, faHidden),
                                         DSQ_ATTRIBUTE_ROWS(System, SystemFilter, faSysFile),
                                         DSQ_ATTRIBUTE_ROWS(Archive, ArchiveFilter, faArchive)),
                         [](const testing::TestParamInfo<AttributeCase>& info) {
                             return info.param.name;
                         });

#undef DSQ_ATTRIBUTE_ROWS

// ---- Extensions and specific files

struct NameCase {
    const char* name;
    std::int16_t incl; // 1: Incl, 0: Excl
    const char* extensions;
    const char* fileName;
    bool included;
};

class ExtensionFilterTest : public FiltersTest, public testing::WithParamInterface<NameCase> {};

TEST_P(ExtensionFilterTest, ListedExtensions) {
    const NameCase& c = GetParam();
    program.options.Incl = c.incl;
    // Incl and Excl are set as opposites, so that exactly one of them is on in each row.
    program.options.Excl = c.incl == 1 ? 0 : 1;
    program.options.ExtString = c.extensions;
    // IncludeFile works with the parsed lists. Without this call the new ExtString would have no
    // effect.
    ParseFilterLists(program.options);
    MakeFile(c.fileName);
    EXPECT_EQ(Included(c.fileName), c.included);
}

// Extensions are compared without regard to case and by three characters: page.html counts as htm.
// A name without a dot is judged by its own first three letters, so MAKEFILE matches MAK. A star
// is taken literally and is no wildcard.
INSTANTIATE_TEST_SUITE_P(
    Lists, ExtensionFilterTest,
    testing::Values(NameCase{"InclKeepsUpperCase", 1, "TXT", "README.TXT", true},
                    NameCase{"InclKeepsLowerCase", 1, "TXT", "readme.txt", true},
                    NameCase{"InclLeavesOutOthers", 1, "TXT", "NOTES.DOC", false},
                    NameCase{"ExclLeavesOutUpperCase", 0, "TXT", "README.TXT", false},
                    NameCase{"ExclLeavesOutLowerCase", 0, "txt", "readme.TXT", false},
                    NameCase{"ExclKeepsOthers", 0, "TXT", "NOTES.DOC", true},
                    NameCase{"NoDotTakesFirstThree", 1, "MAK", "MAKEFILE", true},
                    NameCase{"ExtensionCutToThree", 1, "htm", "page.html", true},
                    NameCase{"SecondEntryMatches", 1, "doc,txt", "a.txt", true},
                    NameCase{"EmptyListUnderInclLeavesAllOut", 1, "", "a.txt", false},
                    NameCase{"EmptyListUnderExclKeepsAll", 0, "", "a.txt", true},
                    NameCase{"StarMatchesNoExtension", 1, "*", "a.txt", false}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(FiltersTest, InclFileOverridesEveryOtherFilter) {
    program.options.InclFile = 1;
    program.options.ExclFile = 0;
    program.options.FileString = "NOTES.TXT,config.sys";
    program.options.Incl = 1; // only DOC files
    program.options.Excl = 0;
    program.options.ExtString = "DOC";
    program.options.ReadOnlyFilter = 1; // only read-only files
    AgeFilter("10");
    ParseFilterLists(program.options);
    // Fails the extension, read-only and age filters at once, with SYS, no read-only bit and 100
    // days against 10. It is still included because it is listed.
    MakeFile("CONFIG.SYS", 100, faArchive);
    // Passes the read-only and age filters but is not in the list, and under InclFile the list
    // decides.
    MakeFile("OTHER.SYS", 0, faReadOnly);
    EXPECT_TRUE(Included("CONFIG.SYS"));
    EXPECT_FALSE(Included("OTHER.SYS"));
}

TEST_F(FiltersTest, ExclFileLeavesOutListedFilesOnly) {
    // Only the list is set. The default options already treat it as a list of files to leave out.
    program.options.FileString = "CONFIG.SYS";
    ParseFilterLists(program.options);
    MakeFile("config.sys");
    MakeFile("AUTOEXEC.BAT");
    EXPECT_FALSE(Included("config.sys"));
    EXPECT_TRUE(Included("AUTOEXEC.BAT"));
}

// ---- The option file

struct OptionFileCase {
    const char* name;
    // A plain function pointer is enough, because lambdas without captures convert to it.
    void (*configure)(OptionSet&);
};

class OptionFileExcluded : public FiltersTest,
                           public testing::WithParamInterface<OptionFileCase> {};

TEST_P(OptionFileExcluded, UnderEveryFilter) {
    GetParam().configure(program.options);
    ParseFilterLists(program.options);
    MakeFile("OPTIONS.SYQ", 100);
    // On a host file system that ignores case this names the file just made; elsewhere it is a
    // second file. Both spellings must be left out either way.
    MakeFile("options.syq", 100);
    // No question is expected: the option file is never offered for deletion.
    EXPECT_FALSE(Included("OPTIONS.SYQ"));
    EXPECT_FALSE(Included("options.syq"));
}

INSTANTIATE_TEST_SUITE_P(Filters, OptionFileExcluded,
                         testing::Values(OptionFileCase{"Defaults", [](OptionSet&) {}},
                                         OptionFileCase{"InclOfItsExtension",
                                                        [](OptionSet& o) {
                                                            o.Incl = 1;
                                                            o.Excl = 0;
                                                            o.ExtString = "SYQ";
                                                        }},
                                         OptionFileCase{"InclFileListingIt",
                                                        [](OptionSet& o) {
                                                            // A listed file normally overrides the other
                                                            // filters, yet the option file stays out even when
                                                            // it is listed by name.
                                                            o.InclFile = 1;
                                                            o.ExclFile = 0;
                                                            o.FileString = "OPTIONS.SYQ";
                                                        }},
                                         OptionFileCase{"AgedOnTheChosenDrive",
                                                        [](OptionSet& o) {
                                                            // At 100 days against 5, on the chosen drive d:,
                                                            // another file would bring up the deletion question.
                                                            // No message is scripted here, so the option file
                                                            // has to be ruled out before that point.
                                                            o.ExclDays = 1;
                                                            o.ExclDaysString = "5";
                                                            o.ExclDaysDriveString = "[-d-]";
                                                        }},
                                         OptionFileCase{"AttributesIgnored",
                                                        [](OptionSet& o) {
                                                            o.ArchiveFilter = 2;
                                                            o.ReadOnlyFilter = 2;
                                                            o.HiddenFilter = 2;
                                                            o.SystemFilter = 2;
                                                        }}),
                         [](const testing::TestParamInfo<OptionFileCase>& info) {
                             return info.param.name;
                         });

// ---- Aged-file deletion

std::string AgedQuestion(const std::string& path, const std::string& days,
                         const std::string& drive) {
    // Days and drive appear as the options hold them, so the drive reads "[-d-]" and not "d:".
    return path + " Is Older Than " + days + " Days And Will Be Deleted From Drive " + drive +
           ".  Press OK To Delete - Cancel To Prevent Deletion.";
}

TEST_F(FiltersTest, AgedFileOnTheChosenDriveIsDeletedAfterOk) {
    AgeFilter("5");
    program.options.ExclDaysDriveString = "[-d-]";
    // One day over the count of 5, and read-only, to show that the attribute does not stop a
    // deletion the user has agreed to.
    MakeFile("OLD.TXT", 6, faReadOnly);
    ui.ExpectMessage("Deleting Old File", AgedQuestion(PathOf("OLD.TXT"), "5", "[-d-]"),
                     MB_OKCANCEL | MB_ICONINFORMATION, IDOK);
    EXPECT_FALSE(Included("OLD.TXT"));
    EXPECT_FALSE(windows.Exists(PathOf("OLD.TXT")));
}

TEST_F(FiltersTest, AgedFileKeptOnCancel) {
    AgeFilter("5");
    program.options.ExclDaysDriveString = "[-d-]";
    MakeFile("OLD.TXT", 6);
    ui.ExpectMessage("Deleting Old File", AgedQuestion(PathOf("OLD.TXT"), "5", "[-d-]"),
                     MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL);
    // Cancel saves the file from deletion but does not bring it back into the Synq: it is still
    // too old for the filter.
    EXPECT_FALSE(Included("OLD.TXT"));
    EXPECT_TRUE(windows.Exists(PathOf("OLD.TXT")));
}

TEST_F(FiltersTest, AgedFileAtARootHasNoDoubleBackslash) {
    AgeFilter("5");
    program.options.ExclDaysDriveString = "[-d-]";
    // Lies in the root, outside the directory that Included searches, so the test does the search,
    // the drive flag and the call to IncludeFile itself.
    windows.WriteFile("d:\\OLD.TXT", "x", DaysAgo(9));
    ui.ExpectMessage("Deleting Old File", AgedQuestion("d:\\OLD.TXT", "5", "[-d-]"),
                     MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL);
    SearchRec rec;
    FindFirst("d:\\OLD.TXT", faArchive, rec);
    program.filters.OnAgedDrive = IsOnAgedDrive(program.options, "d:\\*.*");
    // The directory already ends in a backslash. The path in the question must read d:\OLD.TXT,
    // with no second one added.
    EXPECT_FALSE(IncludeFile(program, "d:\\", rec.Name, rec));
}

// A day count that is no clean number counts as 0 and leaves out every file not dated today,
// but the question would then call a file of yesterday older than the count it shows: no file
// is offered for deletion on such a count. Blanks after a number are no reason to refuse it.
struct CountCase {
    const char* name;
    const char* days;
    int daysAgo;
    bool included;
};

class AgedCountTest : public FiltersTest, public testing::WithParamInterface<CountCase> {};

TEST_P(AgedCountTest, NothingIsOfferedOnACountThatIsNoNumber) {
    AgeFilter(GetParam().days);
    // Names the very drive the file is on, so that only the unusable count can hold the question
    // back.
    program.options.ExclDaysDriveString = "[-d-]";
    MakeFile("RECENT.TXT", GetParam().daysAgo);
    EXPECT_EQ(Included("RECENT.TXT"), GetParam().included);
    EXPECT_TRUE(windows.Exists(PathOf("RECENT.TXT")));
}

// "30 " still counts as 30 and keeps a file 2 days old. "3x" and "" count as 0, so the same file
// is left out, but without a question and without being deleted.
INSTANTIATE_TEST_SUITE_P(Counts, AgedCountTest,
                         testing::Values(CountCase{"TrailingBlankKeepsTheNumber", "30 ", 2, true},
                                         CountCase{"LettersOfferNothing", "3x", 2, false},
                                         CountCase{"EmptyOffersNothing", "", 2, false}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return info.param.name;
                         });

// The drive text "none" and an empty text name no drive, even where drive n: is mapped.
struct DriveCase {
    const char* name;
    const char* driveText;
    char mapped;
};

class AgedElsewhere : public FiltersTest, public testing::WithParamInterface<DriveCase> {};

TEST_P(AgedElsewhere, OnlyLeftOut) {
    const DriveCase& c = GetParam();
    windows.MapDrive(c.mapped);
    const std::string dir = std::string(1, c.mapped) + ":\\old";
    // At 40 days against 30 the file is old enough to be offered, so the drive text alone decides
    // that it is left out but not deleted.
    windows.WriteFile(dir + "\\OLD.TXT", "x", DaysAgo(40));
    AgeFilter("30");
    program.options.ExclDaysDriveString = c.driveText;
    SearchRec rec;
    FindFirst(dir + "\\OLD.TXT", faArchive, rec);
    ASSERT_EQ(DosError(), DOS_OK);
    program.filters.OnAgedDrive = IsOnAgedDrive(program.options, dir + "\\*.*");
    EXPECT_EQ(program.filters.OnAgedDrive, 0);
    EXPECT_FALSE(IncludeFile(program, dir, rec.Name, rec));
    EXPECT_TRUE(windows.Exists(dir + "\\OLD.TXT"));
}

// In a drive entry such as "[-e-]" the letter is the third character. "none" and "x:n" also have
// an n in that place, so on drive n: they would pass a check of that character alone.
INSTANTIATE_TEST_SUITE_P(
    Drives, AgedElsewhere,
    testing::Values(DriveCase{"OtherDrive", "[-e-]", 'd'}, DriveCase{"NoneOnDriveN", "none", 'n'},
                    DriveCase{"EmptyText", "", 'd'}, DriveCase{"NotADriveEntry", "x:n", 'n'}),
    [](const testing::TestParamInfo<DriveCase>& info) { return info.param.name; });

TEST_F(FiltersTest, NoneNeverDeletesEvenWhenTheFlagIsSet) {
    windows.MapDrive('n');
    windows.WriteFile("n:\\OLD.TXT", "x", DaysAgo(40));
    AgeFilter("30");
    program.options.ExclDaysDriveString = "none";
    // Puts IncludeFile to the test without the help of IsOnAgedDrive: even with the flag at 1 it
    // must not offer a file for deletion when the text names no drive.
    program.filters.OnAgedDrive = 1; // as a comparison of the third character would set it
    SearchRec rec;
    FindFirst("n:\\OLD.TXT", faArchive, rec);
    EXPECT_FALSE(IncludeFile(program, "n:\\", rec.Name, rec));
    EXPECT_TRUE(windows.Exists("n:\\OLD.TXT"));
}

TEST(AgedDrive, IsTheDriveOfTheDriveEntry) {
    OptionSet options;
    options.ExclDaysDriveString = "[-d-]";
    EXPECT_EQ(IsOnAgedDrive(options, "d:\\work\\*.*"), 1);
    EXPECT_EQ(IsOnAgedDrive(options, "c:\\work\\*.*"), 0);
    EXPECT_EQ(AgedDriveLetter(options), 'd');
    options.ExclDaysDriveString = "none";
    // 0 stands for no drive, and it equals no drive letter.
    EXPECT_EQ(AgedDriveLetter(options), 0);
    EXPECT_EQ(IsOnAgedDrive(options, "n:\\*.*"), 0);
}

// ---- DeleteCleanUpFile

TEST_F(FiltersTest, DeleteCleanUpFileDeletesWhateverTheAttributes) {
    MakeFile("RO.TXT", 0, faReadOnly | faArchive);
    // Confirmation is switched on but no dialog is scripted: DeleteCleanUpFile does not ask, so a
    // caller has to get the user's consent first.
    program.options.ConfirmEveryFile = 1;
    DeleteCleanUpFile(program, PathOf("RO.TXT"));
    EXPECT_FALSE(windows.Exists(PathOf("RO.TXT")));
    // Busy must be back at 0 once the deletion is done.
    EXPECT_EQ(program.run.Busy, 0);
}

TEST_F(FiltersTest, DeleteCleanUpFileSaysWhenTheFileIsGone) {
    // A file that has vanished before its deletion is reported to the user and not passed over in
    // silence.
    ui.ExpectMessage("Error", "The File " + PathOf("GONE.TXT") + " Cannot Be Located",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    DeleteCleanUpFile(program, PathOf("GONE.TXT"));
}

TEST(DirPlusName, AddsABackslashOnlyBelowARoot) {
    // A root already ends in a backslash, so the name is joined directly; a:\work needs one in
    // between.
    EXPECT_EQ(DirPlusName("a:\\", "OPTIONS.SYQ"), "a:\\OPTIONS.SYQ");
    EXPECT_EQ(DirPlusName("a:\\work", "OPTIONS.SYQ"), "a:\\work\\OPTIONS.SYQ");
}

} // namespace
