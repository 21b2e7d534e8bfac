// The INI format on host paths: what a line means, where a write lands, and that a failed
// write leaves the old file as it was.
#include "platform/host/ini_file.h"
#include "platform/host/profile_test_hooks.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    std::string Path() const { return temp_.Root() + "/test.ini"; }
    void Write(std::string_view text) { temp_.WriteFile(Path(), text); }
    std::string Read() const { return temp_.ReadFile(Path()); }
    // Every name in the folder of the test file, so a test can see a left-over temporary.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_.Root())) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives names in no fixed order; sorting lets two listings be compared
        // with ==.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempWindows temp_;
};

struct ReadCase {
    const char* name;
    // A std::string rather than a char pointer, so that a row can hold NUL bytes by giving its
    // length.
    std::string file;
    const char* section;
    const char* key;
    // nullopt means the key was not found, which differs from "", the result for a key with
    // nothing after its equals sign.
    std::optional<std::string> expected;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from IniFileTest.
class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, FindsTheValue) {
    const ReadCase& c = GetParam();
    Write(c.file);
    EXPECT_EQ(ReadIniValue(Path(), c.section, c.key), c.expected);
}

// Each row is one rule of reading. A search does not stop at the first section of a matching name:
// with [A] x=1, [B], [a] k=2, asking for A and k gives "2". A header lacking its closing bracket
// does not end the section before it, so k=1 after "[B" still belongs to A.
const ReadCase kReadCases[] = {
    {"Plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
    {"SectionAndKeyIgnoreCase", "[Dirsynqr]\r\nSynqOnly=1\r\n", "DIRSYNQR", "synqonly", "1"},
    {"BlanksAroundNamesIgnored", "  [ A ]  \r\n  key   =v\r\n", " a", "KEY ", "v"},
    {"ValueTrimmedBothEnds", "[A]\nk=  \t two words \t \n", "A", "k", "two words"},
    {"DoubleQuotesStripped", "[A]\nk=\" padded \"\n", "A", "k", " padded "},
    {"SingleQuotesStripped", "[A]\nk='x'\n", "A", "k", "x"},
    {"OnlyOnePairStripped", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
    {"UnmatchedQuoteKept", "[A]\nk=\"x\n", "A", "k", "\"x"},
    {"EmptyValue", "[A]\nk=\n", "A", "k", ""},
    {"EqualsInValueKept", "[A]\nk=a=b\n", "A", "k", "a=b"},
    {"LastLineWithoutEnding", "[A]\nk=v", "A", "k", "v"},
    {"FirstOfTwoKeysWins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
    {"SectionRepeatedLater", "[A]\nx=1\n[B]\n[a]\nk=2\n", "A", "k", "2"},
    {"KeyOfAnotherSection", "[A]\nx=1\n[B]\nk=2\n", "A", "k", std::nullopt},
    {"KeyBeforeAnySection", "k=1\n[A]\n", "A", "k", std::nullopt},
    {"MissingSection", "[A]\nk=1\n", "B", "k", std::nullopt},
    {"CommentIsNoKey", "[A]\n;k=1\n", "A", "k", std::nullopt},
    {"LineWithoutEquals", "[A]\nk\n", "A", "k", std::nullopt},
    {"HeaderWithoutBracketIgnored", "[A]\n[B\nk=1\n", "A", "k", "1"},
    {"LineWithNulIsBinary", std::string("[A]\nk=a\0b\nj=2\n", 15), "A", "j", "2"},
    {"EmptyFile", "", "A", "k", std::nullopt},
    {"ByteOrderMarkBeforeFirstHeader", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "1"},
};

// The row's name becomes the end of the test's name, as in Lines/IniReadTest.FindsTheValue/Plain,
// so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, IniReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, MissingFileReadsAsMissingKey) {
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), std::nullopt);
}

TEST_F(IniFileTest, NulBytesAndBinaryDoNotCrash) {
    std::string binary;
    // As 37 is odd, the 4096 bytes run through all 256 values 16 times. Neighbours always differ
    // by 37 modulo 256, so "[A" cannot turn up by chance and give the section asked for.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>(i * 37 % 256);
    Write(binary);
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), std::nullopt);

    // The length 19 carries the text past its NUL. The whole line is then dropped, rather than the
    // value being cut to "before".
    Write(std::string("[A]\nk=before\0after\n", 19));
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), std::nullopt);
}

TEST_F(IniFileTest, VeryLongLineReadToItsEnd) {
    // At 2 MiB the value would overrun a fixed line buffer; reading the key after it shows that
    // the rest of the long line is not taken for new lines.
    std::string value(2 * 1024 * 1024, 'x');
    Write("[A]\r\nk=" + value + "\r\nnext=1\r\n");
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), value);
    EXPECT_EQ(ReadIniValue(Path(), "A", "next"), "1");
}

