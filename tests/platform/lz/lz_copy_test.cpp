// The host-path core of LZ expansion: what is expanded, what is copied, and what is refused.
#include "platform/lz/lz_copy.h"
#include "platform/lz/lzexpand.h"
#include "tests/platform/lz/szdd_fixtures.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs LzCopyHostFile on real files in a scratch folder and checks the returned count or error,
// the target's bytes and the names left in the folder. The fixture makes a new folder for each
// test and removes it afterwards. Two parameterized suites build on it: one table of sources that
// must reach the target, and one of sources that must fail and leave the old target alone. A row
// makes its source inside the test body, because the compressor needs the folder to exist.
// Comparing the whole listing also catches a temporary file left behind.
class LzCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string; it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "lz_copy_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Removing entries needs write and search rights on the folder, so the owner's rights are
        // added before remove_all. The error_code overloads keep a failure here from throwing out
        // of the teardown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order; sorting lets the tests compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

// A source file as written to disk, and what the target must then hold.
struct ExpandCase {
    std::string name;
    // Called by the test with its scratch folder, not while the table is built, when no folder
    // exists yet.
    std::function<std::string(const std::string& dir)> source;
    std::string expected;
};

std::string PrintName(const ::testing::TestParamInfo<ExpandCase>& info) {
    return info.param.name;
}
// googletest finds this by argument-dependent lookup and prints the row's name in a failure
// message, where it would otherwise dump the struct's raw bytes.
void PrintTo(const ExpandCase& row, std::ostream* out) {
    *out << row.name;
}

class LzExpandTable : public LzCopyTest, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(LzExpandTable, TargetHoldsTheExpectedBytes) {
    const ExpandCase& row = GetParam();
    std::string source = row.source(dir_);
    // Compressed returns an empty string when the compressor fails. An empty source is legitimate
    // only where nothing is expected, as in PlainEmpty, so any other empty one stops the test
    // here.
    ASSERT_FALSE(source.empty() && !row.expected.empty()) << "the compressor did not run";
    szdd::WriteAll(Path("SOURCE.EX_"), source);

    long written = LzCopyHostFile(Path("SOURCE.EX_"), Path("TARGET.EXE"));

    EXPECT_EQ(written, static_cast<long>(row.expected.size()));
    EXPECT_EQ(szdd::ReadAll(Path("TARGET.EXE")), row.expected);
    // Compressed worked in this same folder but deletes its input and output once it has read
    // them, so exactly these two names remain.
    EXPECT_EQ(Names(), (std::vector<std::string>{"SOURCE.EX_", "TARGET.EXE"}));
}

// Both strings must stand above the tables: objects in one source file are initialized in order,
// and the rows copy kText and kBinary while the suite is set up. The fixed seed 7 gives the same
// bytes in every run.
const std::string kText = szdd::RepetitiveText(40000);
const std::string kBinary = szdd::RandomBytes(150000, 7);

// LiteralOnly("") is exactly the 14 header bytes (8 signature, 2 more, 4 length) with length 0, so
// it expands to an empty target, while the bare 8-byte signature is copied as it is.
// AlmostSignatureIsCopied is 22 bytes long and differs only in its eighth byte, 0x34 for 0x33, so
// there the signature decides and not the size.
INSTANTIATE_TEST_SUITE_P(
    Sources, LzExpandTable,
    ::testing::Values(
        ExpandCase{"CompressedText", [](auto& d) { return szdd::Compressed(d, kText); }, kText},
        ExpandCase{"CompressedBinary", [](auto& d) { return szdd::Compressed(d, kBinary); },
                   kBinary},
        ExpandCase{"CompressedSixteenBytes",
                   [](auto& d) { return szdd::Compressed(d, "0123456789abcdef"); },
                   "0123456789abcdef"},
        ExpandCase{"LiteralOnlyFiveBytes", [](auto&) { return szdd::LiteralOnly("hello"); },
                   "hello"},
        ExpandCase{"LiteralOnlyEmpty", [](auto&) { return szdd::LiteralOnly(""); }, ""},
        ExpandCase{"PlainText", [](auto&) { return kText; }, kText},
        ExpandCase{"PlainEmpty", [](auto&) { return std::string(); }, ""},
        // Under 14 bytes the signature alone does not make a compressed file.
        ExpandCase{"SignatureOnlyIsCopied",
                   [](auto&) { return std::string("SZDD\x88\xF0\x27\x33", 8); },
                   std::string("SZDD\x88\xF0\x27\x33", 8)},
        ExpandCase{"AlmostSignatureIsCopied",
                   [](auto&) { return std::string("SZDD\x88\xF0\x27\x34 and more text"); },
                   std::string("SZDD\x88\xF0\x27\x34 and more text")}),
    PrintName);

