/*
 * Checks the search for files by pattern and attribute mask: what it shows, what it hides, in
 * which order, and with which DOS code it ends. FindFirst fills a record and FindNext moves it on,
 * and both report through DosError, which has to be read before the next call changes it.
 * CountFound and FindFirstFolder are shorter ways to part of the same answer and are held against
 * the full search. Several tests build host entries that DOS could not name, or folders that
 * refuse to be read, and search those.
 */
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

struct Found {
    std::vector<std::string> names;
    int firstError = 0;
};

// Runs a search to its end and gathers the names in the order reported. The end must be
// DOS_NO_MORE_FILES; any other code, from the first call or a later one, fails the calling test.
Found Find(const std::string& pattern, WORD attr) {
    Found found;
    SearchRec rec;
    FindFirst(pattern, attr, rec);
    // Kept apart because each FindNext sets DosError anew, and after the loop the outcome of the
    // first call is gone.
    found.firstError = DosError();
    while (DosError() == 0) {
        found.names.push_back(rec.Name);
        FindNext(rec);
    }
    EXPECT_EQ(DosError(), DOS_NO_MORE_FILES);
    return found;
}

using Names = std::vector<std::string>;

// A folder with a plain file, a hidden one, a system one, a read-only one and a subfolder.
class FindMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        win.MapDrive('c');
        win.WriteFile("c:\\work\\plain.txt", "p");
        win.WriteFile("c:\\work\\.dotted", "d");
        win.WriteFile("c:\\work\\hidden.txt", "h");
        win.WriteFile("c:\\work\\system.sys", "s");
        win.WriteFile("c:\\work\\readonly.txt", "r");
        win.MakeDir("c:\\work\\sub");
        ASSERT_EQ(SetFAttr("c:\\work\\readonly.txt", faReadOnly | faArchive), 0);
        // True when both calls succeed and the system bit can be read back. A host folder may be
        // unable to keep these bits; the files then look like ordinary ones, and the tests choose
        // what to expect by this flag.
        xattrs = SetFAttr("c:\\work\\hidden.txt", faHidden | faArchive) == 0 &&
                 SetFAttr("c:\\work\\system.sys", faSysFile) == 0 && [] {
                     WORD attr = 0;
                     (void)GetFAttr("c:\\work\\system.sys", attr);
                     return (attr & faSysFile) != 0;
                 }();
    }

    TempWindows win;
    bool xattrs = false;
};

TEST_F(FindMaskTest, FileMaskLeavesOutFoldersAndDots) {
    Found found = Find("c:\\work\\*.*", 0x27);
    ASSERT_EQ(found.firstError, 0);
    // The exact list is checked where the bits are kept. That the folder sub stays out is checked
    // either way.
    if (xattrs) {
        EXPECT_EQ(found.names,
                  (Names{".dotted", "hidden.txt", "plain.txt", "readonly.txt", "system.sys"}));
    }
    for (const auto& name : found.names)
        EXPECT_NE(name, "sub");
}

TEST_F(FindMaskTest, NormalMaskMissesHiddenAndSystemFiles) {
    Found found = Find("c:\\work\\*.*", faArchive | faReadOnly);
    if (xattrs) {
        EXPECT_EQ(found.names, (Names{"plain.txt", "readonly.txt"}));
    } else {
        // Without the kept bits hidden.txt and system.sys are found like plain files. The name
        // .dotted is missing here too, because the leading dot alone makes a file hidden.
        EXPECT_EQ(found.names, (Names{"hidden.txt", "plain.txt", "readonly.txt", "system.sys"}));
    }
}

