// The simulated Windows 95 volume: Windows' alias rule, the lowest free number, and both
// views of one folder (aliases for the 16-bit search, short paths that reach long names).
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "tests/support/temp_windows.h"
#include "tests/support/win95_volume.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the alias table. The list in taken holds the aliases the folder already has, and name
// becomes the suffix of the test's name, so it must be unique and made of letters and digits.
struct AliasCase {
    const char* name;
    const char* longName;
    std::vector<std::string> taken;
    const char* alias;
};
// GoogleTest finds this by its name and the namespace of its argument, and then reports a failing
// row by name instead of dumping the bytes of the struct.
void PrintTo(const AliasCase& row, std::ostream* out) {
    *out << row.name;
}

class AliasRule : public testing::TestWithParam<AliasCase> {};

TEST_P(AliasRule, MakesTheBasisAndTheLowestFreeNumber) {
    EXPECT_EQ(MakeAlias(GetParam().longName, GetParam().taken), GetParam().alias);
}

// The part before the period has eight characters for basis and number together. One digit leaves
// six for the basis (PROJEC~1), two digits leave five (PROJE~10). In archive.tar.gz the inner
// period is dropped, giving ARCHIVETAR and then ARCHIV~1. Forbidden characters become underscores,
// so a+b=c;d turns into A_B_C_D and is cut to A_B_C_. A name that would fit but loses a character,
// such as ab c.txt, still gets a number.
INSTANTIATE_TEST_SUITE_P(
    Win95Volume, AliasRule,
    testing::Values(
        AliasCase{"SpacesDropped", "Project Plan.txt", {}, "PROJEC~1.TXT"},
        AliasCase{"NextFreeNumber", "Project Plan.txt", {"PROJEC~1.TXT"}, "PROJEC~2.TXT"},
        AliasCase{"GapIsFilled", "Project Plan.txt", {"PROJEC~2.TXT"}, "PROJEC~1.TXT"},
        AliasCase{
            "OtherExtensionIsNoConflict", "Project Plan.txt", {"PROJEC~1.DOC"}, "PROJEC~1.TXT"},
        AliasCase{"LastPeriodStartsTheExtension", "archive.tar.gz", {}, "ARCHIV~1.GZ"},
        AliasCase{"ShortButLossy", "ab c.txt", {}, "ABC~1.TXT"},
        AliasCase{"NoExtension", "Makefile Notes", {}, "MAKEFI~1"},
        AliasCase{"LeadingPeriod", ".profile", {}, "PROFIL~1"},
        AliasCase{"ForbiddenCharacters", "a+b=c;d.txt", {}, "A_B_C_~1.TXT"},
        AliasCase{"TwoDigits",
                  "Project Plan.txt",
                  {"PROJEC~1.TXT", "PROJEC~2.TXT", "PROJEC~3.TXT", "PROJEC~4.TXT", "PROJEC~5.TXT",
                   "PROJEC~6.TXT", "PROJEC~7.TXT", "PROJEC~8.TXT", "PROJEC~9.TXT"},
                  "PROJE~10.TXT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Win95Volume, ValidShortNamesGetNoAlias) {
    // Lower case does not make a name long, and a tilde is an ordinary character here, so A~1.B
    // needs no alias of its own.
    for (const char* name : {"REPORT.DOC", "readme.txt", "NOTES", "A~1.B", "setup.ex_"}) {
        EXPECT_TRUE(IsShortName(name)) << name;
    }
    // Each name breaks the short form in another way: a space, two periods, nine characters before
    // the period, four after it, a period with nothing behind it, and one with nothing in front.
    for (const char* name :
         {"Project Plan.txt", "archive.tar.gz", "LONGNAME9.TXT", "a.html", "name.", ".profile"}) {
        EXPECT_FALSE(IsShortName(name)) << name;
    }
}

class Win95VolumeTest : public testing::Test {
protected:
    void SetUp() override { volume = &session.Mount(windows, 'd'); }

    // Lists what a 16-bit program would see. Directories are masked out of the attributes, so
    // subfolders and dot entries stay out of the list.
    std::vector<std::string> DosNames(const std::string& pattern) {
        std::vector<std::string> names;
        SearchRec rec;
        // DosError reports on the latest search call, so it is tested right after FindFirst and
        // after each FindNext, before rec.Name is used.
        for (FindFirst(pattern, faAnyFile & ~faDirectory, rec); DosError() == 0; FindNext(rec)) {
            names.push_back(rec.Name);
        }
        return names;
    }

    TempWindows windows;
    Windows95Session session;
    Win95Volume* volume = nullptr;
};

TEST_F(Win95VolumeTest, TheSixteenBitSearchShowsAliasesAndShortPathsOpenLongNames) {
    windows.WriteFile("d:\\docs\\Project Alpha.txt", "alpha");
    windows.WriteFile("d:\\docs\\Project Plan.txt", "the plan");
    windows.WriteFile("d:\\docs\\README.TXT", "read me");

    EXPECT_EQ(DosNames("d:\\docs\\*.*"),
              (std::vector<std::string>{"PROJEC~1.TXT", "PROJEC~2.TXT", "README.TXT"}));
    DosHandle handle = kNoHandle;
    // Project Alpha.txt holds number 1, so number 2 must lead to Project Plan.txt. The contents
    // checked below tell which of the two files was really opened.
    ASSERT_EQ(DosOpen("d:\\docs\\projec~2.txt", OpenAccess::Read, handle), 0);
    char buffer[16] = {};
    std::size_t done = 0;
    (void)DosRead(handle, buffer, sizeof buffer, done);
    (void)DosClose(handle);
    // The text is built from the count that was read, 8 of the 16 bytes asked for. Reading past
    // the end of the file shortens the count and is not an error.
    EXPECT_EQ(std::string(buffer, done), "the plan");
}

TEST_F(Win95VolumeTest, ANewNameTakesTheLowestFreeNumberAndKeepsIt) {
    DosHandle handle = kNoHandle;
    // Numbers follow the order of creation, not of the names: Project Six.txt sorts before Project
    // Two.txt but is created last and gets 3.
    for (const char* name : {"Project One.txt", "Project Two.txt", "Project Six.txt"}) {
        ASSERT_EQ(DosCreate(std::string("d:\\") + name, handle), 0);
        (void)DosClose(handle);
    }
    EXPECT_EQ(volume->AliasOf("\\Project Six.txt"), "PROJEC~3.TXT");
    // Erasing by alias removes Project One.txt and frees its number. The next file takes 1 instead
    // of 4, while the two remaining files keep 2 and 3; a number must not move while its file
    // exists.
    ASSERT_EQ(DosErase("d:\\projec~1.txt"), 0);
    ASSERT_EQ(DosCreate("d:\\Project Ten.txt", handle), 0);
    (void)DosClose(handle);

    EXPECT_EQ(volume->AliasOf("\\Project Ten.txt"), "PROJEC~1.TXT");
    EXPECT_EQ(volume->AliasOf("\\Project Two.txt"), "PROJEC~2.TXT");
    EXPECT_EQ(volume->AliasOf("\\Project Six.txt"), "PROJEC~3.TXT");
}

TEST_F(Win95VolumeTest, AnAliasGivenElsewhereIsKeptUnlessTaken) {
    windows.WriteFile("d:\\Project Alpha.txt", "");
    windows.WriteFile("d:\\Project Plan.txt", "");
    // Refused because PROJEC~1.TXT belongs to Project Alpha.txt; two files in one folder cannot
    // share an alias.
    EXPECT_FALSE(volume->SetAlias("\\Project Plan.txt", "PROJEC~1.TXT"));
    EXPECT_TRUE(volume->SetAlias("\\Project Plan.txt", "PROJEC~7.TXT"));
    // The new alias works as a path at once, in any case, and is kept although lower numbers are
    // free.
    EXPECT_EQ(volume->AliasOf("\\projec~7.txt"), "PROJEC~7.TXT");
}

} // namespace