// Sources that must not produce a target, whatever was there before.
struct BadCase {
    std::string name;
    std::function<std::string(const std::string& dir)> source;
};

class LzBadSourceTable : public LzCopyTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LzBadSourceTable, FailsAndKeepsTheOldTarget) {
    szdd::WriteAll(Path("SOURCE.EX_"), GetParam().source(dir_));
    szdd::WriteAll(Path("TARGET.EXE"), "old contents");

    // Any negative result will do: the table fixes that these sources fail, not which error each
    // one gives.
    EXPECT_LT(LzCopyHostFile(Path("SOURCE.EX_"), Path("TARGET.EXE")), 0);

    EXPECT_EQ(szdd::ReadAll(Path("TARGET.EXE")), "old contents");
    EXPECT_EQ(Names(), (std::vector<std::string>{"SOURCE.EX_", "TARGET.EXE"}));
}

std::string PrintBad(const ::testing::TestParamInfo<BadCase>& info) {
    return info.param.name;
}
void PrintTo(const BadCase& row, std::ostream* out) {
    *out << row.name;
}

// "twelve bytes" is 12 bytes long, so the stated lengths 13 and 11 miss by one on either side:
// data that end early and data left over must both be refused. LiteralOnly takes the header length
// separately to make such files.
INSTANTIATE_TEST_SUITE_P(
    Sources, LzBadSourceTable,
    ::testing::Values(BadCase{"TruncatedCompressed",
                              [](auto& d) {
                                  // Should the compressor fail, packed is empty and so is its
                                  // half; an empty source copies successfully as 0 bytes, so the
                                  // row fails instead of passing for the wrong reason.
                                  std::string packed = szdd::Compressed(d, kText);
                                  return packed.substr(0, packed.size() / 2);
                              }},
                      BadCase{"HeaderOnlyOfALongFile",
                              [](auto&) { return szdd::LiteralOnly("", 5000); }},
                      BadCase{"LengthLongerThanData",
                              [](auto&) { return szdd::LiteralOnly("twelve bytes", 13); }},
                      BadCase{"LengthShorterThanData",
                              [](auto&) { return szdd::LiteralOnly("twelve bytes", 11); }}),
    PrintBad);

TEST_F(LzCopyTest, TargetTakesTheSourceModificationTime) {
    szdd::WriteAll(Path("SOURCE.EX_"), szdd::LiteralOnly("dated"));
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time.
    struct timespec times[2] = {{0, UTIME_OMIT}, {915148800, 0}}; // 1999-01-01 00:00 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, Path("SOURCE.EX_").c_str(), times, 0), 0);

    // The result counts expanded bytes: 5 for "dated", although the source file has 20 (14 of
    // header, one flag byte, 5 literals).
    ASSERT_EQ(LzCopyHostFile(Path("SOURCE.EX_"), Path("TARGET.EXE")), 5);

    struct stat st {};
    ASSERT_EQ(stat(Path("TARGET.EXE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 915148800);
}

TEST_F(LzCopyTest, ReadOnlyTargetIsRefusedUntouched) {
    szdd::WriteAll(Path("SOURCE.TXT"), "new");
    szdd::WriteAll(Path("TARGET.TXT"), "old");
    // The test does not skip for root, whom the system lets write to a 0444 file, so the refusal
    // has to follow from the mode bits and not from a failed open.
    ASSERT_EQ(chmod(Path("TARGET.TXT").c_str(), 0444), 0);

    EXPECT_EQ(LzCopyHostFile(Path("SOURCE.TXT"), Path("TARGET.TXT")), LZERROR_BADOUTHANDLE);

    EXPECT_EQ(szdd::ReadAll(Path("TARGET.TXT")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"SOURCE.TXT", "TARGET.TXT"}));
}

// What bears the target's name without being a file the DOS view shows (a dangling link, a
// FIFO) belongs to someone and stays; a link to a file stays a link, its file replaced.
TEST_F(LzCopyTest, TargetThatIsNoPlainFileKeepsItsForm) {
    szdd::WriteAll(Path("SOURCE.TXT"), "new");
    // The folder "away" is never made, so the link leads nowhere. It is also missing from the
    // listing at the end, which shows that the copy did not create it.
    fs::create_symlink(Path("away/REAL.TXT"), Path("DANGLING.TXT"));
    ASSERT_EQ(mkfifo(Path("PIPE.TXT").c_str(), 0644), 0);
    EXPECT_EQ(LzCopyHostFile(Path("SOURCE.TXT"), Path("DANGLING.TXT")), LZERROR_BADOUTHANDLE);
    // Opening a FIFO for writing blocks until a reader comes, so the target's kind has to be known
    // before a plain open, or this call would hang.
    EXPECT_EQ(LzCopyHostFile(Path("SOURCE.TXT"), Path("PIPE.TXT")), LZERROR_BADOUTHANDLE);
    EXPECT_TRUE(fs::is_symlink(Path("DANGLING.TXT")));
    EXPECT_TRUE(fs::is_fifo(Path("PIPE.TXT")));

    fs::create_directory(Path("shared"));
    szdd::WriteAll(Path("shared/REAL.TXT"), "old");
    // The real file lies in another folder than the link. Renaming a new file over LINK.TXT itself
    // would turn the link into a plain file and leave "old" in shared.
    fs::create_symlink(Path("shared/REAL.TXT"), Path("LINK.TXT"));
    EXPECT_EQ(LzCopyHostFile(Path("SOURCE.TXT"), Path("LINK.TXT")), 3);
    EXPECT_TRUE(fs::is_symlink(Path("LINK.TXT")));
    EXPECT_EQ(szdd::ReadAll(Path("shared/REAL.TXT")), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"DANGLING.TXT", "LINK.TXT", "PIPE.TXT",
                                                 "SOURCE.TXT", "shared"}));
}