TEST_F(FindMaskTest, FolderMaskGivesDotsFirstThenEverythingNotHidden) {
    // The folder bit adds folders to the plain files and does not limit the search to folders,
    // which is why plain.txt is expected as well.
    Found found = Find("c:\\work\\*.*", faDirectory);
    // Stops the test before the first two names are read from a list that may be too short.
    ASSERT_GE(found.names.size(), 3u);
    EXPECT_EQ(found.names[0], ".");
    EXPECT_EQ(found.names[1], "..");
    EXPECT_NE(std::find(found.names.begin(), found.names.end(), "sub"), found.names.end());
    EXPECT_NE(std::find(found.names.begin(), found.names.end(), "plain.txt"), found.names.end());
    EXPECT_EQ(std::find(found.names.begin(), found.names.end(), ".dotted"), found.names.end());
}

TEST_F(FindMaskTest, RootHasNoDots) {
    Found found = Find("c:\\*.*", faDirectory);
    // The root of a drive has no parent, so the entries . and .. are left out, unlike in a
    // subfolder.
    EXPECT_EQ(found.names, (Names{"work"}));
}

TEST_F(FindMaskTest, RecordCarriesAttributesSizeAndTime) {
    win.WriteFile("c:\\work\\sized.bin", std::string(5000, 'x'));
    SearchRec rec;
    // A pattern without wildcards finds the one file whatever its case, and the record gives the
    // name as it is spelled on disk.
    FindFirst("c:\\WORK\\SIZED.BIN", 0x27, rec);
    ASSERT_EQ(DosError(), 0);
    EXPECT_EQ(rec.Name, "sized.bin");
    EXPECT_EQ(rec.Size, 5000);
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_NE(rec.Time, 0u);

    FindFirst("c:\\work\\sub", faDirectory, rec);
    ASSERT_EQ(DosError(), 0);
    // A folder carries the folder bit alone, without the archive bit that a new file has.
    EXPECT_EQ(rec.Attr, faDirectory);
}

struct ErrorCase {
    const char* name;
    const char* pattern;
    int error;
};

// Rows print as their names, so a failure says which case.
void PrintTo(const ErrorCase& row, std::ostream* os) {
    *os << row.name;
}

class FindErrorTest : public ::testing::TestWithParam<ErrorCase> {
protected:
    void SetUp() override {
        win.MapDrive('c');
        win.WriteFile("c:\\work\\a.txt", "a");
        win.MakeDir("c:\\empty");
    }
    TempWindows win;
};

TEST_P(FindErrorTest, ReportsTheDosCode) {
    SearchRec rec;
    FindFirst(GetParam().pattern, 0x27, rec);
    EXPECT_EQ(DosError(), GetParam().error);
}

// Finding nothing has two codes: a wildcard in an existing folder ends with DOS_NO_MORE_FILES, a
// plain name that is not there gives DOS_FILE_NOT_FOUND. When the folder itself cannot be reached,
// be it missing, a file or on an unmapped drive, the code is DOS_PATH_NOT_FOUND.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindErrorTest,
    ::testing::Values(ErrorCase{"MissingFolder", "c:\\nowhere\\*.*", DOS_PATH_NOT_FOUND},
                      ErrorCase{"FileAsFolder", "c:\\work\\a.txt\\*.*", DOS_PATH_NOT_FOUND},
                      ErrorCase{"UnmappedDrive", "q:\\*.*", DOS_PATH_NOT_FOUND},
                      ErrorCase{"EmptyFolder", "c:\\empty\\*.*", DOS_NO_MORE_FILES},
                      ErrorCase{"NoSuchName", "c:\\work\\b.txt", DOS_FILE_NOT_FOUND},
                      ErrorCase{"FoundIgnoringCase", "C:\\Work\\A.TXT", DOS_OK}),
    [](const auto& info) { return std::string(info.param.name); });

struct PatternCase {
    const char* name;
    const char* pattern;
    const char* file;
    bool matches;
};