TEST_F(IniFileTest, FolderInPlaceOfTheFileIsUnreadable) {
    // A folder stands at the file's own path, so the write has to fail and leave it there.
    fs::create_directory(Path());
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), std::nullopt);
    EXPECT_FALSE(WriteIniValue(Path(), "A", "k", "v"));
    EXPECT_TRUE(fs::is_directory(Path()));
}

TEST_F(IniFileTest, ReadsSeeEditsAtOnce) {
    Write("[A]\nk=1\n");
    ASSERT_EQ(ReadIniValue(Path(), "A", "k"), "1");
    Write("[A]\nk=22\n"); // same mtime second, different size
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), "22");
    // Here even the size matches the last text, so a cache that compared only size and whole
    // seconds of mtime could still answer "22".
    Write("[A]\nk=33\n"); // same size too
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), "33");
}

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // empty: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, LandsInItsPlace) {
    const WriteCase& c = GetParam();
    // nullopt leaves the file missing, while "" creates an empty one; both must end in a
    // successful write.
    if (c.before)
        Write(*c.before);
    ASSERT_TRUE(WriteIniValue(Path(), c.section, c.key, c.value));
    EXPECT_EQ(Read(), c.after);
    // Reads back with the names just as they were passed, so the row with " A " and " k " also
    // shows that both directions trim alike.
    EXPECT_EQ(ReadIniValue(Path(), c.section, c.key), c.value);
}

