// The profile functions over the Windows directory and the drive map: where a file name
// leads, how values are cut and numbers read, and GetWindowsDirectory.
#include "platform/host/profile_test_hooks.h"
#include "platform/profile/profile.h"
#include "tests/support/temp_windows.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks the profile functions against files in a temporary Windows directory, by the values read
// back and often by the exact bytes on disk. A bare file name leads to that directory, and a path
// with a drive letter goes through the drive map; with no mapping, reads give the default and
// writes fail. Two tables built on the fixture cover cutting strings to a buffer and reading
// numbers. The last tests go the other way and turn the host's Windows directory into a DOS path
// through the mapped drives.
class ProfileTest : public ::testing::Test {
protected:
    std::string WinFile(const std::string& name) const { return temp_.WindowsDir() + "/" + name; }

    TempWindows temp_;
};

TEST_F(ProfileTest, BareNameCreatesTheFileInTheWindowsDirectory) {
    ASSERT_TRUE(WritePrivateProfileString("DIRSYNQR", "SynqOnly", "1", "DIRSYNQR.INI"));
    // A new file gets CRLF line ends and keeps the case of section and key as written.
    EXPECT_EQ(temp_.ReadFile(WinFile("DIRSYNQR.INI")), "[DIRSYNQR]\r\nSynqOnly=1\r\n");
    // Section, key and file name all differ in case from what was written. The default 2 differs
    // from the stored 1, so a failed lookup cannot pass.
    EXPECT_EQ(GetPrivateProfileInt("dirsynqr", "SYNQONLY", 2, "dirsynqr.ini"), 1u);
}

TEST_F(ProfileTest, BareNameFindsTheFileIgnoringCase) {
    temp_.WriteFile(WinFile("dirsynqr.ini"), "[DIRSYNQR]\nPath1=c:\\work\n");
    EXPECT_EQ(GetPrivateProfileString("DIRSYNQR", "Path1", "*", 80, "DIRSYNQR.INI"), "c:\\work");

    ASSERT_TRUE(WritePrivateProfileString("DIRSYNQR", "Path2", "d:\\", "DIRSYNQR.INI"));
    EXPECT_FALSE(fs::exists(WinFile("DIRSYNQR.INI")));
    // The old lines keep their bare LF and only the added line ends in CRLF, so a write must not
    // normalize what is already there.
    EXPECT_EQ(temp_.ReadFile(WinFile("dirsynqr.ini")),
              "[DIRSYNQR]\nPath1=c:\\work\nPath2=d:\\\r\n");
}

TEST_F(ProfileTest, DosPathGoesThroughTheDriveMap) {
    temp_.MapDrive('d');
    temp_.WriteFile("d:\\Work\\options.syq", "[DIRSYNQR]\r\nCleanUp=1\r\n");

    EXPECT_EQ(GetPrivateProfileInt("DIRSYNQR", "CleanUp", 2, "D:\\WORK\\OPTIONS.SYQ"), 1u);
    ASSERT_TRUE(WritePrivateProfileString("DIRSYNQR", "CleanUp", "0", "d:\\work\\OPTIONS.SYQ"));
    EXPECT_EQ(temp_.ReadFile("d:\\Work\\options.syq"), "[DIRSYNQR]\r\nCleanUp=0\r\n");
    // Passes when the capital spelling is absent or has contents; an empty file by that name would
    // mean the write had opened a second file beside the real one.
    EXPECT_FALSE(temp_.Exists("d:\\Work\\OPTIONS.SYQ") &&
                 temp_.ReadFile("d:\\Work\\OPTIONS.SYQ").empty());
}

TEST_F(ProfileTest, UnmappedDriveReadsDefaultAndFailsToWrite) {
    EXPECT_EQ(GetPrivateProfileString("A", "k", "dflt", 80, "q:\\x.ini"), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, "q:\\x.ini"), 7u);
    EXPECT_EQ(WritePrivateProfileString("A", "k", "v", "q:\\x.ini"), FALSE);
}

TEST_F(ProfileTest, MissingFileReadsDefault) {
    char buffer[16];
    // The count leaves out the terminator: 4 for "dflt".
    EXPECT_EQ(GetPrivateProfileString("A", "k", "dflt", buffer, sizeof buffer, "NONE.INI"), 4);
    EXPECT_STREQ(buffer, "dflt");
    // Reading must not create the file.
    EXPECT_FALSE(fs::exists(WinFile("NONE.INI")));
}

struct CutCase {
    const char* name;
    const char* key; // "value" holds "abcdef"; "missing" is not there
    // Includes the terminator: the six letters of "abcdef" need 7, and 6 leaves room for five.
    int size;
    int expectedCount;
    const char* expected;
};

class ProfileCutTest : public ProfileTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ProfileCutTest, CutsToSizeLessOne) {
    const CutCase& c = GetParam();
    temp_.WriteFile(WinFile("CUT.INI"), "[A]\r\nvalue=abcdef\r\n");

    char buffer[16];
    // The filler makes any byte written past the given size visible in the loop below.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileString("A", c.key, "default", buffer, c.size, "CUT.INI"),
              c.expectedCount);
    // With size 0 not even a terminator is written, so the buffer holds no string to compare.
    if (c.size > 0) {
        EXPECT_STREQ(buffer, c.expected);
    }
    // Nothing beyond the given size is touched.
    for (int i = std::max(c.size, 0); i < static_cast<int>(sizeof buffer); ++i) {
        EXPECT_EQ(buffer[i], '#') << "byte " << i;
    }
    // The overload that returns a string takes the same size and must cut at the same place.
    EXPECT_EQ(GetPrivateProfileString("A", c.key, "default", c.size, "CUT.INI"), c.expected);
}