// Rows print as their names, so a failure says which case.
void PrintTo(const PatternCase& row, std::ostream* os) {
    *os << row.name;
}

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, MatchesAsDos) {
    // The function takes the file name first and the pattern second, the other way round from the
    // rows of the table.
    EXPECT_EQ(MatchesDosPattern(GetParam().file, GetParam().pattern), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternTest,
    ::testing::Values(PatternCase{"StarDotStarWithExtension", "*.*", "report.doc", true},
                      PatternCase{"StarDotStarWithoutDot", "*.*", "README", true},
                      PatternCase{"StarDotStarDotName", "*.*", ".profile", true},
                      PatternCase{"StarWithoutDot", "*", "README", true},
                      PatternCase{"StarWithDot", "*", "a.b", true},
                      PatternCase{"StarDotNoExtension", "*.", "README", true},
                      PatternCase{"StarDotRefusesExtension", "*.", "a.txt", false},
                      PatternCase{"ExtensionIgnoresCase", "*.TXT", "notes.txt", true},
                      PatternCase{"ExtensionMismatch", "*.txt", "notes.doc", false},
                      PatternCase{"LastDotIsTheExtension", "*.gz", "a.tar.gz", true},
                      PatternCase{"QuestionMatchesOne", "a?c.txt", "abc.txt", true},
                      PatternCase{"QuestionNeedsOneInside", "a?c.txt", "ac.txt", false},
                      PatternCase{"TrailingQuestionsMatchShorter", "file????.???", "file.c", true},
                      PatternCase{"QuestionsLimitLength", "??.txt", "abc.txt", false},
                      PatternCase{"QuestionIsNoDot", "a?b", "a.b", false},
                      PatternCase{"NameWithoutExtensionByStarDot", "readme.*", "readme", true},
                      PatternCase{"ExactIgnoringCase", "Report.DOC", "report.doc", true},
                      PatternCase{"ExactNoPartial", "report", "report.doc", false},
                      PatternCase{"DotsByStarDotStar", "*.*", "..", true},
                      PatternCase{"DotsNotByExtension", "*.txt", ".", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Names the DOS view must not show, and names that differ only in case.
class FindVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override { root = win.MapDrive('c'); }
    TempWindows win;
    std::string root;
};

TEST_F(FindVisibilityTest, HidesNamesThatWouldChangeWhatAPathMeans) {
    // On the host this is one file name. Written in a DOS path, its backslash would make it the
    // file slash.txt in a folder back.
    win.WriteFile(root + "/back\\slash.txt", "x");
    win.WriteFile(root + "/tab\there.txt", "x");
    // The colon would read as the end of a drive letter, so FullDosPath refuses such a name in any
    // place but the second.
    win.WriteFile(root + "/time 10:30.txt", "x");
    win.WriteFile(root + "/fine.txt", "x");
    EXPECT_EQ(Find("c:\\*.*", 0x37).names, (Names{"fine.txt"}));
    DosHandle handle;
    // The last part of the hidden name must not lead to the file either.
    EXPECT_NE(DosOpen("c:\\slash.txt", OpenAccess::Read, handle), 0);
}

TEST_F(FindVisibilityTest, FollowsLinksAndHidesWhatIsNoFileOrFolder) {
    win.WriteFile(root + "/target.txt", "x");
    // A link is shown as what it leads to, so this one is a file. The next one leads nowhere and
    // the FIFO is neither file nor folder, so neither is shown.
    ASSERT_EQ(symlink((root + "/target.txt").c_str(), (root + "/link.txt").c_str()), 0);
    ASSERT_EQ(symlink((root + "/gone").c_str(), (root + "/dangling.txt").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0666), 0);
    EXPECT_EQ(Find("c:\\*.*", 0x37).names, (Names{"link.txt", "target.txt"}));
    DosHandle handle;
    // The FIFO is invisible to the search, but its name is taken, so creating a file there is
    // refused.
    EXPECT_EQ(DosCreate("c:\\pipe", handle), DOS_ACCESS_DENIED);
}

TEST_F(FindVisibilityTest, ShowsOnlyTheFirstOfNamesDifferingInCase) {
    // In byte order the capital W comes before the small w, so Work is the first of the two and
    // hides the other.
    win.WriteFile(root + "/Work/inner.txt", "upper");
    win.WriteFile(root + "/work/shadowed.txt", "lower");
    EXPECT_EQ(Find("c:\\*.*", 0x37).names, (Names{"Work"}));
    // Whatever the case typed, the path reaches the visible folder, never the shadowed one.
    EXPECT_EQ(Find("c:\\Work\\*.*", 0x27).names, (Names{"inner.txt"}));
    EXPECT_EQ(Find("c:\\work\\*.*", 0x27).names, (Names{"inner.txt"}));
}

TEST_F(FindVisibilityTest, NeverReportsTheLayersTemporaryFiles) {
    win.WriteFile("c:\\report.doc", "old");
    std::string temp;
    DosHandle handle;
    // The temporary file is closed but still on disk while the search runs, so its absence from
    // the list is due to its name.
    ASSERT_EQ(CreateTempBeside("c:\\report.doc", temp, handle), 0);
    (void)DosClose(handle);
    EXPECT_EQ(Find("c:\\*.*", 0x37).names, (Names{"report.doc"}));
    (void)DosErase(temp);
}

// The search in a child that a folder refuses: as another user when run as root (root reads
// every folder), with the folder's mode set to mode either way. The DOS error it ends with.
int SearchRefusedFolder(const TempWindows& win, const std::string& root, mode_t mode) {
    const std::string locked = root + "/locked";
    // Giving up root cannot be undone within a process, so a child does it and the test itself
    // keeps its rights. The child's exit status brings the result back.
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (geteuid() == 0) {
            // The test's folders on the way must let the other user pass; only the last
            // refuses.
            for (std::string dir = root;; dir = dir.substr(0, dir.rfind('/'))) {
                // Starts at the mapped folder and cuts off one name per turn until it has opened
                // the test's own top folder, whose length ends the loop. If one folder on the way
                // stayed closed, the search would fail there and not at the locked folder.
                chmod(dir.c_str(), 0755);
                if (dir.size() <= win.Root().size())
                    break;
            }
            // The other user is judged by the last digit of the mode. The mask clears the group's
            // digit, so 0311 becomes 0301 and 0644 becomes 0604.
            chmod(locked.c_str(), mode & 0707);
            // The group has to change first: once the user is no longer root, the process may not
            // change its group any more.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(100);
        } else {
            chmod(locked.c_str(), mode);
        }
        SearchRec rec;
        FindFirst("c:\\locked\\*.*", 0x27, rec);
        // Leaves at once, so that the child neither returns into the test runner nor cleans up the
        // folders its parent still uses. An exit status keeps just eight bits, which is enough for
        // the DOS codes expected here.
        _exit(DosError());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Opens the folder again, because the clean-up of a user other than root could not empty it
    // otherwise.
    chmod(locked.c_str(), 0755);
    // A child ended by a signal has no exit status; the -1 then differs from the expected code and
    // fails the test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder that cannot be read, or whose entries cannot be looked at, is no empty folder:
// taken for one, a mirror run would delete everything on the other side.
struct RefusedCase {
    const char* name;
    mode_t mode;
};

// Takes the mapped drive and its root from FindVisibilityTest, and the interface adds the table
// rows to that fixture.
class RefusedFolderTest : public FindVisibilityTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFolderTest, IsNoEmptyFolder) {
    win.WriteFile("c:\\locked\\kept.txt", "x");
    const int error = SearchRefusedFolder(win, root, GetParam().mode);
    // 100 is the child's own sign that it could not become another user, not a DOS code. As root
    // the search would read the folder whatever its mode, so nothing could be tested.
    if (error == 100)
        GTEST_SKIP() << "no other user to search as";
    EXPECT_EQ(error, DOS_PATH_NOT_FOUND);
}

// With 0311 the folder may be entered but its names cannot be listed. With 0644 the names can be
// listed, but the entries behind them cannot be looked at. The two fail at different steps of a
// search and must end in the same code.
INSTANTIATE_TEST_SUITE_P(Modes, RefusedFolderTest,
                         ::testing::Values(RefusedCase{"NamesUnreadable", 0311},
                                           RefusedCase{"EntriesUnreachable", 0644}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count and the search for folders refuse such a folder as the full search does.
enum class SearchWay { Count, Folders };

// Runs one of the two shorter searches and hands back DosError alone, so that both can be judged
// by the same check. The count and the record are dropped.
int SearchAs(SearchWay way, const std::string& pattern) {
    SearchRec rec;
    switch (way) {
    case SearchWay::Count:
        (void)CountFound(pattern, 0x27, 301);
        break;
    case SearchWay::Folders:
        FindFirstFolder(pattern, faDirectory, rec);
        break;
    }
    return DosError();
}

class RefusedFolderWaysTest
    : public FindVisibilityTest,
      public ::testing::WithParamInterface<std::tuple<RefusedCase, SearchWay>> {};

TEST_P(RefusedFolderWaysTest, IsNoEmptyFolder) {
    win.WriteFile("c:\\locked\\kept.txt", "x");
    win.WriteFile("c:\\locked\\other.txt", "x");
    const auto [refused, way] = GetParam();
    const std::string locked = root + "/locked";
    // Goes through the same steps as SearchRefusedFolder: a child opens the way, locks the folder,
    // changes its user and reports by exit status. What differs is the search it ends with.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0) {
            for (std::string dir = root;; dir = dir.substr(0, dir.rfind('/'))) {
                chmod(dir.c_str(), 0755);
                if (dir.size() <= win.Root().size())
                    break;
            }
            chmod(locked.c_str(), refused.mode & 0707);
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(100);
        } else {
            chmod(locked.c_str(), refused.mode);
        }
        _exit(SearchAs(way, "c:\\locked\\*.*"));
    }
    int status = 0;
    waitpid(child, &status, 0);
    chmod(locked.c_str(), 0755);
    const int error = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (error == 100)
        GTEST_SKIP() << "no other user to search as";
    EXPECT_EQ(error, DOS_PATH_NOT_FOUND);
}

// Combine pairs both modes with both ways, which makes four tests.
INSTANTIATE_TEST_SUITE_P(
    Ways, RefusedFolderWaysTest,
    ::testing::Combine(::testing::Values(RefusedCase{"NamesUnreadable", 0311},
                                         RefusedCase{"EntriesUnreachable", 0644}),
                       ::testing::Values(SearchWay::Count, SearchWay::Folders)),
    [](const auto& info) {
        // Joins both parts into one name, such as NamesUnreadable_Count, because test names within
        // a suite must be unique.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == SearchWay::Count ? "_Count" : "_Folders");
    });

// The count and the search for folders tell files from folders by their kind, without looking
// at them; what they report must be what the full search reports, whatever the folder holds.
TEST_F(FindVisibilityTest, CountAndFolderSearchAgreeWithTheFullSearch) {
    win.WriteFile(root + "/work/plain.txt", "p");
    win.WriteFile(root + "/work/.dotted", "d");
    win.WriteFile(root + "/work/readonly.txt", "r");
    ASSERT_EQ(SetFAttr("c:\\work\\readonly.txt", faReadOnly | faArchive), 0);
    win.WriteFile(root + "/work/Twin", "a file shadowing a folder");
    // The file Twin comes first in byte order and hides this folder, so a folder search that looks
    // at folders alone would wrongly report twin.
    win.WriteFile(root + "/work/twin/inner.txt", "x");
    win.WriteFile(root + "/work/sub/inner.txt", "x");
    win.WriteFile(root + "/work/.hiddensub/inner.txt", "x");
    win.MakeDir(root + "/work/readonlysub");
    ASSERT_EQ(SetFAttr("c:\\work\\readonlysub", faReadOnly), 0);
    ASSERT_EQ(symlink("plain.txt", (root + "/work/filelink.txt").c_str()), 0);
    // A link's kind does not tell whether it leads to a file or a folder, so the four links, to a
    // file, to a folder, to nothing and out of the mapped root, need a closer look than the other
    // entries.
    ASSERT_EQ(symlink("sub", (root + "/work/folderlink").c_str()), 0);
    ASSERT_EQ(symlink("gone", (root + "/work/dangling").c_str()), 0);
    ASSERT_EQ(symlink("/", (root + "/work/outside").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/work/pipe").c_str(), 0666), 0);
    std::string temp;
    DosHandle handle;
    ASSERT_EQ(CreateTempBeside("c:\\work\\plain.txt", temp, handle), 0);
    (void)DosClose(handle);

    struct Record {
        std::string name;
        WORD attr;
        std::int64_t size;
        DWORD time;
        // Compares all four members, so two lists are equal when the same entries come in the same
        // order with the same attributes, size and time.
        bool operator==(const Record&) const = default;
    };
    // Walks a search to its end as full records. The full search keeps everything found, the
    // folder search just the records with the folder bit, so that it is judged by the folders it
    // reports.
    auto records = [](bool foldersOnly, WORD attr) {
        std::vector<Record> found;
        SearchRec rec;
        if (foldersOnly)
            FindFirstFolder("c:\\work\\*.*", attr, rec);
        else
            FindFirst("c:\\work\\*.*", attr, rec);
        for (; DosError() == 0; FindNext(rec)) {
            if (!foldersOnly || (rec.Attr & faDirectory) != 0)
                found.push_back({rec.Name, rec.Attr, rec.Size, rec.Time});
        }
        return found;
    };
    for (WORD attr : {WORD{0x27}, WORD{0x37}, WORD{0x3F}}) {
        SCOPED_TRACE(attr);
        const auto everything = records(false, attr);
        EXPECT_EQ(CountFound("c:\\work\\*.*", attr, 301),
                  static_cast<int>(Find("c:\\work\\*.*", attr).names.size()));
        EXPECT_EQ(DosError(), DOS_OK);
        // The last argument is a cap: the folder holds more than three matches, so counting stops
        // at 3, while 301 lies well above what is there.
        EXPECT_EQ(CountFound("c:\\work\\*.*", attr, 3), 3);
        std::vector<Record> folders;
        // The folder search must find folders even when the mask does not ask for them. The full
        // search it is held against therefore gets the folder bit added and is then cut down to
        // its folders.
        for (const auto& record : records(false, attr | faDirectory)) {
            if (record.attr & faDirectory)
                folders.push_back(record);
        }
        EXPECT_EQ(records(true, attr), folders);
        // Without this, two empty lists would pass as equal and the comparison would prove
        // nothing.
        EXPECT_FALSE(folders.empty());
        EXPECT_FALSE(everything.empty());
    }
    // A count of 0 has two meanings that DosError tells apart: nothing matched in an existing
    // folder, or the folder could not be found.
    EXPECT_EQ(CountFound("c:\\work\\*.none", 0x27, 301), 0);
    EXPECT_EQ(DosError(), DOS_NO_MORE_FILES);
    EXPECT_EQ(CountFound("c:\\work\\missing\\*.*", 0x27, 301), 0);
    EXPECT_EQ(DosError(), DOS_PATH_NOT_FOUND);
    (void)DosErase(temp);
}

TEST_F(FindVisibilityTest, ReportsInByteOrder) {
    for (const char* name : {"b.txt", "B2.txt", "a.txt", "_x.txt", "Z.txt"}) {
        win.WriteFile(std::string("c:\\") + name, "x");
    }
    // Capitals come before the underscore and the underscore before small letters: B is 66, Z is
    // 90, _ is 95 and a is 97. An order that ignored case would put a.txt ahead of B2.txt.
    EXPECT_EQ(Find("c:\\*.txt", 0x27).names,
              (Names{"B2.txt", "Z.txt", "_x.txt", "a.txt", "b.txt"}));
}

} // namespace