// A written line ends in CRLF even in an LF file, and the other lines keep their bytes. A replaced
// key keeps the file's spelling: writing K over k=old gives k=new. A new key follows the last key
// of the first section of that name, ahead of blank lines and comments. A new section is set off
// by one blank line unless one is there or the file is empty: "[A]\nx=1" gains a CRLF to end its
// line, another for the blank line, then [B] and k=v.
const WriteCase kWriteCases[] = {
    {"CreatesTheFile", std::nullopt, "DIRSYNQR", "SynqOnly", "1", "[DIRSYNQR]\r\nSynqOnly=1\r\n"},
    {"ExistingKeyKeptInPlace", "[A]\r\nx=1\r\nk=old\r\ny=2\r\n", "a", "K", "new",
     "[A]\r\nx=1\r\nk=new\r\ny=2\r\n"},
    {"ExistingKeyInLfFile", "; note\n[A]\nk=old\ny=2\n", "A", "k", "new",
     "; note\n[A]\nk=new\r\ny=2\n"},
    {"NewKeyAfterLastKeyOfItsSection", "[A]\r\nx=1\r\n; about B\r\n\r\n[B]\r\ny=2\r\n", "A", "k",
     "v", "[A]\r\nx=1\r\nk=v\r\n; about B\r\n\r\n[B]\r\ny=2\r\n"},
    {"NewKeyInLastSection", "[A]\nx=1\n[B]\ny=2\n\n\n", "B", "k", "v",
     "[A]\nx=1\n[B]\ny=2\nk=v\r\n\n\n"},
    {"NewKeyInEmptySection", "[A]\r\n[B]\r\ny=2\r\n", "A", "k", "v",
     "[A]\r\nk=v\r\n[B]\r\ny=2\r\n"},
    {"NewKeyInFirstOfRepeatedSections", "[A]\nx=1\n[B]\n[A]\ny=2\n", "A", "k", "v",
     "[A]\nx=1\nk=v\r\n[B]\n[A]\ny=2\n"},
    {"NewKeyAfterLastLineWithoutEnding", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\r\nk=v\r\n"},
    {"NewSectionAtTheEnd", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
    {"NewSectionAfterBlankLine", "[A]\nx=1\n\n", "B", "k", "v", "[A]\nx=1\n\n[B]\r\nk=v\r\n"},
    {"NewSectionAfterLineWithoutEnding", "[A]\nx=1", "B", "k", "v",
     "[A]\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
    {"NewSectionInEmptyFile", "", "B", "k", "v", "[B]\r\nk=v\r\n"},
    {"NewKeyAfterByteOrderMark", "\xEF\xBB\xBF[A]\r\n", "A", "k", "v",
     "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
    {"NamesTrimmedWhenWritten", std::nullopt, " A ", " k ", "v", "[A]\r\nk=v\r\n"},
    {"EmptyValue", "[A]\r\nk=1\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
    {"BinaryLinesKeptByteForByte", std::string("[A]\n\x01\xff\0\n", 8), "A", "k", "v",
     std::string("[A]\nk=v\r\n\x01\xff\0\n", 13)},
};

INSTANTIATE_TEST_SUITE_P(Files, IniWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each text would read back as something else: a line break in a value starts a new line, "]" ends
// a header early, "=" ends a key early, and a key starting with ";" or "[" turns into a comment or
// header. Blank names are refused as well.
TEST_F(IniFileTest, TextsThatWouldChangeTheFileAreRefused) {
    const std::string before = "[A]\r\nk=1\r\n";
    Write(before);
    struct Bad {
        const char* section;
        const char* key;
        std::string value;
    };
    const Bad bad[] = {
        {"A", "k", "1\r\n[Drives]\r\nc=/"},
        {"A", "k", "1\nx=2"},
        {"A", "k", std::string("a\0b", 3)},
        {"A]", "k", "v"},
        {"A", "k=x", "v"},
        {"A", ";k", "v"},
        {"A", "[k", "v"},
        {"", "k", "v"},
        {"A", " ", "v"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(WriteIniValue(Path(), b.section, b.key, b.value))
            << b.section << " / " << b.key << " / " << b.value;
    }
    // One check after the loop is enough, since no later call is expected to write and so restore
    // the text.
    EXPECT_EQ(Read(), before);
}

TEST_F(IniFileTest, FailedRenameLeavesTheOldFileWhole) {
    const std::string before = "[A]\r\nk=1\r\n; keep me\r\n[B]\r\ny=2\r\n";
    Write(before);
    // Taken before the failure, so that a temporary file left in the folder would show up as an
    // extra name.
    auto namesBefore = FolderNames();

    // Must come right before the write it is meant for, as it acts on the next rename.
    FailNextProfileRename();
    EXPECT_FALSE(WriteIniValue(Path(), "A", "k", "2"));
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(FolderNames(), namesBefore);

    // The hook fails one rename only.
    EXPECT_TRUE(WriteIniValue(Path(), "A", "k", "2"));
    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), "2");
}

TEST_F(IniFileTest, FailedRenameOfNewFileLeavesNothing) {
    FailNextProfileRename();
    EXPECT_FALSE(WriteIniValue(Path(), "A", "k", "v"));
    EXPECT_FALSE(fs::exists(Path()));
    // The "windows" entry belongs to the fixture's root; neither test.ini nor a temporary may
    // stand beside it.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"windows"});
}

TEST_F(IniFileTest, ReadOnlyFileIsNotWritten) {
    const std::string before = "[A]\r\nk=1\r\n";
    Write(before);
    // Only the file loses its write bits. A rename needs write permission on the folder, not on
    // the file it replaces, so the refusal has to come from the mode of the file itself.
    fs::permissions(Path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(WriteIniValue(Path(), "A", "k", "2"));
    EXPECT_EQ(Read(), before);
}

TEST_F(IniFileTest, WriteKeepsModeAndSymbolicLink) {
    std::string real = temp_.Root() + "/real.ini";
    temp_.WriteFile(real, "[A]\r\nk=1\r\n");
    // Owner read and write only, so a replacement file created with wider default permissions
    // would be noticed below.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, Path());

    ASSERT_TRUE(WriteIniValue(Path(), "A", "k", "2"));
    // is_symlink looks at the link itself. Renaming a new file onto Path() would have replaced the
    // link and left real.ini at k=1, which the next check reads directly.
    EXPECT_TRUE(fs::is_symlink(Path()));
    EXPECT_EQ(temp_.ReadFile(real), "[A]\r\nk=2\r\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A link whose file is away (on a volume not mounted now) is not a missing profile: writing
// must not put a new file in the link's place.
TEST_F(IniFileTest, DanglingLinkIsNotReplaced) {
    // The folder "unmounted" is never created, so the link's target cannot be opened.
    const std::string away = temp_.Root() + "/unmounted/real.ini";
    fs::create_symlink(away, Path());

    EXPECT_EQ(ReadIniValue(Path(), "A", "k"), std::nullopt);
    // A read treats the dangling link like a missing file, but a write may not: with no file at
    // all it would create one, here it must fail.
    EXPECT_FALSE(WriteIniValue(Path(), "A", "k", "v"));
    EXPECT_TRUE(fs::is_symlink(Path()));
    EXPECT_EQ(fs::read_symlink(Path()), away);
}

// A write creates a missing file but not the folders leading to it.
TEST_F(IniFileTest, MissingFolderFailsTheWrite) {
    EXPECT_FALSE(WriteIniValue(temp_.Root() + "/no/such/test.ini", "A", "k", "v"));
}

} // namespace