TEST_F(LzCopyTest, ExistingTargetIsReplacedAndKeepsItsPermissions) {
    szdd::WriteAll(Path("SOURCE.TXT"), "new contents");
    szdd::WriteAll(Path("TARGET.TXT"), "old");
    // 0640 is not what a new file gets under the usual 022 mask, so finding it afterwards shows
    // that the mode was carried over from the old target.
    ASSERT_EQ(chmod(Path("TARGET.TXT").c_str(), 0640), 0);

    EXPECT_EQ(LzCopyHostFile(Path("SOURCE.TXT"), Path("TARGET.TXT")), 12);

    EXPECT_EQ(szdd::ReadAll(Path("TARGET.TXT")), "new contents");
    EXPECT_EQ(fs::status(Path("TARGET.TXT")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(LzCopyTest, ExistingTargetKeepsItsOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    szdd::WriteAll(Path("SOURCE.TXT"), "new");
    szdd::WriteAll(Path("TARGET.TXT"), "old");
    // A file newly made by root would belong to user and group 0, so 65534 can only come from the
    // replaced target.
    ASSERT_EQ(chown(Path("TARGET.TXT").c_str(), 65534, 65534), 0);
    EXPECT_EQ(LzCopyHostFile(Path("SOURCE.TXT"), Path("TARGET.TXT")), 3);
    struct stat st {};
    ASSERT_EQ(stat(Path("TARGET.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

TEST_F(LzCopyTest, ExpandedProgramMayBeRunAndADocumentMayNot) {
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // the E of ELF is one. The explicit length gives the 6 bytes expected back below.
    szdd::WriteAll(Path("PROGRAM.EX_"), szdd::LiteralOnly(std::string("\x7f"
                                                                      "ELF\x02\x01",
                                                                      6)));
    szdd::WriteAll(Path("README.TXT"), "text");
    ASSERT_EQ(LzCopyHostFile(Path("PROGRAM.EX_"), Path("PROGRAM.EXE")), 6);
    ASSERT_EQ(LzCopyHostFile(Path("README.TXT"), Path("COPY.TXT")), 4);

    // The two sources differ in both their first bytes and their target names, so this test does
    // not settle which of them grants the right to execute.
    EXPECT_NE(fs::status(Path("PROGRAM.EXE")).permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_EQ(fs::status(Path("COPY.TXT")).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(LzCopyTest, MissingSourceOrFolderSourceIsABadInputHandle) {
    fs::create_directory(Path("FOLDER"));
    EXPECT_EQ(LzCopyHostFile(Path("MISSING.TX_"), Path("TARGET.TXT")), LZERROR_BADINHANDLE);
    EXPECT_EQ(LzCopyHostFile(Path("FOLDER"), Path("TARGET.TXT")), LZERROR_BADINHANDLE);
    // A source that cannot be opened must fail before anything is made at the target: only the
    // folder is left.
    EXPECT_EQ(Names(), std::vector<std::string>{"FOLDER"});
}

TEST_F(LzCopyTest, TargetInAMissingFolderIsABadOutputHandle) {
    szdd::WriteAll(Path("SOURCE.TXT"), "text");
    // The source is good, so the error names the output side, which tells a caller which of the
    // two paths to correct.
    EXPECT_EQ(LzCopyHostFile(Path("SOURCE.TXT"), Path("NOWHERE/TARGET.TXT")), LZERROR_BADOUTHANDLE);
}

} // namespace
