// LZOpenFile / CopyLZFile / LZClose on DOS paths through the drive map.
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/lz/lzexpand.h"
#include "tests/platform/lz/szdd_fixtures.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Drives the handle calls with DOS paths: LZOpenFile opens a source with OF_READ and a target with
// OF_CREATE, CopyLZFile takes the two handles in that order, and LZClose ends each. The fixture
// maps drives a and c to host folders and brackets each test with LZStart and LZDone. An open
// target exists only as a temporary file, so an old file keeps its contents unless a copy
// succeeds. The tests list the host folder directly, which also shows leftovers that a DOS search
// would hide.
class LzExpandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host folder behind drive a, which the tests hand to szdd::Compressed as its working
        // folder.
        root_ = windows_.MapDrive('a');
        windows_.MapDrive('c');
        ASSERT_EQ(LZStart(), 1);
    }
    void TearDown() override { LZDone(); }

    std::vector<std::string> Names(const std::string& dosFolder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(windows_.Host(dosFolder))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempWindows windows_;
    std::string root_;
};

TEST_F(LzExpandTest, CompressedSourceIsExpandedOntoTheTarget) {
    const std::string text = szdd::RepetitiveText(20000);
    windows_.WriteFile("a:\\README.TX_", szdd::Compressed(root_, text));
    windows_.MakeDir("c:\\dirsynqr");

    OFSTRUCT sourceInfo;
    OFSTRUCT targetInfo;
    HFILE source = LZOpenFile("A:\\readme.tx_", sourceInfo, OF_READ);
    HFILE target = LZOpenFile("C:\\DIRSYNQR\\README.TXT", targetInfo, OF_CREATE);
    ASSERT_GE(source, 0);
    ASSERT_GE(target, 0);
    // The opened path is reported in lower case however the caller wrote it.
    EXPECT_EQ(sourceInfo.szPathName, "a:\\readme.tx_");

    EXPECT_EQ(CopyLZFile(source, target), static_cast<long>(text.size()));
    // Both handles are closed before the file is read, so the test holds whether the copy or the
    // close puts the target in place.
    LZClose(target);
    LZClose(source);

    EXPECT_EQ(windows_.ReadFile("c:\\dirsynqr\\README.TXT"), text);
    // The existing folder is found in spite of the different case, while the new file keeps the
    // capitals it was opened with.
    EXPECT_EQ(Names("c:\\dirsynqr"), std::vector<std::string>{"README.TXT"});
}

TEST_F(LzExpandTest, MissingSourceFailsWithItsDosError) {
    OFSTRUCT info;
    EXPECT_EQ(LZOpenFile("A:\\MISSING.EX_", info, OF_READ), LZERROR_BADINHANDLE);
    EXPECT_EQ(info.nErrCode, DOS_FILE_NOT_FOUND);
    // A drive without a mapping gives the same return value as a missing file; the finer reason is
    // left to nErrCode.
    EXPECT_EQ(LZOpenFile("Q:\\UNMAPPED.EX_", info, OF_READ), LZERROR_BADINHANDLE);
}

TEST_F(LzExpandTest, CreateOnAReadOnlyTargetFailsAndLeavesIt) {
    windows_.WriteFile("c:\\LOCKED.TXT", "kept");
    ASSERT_EQ(chmod(windows_.Host("c:\\LOCKED.TXT").c_str(), 0444), 0);
    OFSTRUCT info;
    // A failed open gives LZERROR_BADINHANDLE even for a target; that the file is read-only shows
    // only in nErrCode.
    EXPECT_EQ(LZOpenFile("C:\\LOCKED.TXT", info, OF_CREATE), LZERROR_BADINHANDLE);
    EXPECT_EQ(info.nErrCode, DOS_ACCESS_DENIED);
    EXPECT_EQ(windows_.ReadFile("c:\\LOCKED.TXT"), "kept");
}

