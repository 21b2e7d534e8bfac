/*
 * Checks how typed DOS paths become full ones, and how full paths and host paths turn into each
 * other. FullDosPath works on the text together with the current drive and directories, and gives
 * no value for a path it refuses. HostPathOf then follows the names on disk without regard to
 * case, and DosPathOfHost goes the other way through the drive roots.
 */
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/types.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct FullCase {
    const char* name;
    const char* input;
    const char* expected; // nullptr: refused
};

// Rows print as their names, so a failure says which case.
void PrintTo(const FullCase& row, std::ostream* os) {
    *os << row.name;
}

class FullDosPathTest : public ::testing::TestWithParam<FullCase> {
protected:
    // The order of the two ChDir calls counts: d: remembers d:\data, while c:, changed last, stays
    // current with c:\work. The relative rows of the table are resolved against both.
    void SetUp() override {
        win.MapDrive('c');
        win.MapDrive('d');
        win.MakeDir("c:\\work\\sub");
        win.MakeDir("d:\\data");
        ASSERT_EQ(ChDir("d:\\data"), 0);
        ASSERT_EQ(ChDir("c:\\work"), 0);
    }
    TempWindows win;
};

TEST_P(FullDosPathTest, Normalises) {
    auto full = FullDosPath(GetParam().input);
    if (GetParam().expected) {
        ASSERT_TRUE(full.has_value());
        EXPECT_EQ(*full, GetParam().expected);
    } else {
        // The value is streamed when the check fails, which is just when there is one to print.
        EXPECT_FALSE(full.has_value()) << *full;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullDosPathTest,
    ::testing::Values(FullCase{"Absolute", "C:\\Work\\File.TXT", "c:\\Work\\File.TXT"},
                      FullCase{"ForwardSlashes", "c:/work/a.txt", "c:\\work\\a.txt"},
                      FullCase{"Root", "c:\\", "c:\\"},
                      FullCase{"TrailingBackslash", "c:\\work\\", "c:\\work"},
                      FullCase{"DotAndDotDot", "c:\\work\\.\\sub\\..\\a.txt", "c:\\work\\a.txt"},
                      FullCase{"DotDotAtRoot", "c:\\..\\a.txt", "c:\\a.txt"},
                      FullCase{"RelativeToCurrentDir", "sub\\a.txt", "c:\\work\\sub\\a.txt"},
                      FullCase{"RootOfCurrentDrive", "\\a.txt", "c:\\a.txt"},
                      FullCase{"RelativeOnOtherDrive", "d:x.txt", "d:\\data\\x.txt"},
                      FullCase{"DriveOnly", "d:", "d:\\data"}, FullCase{"Empty", "", nullptr},
                      FullCase{"SecondColon", "c:\\a:b", nullptr},
                      FullCase{"NetworkName", "\\\\server\\share", nullptr},
                      FullCase{"ControlCharacter", "c:\\a\tb", nullptr},
                      FullCase{"NoDriveLetter", "1:\\a", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathLimitTest, TooLongIsRefusedNeverCut) {
    TempWindows win;
    win.MapDrive('c');
    std::string longest = "c:\\" + std::string(kMaxPath - 3, 'a');
    // Splits the long name in two, the first part being 197 characters long, so that the limit on
    // a single name does not decide a test of the limit on the whole path.
    longest.replace(200, 1, "\\");
    ASSERT_EQ(longest.size(), static_cast<std::size_t>(kMaxPath));
    EXPECT_EQ(FullDosPath(longest), longest);
    EXPECT_FALSE(FullDosPath(longest + "b").has_value());
    EXPECT_FALSE(FullDosPath("c:\\" + std::string(kMaxName + 1, 'n')).has_value());
    EXPECT_TRUE(FullDosPath("c:\\" + std::string(kMaxName, 'n')).has_value());

    DosHandle handle;
    // The callers must pass the refusal on as an error. A path cut to fit would name some other
    // file or folder.
    EXPECT_EQ(DosCreate(longest + "b", handle), DOS_PATH_NOT_FOUND);
    SearchRec rec;
    FindFirst(longest + "b", 0x27, rec);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(MkDir(longest + "b"), DOS_PATH_NOT_FOUND);
}

class HostPathTest : public ::testing::Test {
protected:
    void SetUp() override { root = win.MapDrive('c'); }
    TempWindows win;
    std::string root;
};

TEST_F(HostPathTest, ResolvesIgnoringCaseAndKeepsMissingPartsAsGiven) {
    win.MakeDir(root + "/Projects/Alpha");
    // The existing parts take their spelling from the disk, Projects and Alpha, while New.txt does
    // not exist and stays as typed.
    EXPECT_EQ(HostPathOf("c:\\projects\\ALPHA\\New.txt"), root + "/Projects/Alpha/New.txt");
    EXPECT_EQ(HostPathOf("c:\\"), root);
    EXPECT_EQ(HostPathOf("C:\\Missing\\Deeper"), root + "/Missing/Deeper");
}

TEST_F(HostPathTest, ExactMatchBeatsALaterCaseVariantButNotAShadowedOne) {
    win.WriteFile(root + "/Work/a.txt", "visible");
    win.WriteFile(root + "/work/a.txt", "shadowed");
    EXPECT_EQ(HostPathOf("c:\\Work\\a.txt"), root + "/Work/a.txt");
    // The typed name fits the host folder work exactly, yet Work is reached: of two names
    // differing in case just one is visible, and the path has to agree with that.
    EXPECT_EQ(HostPathOf("c:\\work\\a.txt"), root + "/Work/a.txt");
    EXPECT_EQ(HostPathOf("c:\\WORK"), root + "/Work");
}

TEST_F(HostPathTest, FileInTheMiddleIsNoPath) {
    win.WriteFile("c:\\file.txt", "x");
    // A missing folder still gives a host path, but a file cannot have anything beneath it, so
    // there is no value.
    EXPECT_FALSE(HostPathOf("c:\\file.txt\\x").has_value());
    EXPECT_FALSE(HostPathOf("q:\\x").has_value());
}

TEST_F(HostPathTest, HostPathsBecomeDosPathsThroughTheLongestRoot) {
    win.MakeDir(root + "/inner/deep");
    // The root of e: now lies inside that of c:, so both fit a path below inner. The longer one
    // wins: e:\deep\x.txt, not c:\inner\deep\x.txt.
    win.MapDriveTo('e', root + "/inner");
    EXPECT_EQ(DosPathOfHost(root + "/inner/deep/x.txt"), "e:\\deep\\x.txt");
    // Doubled slashes and single dots drop out before the path is turned into a DOS one.
    EXPECT_EQ(DosPathOfHost(root + "/other//./y.txt"), "c:\\other\\y.txt");
    EXPECT_EQ(DosPathOfHost(root), "c:\\");
    // z: stands for the host's root folder, so it takes what no longer root covers.
    EXPECT_EQ(DosPathOfHost("/usr/bin"), "z:\\usr\\bin");
    // In a DOS path the backslash would split this one host name into two, so it has no DOS form.
    EXPECT_EQ(DosPathOfHost(root + "/bad\\name"), std::nullopt);
    EXPECT_EQ(DosPathFromUserText(root + "/inner"), "e:\\");
    EXPECT_EQ(DosPathFromUserText("c:\\typed"), "c:\\typed");

    win.UnmapDrive('z');
    EXPECT_EQ(DosPathOfHost("/usr/bin"), std::nullopt);
    // Text that cannot be turned into a DOS path comes back as it was typed.
    EXPECT_EQ(DosPathFromUserText("/usr/bin"), "/usr/bin");
}

} // namespace