const CutCase kCutCases[] = {
    {"Roomy", "value", 16, 6, "abcdef"},
    {"ExactFit", "value", 7, 6, "abcdef"},
    {"OneShort", "value", 6, 5, "abcde"},
    {"OnlyTerminator", "value", 1, 0, ""},
    {"NoRoom", "value", 0, 0, ""},
    {"DefaultCutToo", "missing", 4, 3, "def"},
    {"DefaultWhole", "missing", 8, 7, "default"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, ProfileCutTest, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntCase {
    const char* name;
    const char* line; // the line under [A], or nullptr for none
    int expected;
};

class ProfileIntTest : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, ReadsLeadingNumber) {
    const IntCase& c = GetParam();
    // A null line leaves the section without the key, which is how the Missing row gets its
    // default.
    temp_.WriteFile(WinFile("INT.INI"), std::string("[A]\r\n") + (c.line ? c.line : "") + "\r\n");
    // The function returns an unsigned value; the cast brings -12 and INT_MIN back to their signed
    // form.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("A", "k", 99, "INT.INI")), c.expected);
}

// The default 99 is used only when the key is missing or its value empty. Text without a leading
// number gives 0 instead, as "abc", "-" and "- 3" do, and numbers out of range stop at INT_MAX or
// INT_MIN.
const IntCase kIntCases[] = {
    {"Plain", "k=42", 42},
    {"NegativeWithTrailingText", "k= -12abc", -12},
    {"PlusSign", "k=+7", 7},
    {"NoDigits", "k=abc", 0},
    {"SignWithoutDigits", "k=-", 0},
    {"BlankAfterSign", "k=- 3", 0},
    {"Quoted", "k=\"5\"", 5},
    {"Missing", nullptr, 99},
    {"EmptyValueIsMissing", "k=", 99},
    {"TooBig", "k=99999999999", INT_MAX},
    {"TooSmall", "k=-99999999999", INT_MIN},
};

INSTANTIATE_TEST_SUITE_P(Values, ProfileIntTest, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, WinIniFunctionsKeepTheDriveMap) {
    temp_.MapDrive('d');
    ASSERT_TRUE(WriteProfileString("intl", "sDate", "."));
    ASSERT_TRUE(WriteProfileString("intl", "iDate", "1"));

    // Size 2 is just enough for the one character and its terminator.
    EXPECT_EQ(GetProfileString("INTL", "sdate", "/", 2), ".");
    char buffer[8];
    EXPECT_EQ(GetProfileString("intl", "s1159", "AM", buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "AM");
    EXPECT_EQ(GetProfileInt("intl", "iDate", 0), 1u);
    // The mapping is itself an entry under [Drives], read here through the same functions, so the
    // two writes to [intl] must leave that section as it was.
    EXPECT_EQ(GetProfileString("Drives", "d", "", 300), temp_.Root() + "/drive_d");
}

TEST_F(ProfileTest, FailedWriteReportsFalseAndKeepsTheFile) {
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "1", "KEEP.INI"));
    FailNextProfileRename();
    // The write must report the failed rename and leave the old file readable, with 1 and not 2
    // under the key.
    EXPECT_EQ(WritePrivateProfileString("A", "k", "2", "KEEP.INI"), FALSE);
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", 8, "KEEP.INI"), "1");
}

// Takes the path by value because it is changed in place: "/tmp/x" with "z:" gives "z:\tmp\x".
std::string DosFormOf(std::string hostPath, const std::string& drive) {
    for (char& c : hostPath) {
        if (c == '/')
            c = '\\';
    }
    return drive + hostPath;
}

TEST_F(ProfileTest, WindowsDirectoryThroughZ) {
    std::string expected = DosFormOf(temp_.WindowsDir(), "z:");
    EXPECT_EQ(GetWindowsDirectory(), expected);

    char buffer[kMaxPath + 1];
    // On success the result is the length without the terminator; with too small a buffer it is
    // the length with it. A result not below the given size therefore means that nothing was
    // stored.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), expected.size());
    EXPECT_EQ(buffer, expected);
    // Too small a buffer: nothing written, the size needed returned.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectory(buffer, 3), expected.size() + 1);
    EXPECT_EQ(buffer[0], '#');
}

TEST_F(ProfileTest, WindowsDirectoryThroughTheLongestRoot) {
    // Drive z reaches this directory too, but w is mapped to the directory itself and so leaves
    // the shortest path. Being the root of its drive, it keeps the trailing backslash.
    temp_.MapDriveTo('w', temp_.WindowsDir());
    EXPECT_EQ(GetWindowsDirectory(), "w:\\");
}

TEST_F(ProfileTest, WindowsDirectoryUnmappedIsZero) {
    temp_.UnmapDrive('z');
    char buffer[16] = "unchanged";
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 0u);
    // Here the buffer is emptied, unlike in the case of too small a buffer, where it stays
    // untouched.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetWindowsDirectory(), "");
    // The Windows directory itself still holds the profiles.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", "DIRSYNQR.INI"));
}

} // namespace