// Opening with OF_CREATE must not truncate: OLD.TXT keeps "old" when closed without a copy, and
// NEW.TXT never appears.
TEST_F(LzExpandTest, TargetNeverCopiedIntoLeavesNoTrace) {
    windows_.WriteFile("c:\\OLD.TXT", "old");
    OFSTRUCT info;
    HFILE target = LZOpenFile("C:\\OLD.TXT", info, OF_CREATE);
    ASSERT_GE(target, 0);
    LZClose(target);
    HFILE fresh = LZOpenFile("C:\\NEW.TXT", info, OF_CREATE);
    ASSERT_GE(fresh, 0);
    LZClose(fresh);
    EXPECT_EQ(Names("c:\\"), std::vector<std::string>{"OLD.TXT"});
    EXPECT_EQ(windows_.ReadFile("c:\\OLD.TXT"), "old");
}

// While a target is being written its temporary file is there; a directory search must not
// report it, or a copy cut short by a crash would leave a file for a Synq to take.
TEST_F(LzExpandTest, TargetBeingWrittenIsInvisibleToTheDirectorySearch) {
    OFSTRUCT info;
    HFILE target = LZOpenFile("C:\\NEW.TXT", info, OF_CREATE);
    ASSERT_GE(target, 0);
    // Drive c was empty, so the one name is the temporary file. Without this check the search
    // below could pass merely because there was nothing to find.
    EXPECT_EQ(Names("c:\\").size(), 1u);
    SearchRec rec;
    // The mask admits read-only, hidden, system and archive files, so none of those attributes can
    // be what keeps the temporary file out of the result.
    FindFirst("c:\\*.*", faReadOnly | faHidden | faSysFile | faArchive, rec);
    EXPECT_EQ(DosError(), DOS_NO_MORE_FILES) << rec.Name;
    LZClose(target);
}

TEST_F(LzExpandTest, TruncatedSourceLeavesTheOldTargetAndNoPartialFile) {
    std::string packed = szdd::Compressed(root_, szdd::RepetitiveText(20000));
    // The header still promises 20000 bytes, so the loss shows only once the data run out, after
    // part of the target may have been written.
    windows_.WriteFile("a:\\DIRSYN42.EX_", packed.substr(0, packed.size() - 100));
    windows_.WriteFile("c:\\DIRSYN42.EXE", "previous program");
    OFSTRUCT sourceInfo;
    OFSTRUCT targetInfo;
    HFILE source = LZOpenFile("A:\\DIRSYN42.EX_", sourceInfo, OF_READ);
    HFILE target = LZOpenFile("C:\\DIRSYN42.EXE", targetInfo, OF_CREATE);
    EXPECT_LT(CopyLZFile(source, target), 0);
    LZClose(target);
    LZClose(source);
    EXPECT_EQ(windows_.ReadFile("c:\\DIRSYN42.EXE"), "previous program");
    EXPECT_EQ(Names("c:\\"), std::vector<std::string>{"DIRSYN42.EXE"});
}

TEST_F(LzExpandTest, HandlesOfTheWrongKindAreRefused) {
    windows_.WriteFile("a:\\A.TXT", "a");
    OFSTRUCT info;
    HFILE source = LZOpenFile("A:\\A.TXT", info, OF_READ);
    HFILE target = LZOpenFile("C:\\B.TXT", info, OF_CREATE);
    // The first argument is checked as a source and the second as a target: a target given twice
    // fails on the first, a source given twice on the second. 9999 stands for a handle that no
    // open here returned.
    EXPECT_EQ(CopyLZFile(target, target), LZERROR_BADINHANDLE);
    EXPECT_EQ(CopyLZFile(source, source), LZERROR_BADOUTHANDLE);
    EXPECT_EQ(CopyLZFile(source, 9999), LZERROR_BADOUTHANDLE);
    LZClose(target);
    LZClose(source);
}

} // namespace
