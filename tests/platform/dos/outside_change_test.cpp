// The layer keeps what it learnt of folders and files (names, stored attributes) from one
// call to the next. A change another program makes must still show at the very next call,
// or a run would copy an old file over a new one.
#include "platform/dos/attributes.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "platform/dos/left_out.h"
#include "platform/dos/opened_file.h"
#include "platform/dos/resolution_hold.h"
#include "tests/support/temp_windows.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

constexpr time_t kStamp = 1'000'000'000; // an even second, so the DOS time shows it whole

// What the four ways of asking show of one file: its attributes, as a search for its name
// and a search of its folder report it, as GetFAttr gives them, and as an open finds them
// (a copy takes its source's attributes and the state it tells a change from at the open).
struct Seen {
    WORD attr = 0;
    std::int64_t size = -1;
    DWORD time = 0; // packed
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "attr 0x" << std::hex << seen.attr << std::dec << " size " << seen.size
               << " packed time 0x" << std::hex << seen.time << std::dec;
}

Seen FromRecord(const SearchRec& rec) {
    return Seen{rec.Attr, rec.Size, rec.Time};
}

// The file as the search for its own name reports it.
Seen ByName(const std::string& path) {
    SearchRec rec;
    FindFirst(path, 0x27, rec);
    EXPECT_EQ(DosError(), 0) << path;
    return FromRecord(rec);
}

// The file as the search of its whole folder reports it.
Seen InFolder(const std::string& pattern, const std::string& name) {
    SearchRec rec;
    for (FindFirst(pattern, 0x27, rec); DosError() == 0; FindNext(rec)) {
        if (rec.Name == name)
            return FromRecord(rec);
    }
    ADD_FAILURE() << name << " not listed by " << pattern;
    return {};
}

WORD ByGetFAttr(const std::string& path) {
    WORD attr = 0xFFFF;
    EXPECT_EQ(GetFAttr(path, attr), 0) << path;
    return attr;
}

// The file as its open for reading finds it.
Seen ByOpen(const std::string& path) {
    DosHandle handle = kNoHandle;
    OpenedFile found;
    EXPECT_EQ(DosOpenLooking(path, OpenAccess::Read, handle, found), 0) << path;
    if (handle != kNoHandle) {
        FileState state;
        EXPECT_EQ(GetFileState(handle, state), 0);
        EXPECT_EQ(found.State, state) << "the open's state is the open file's";
        EXPECT_EQ(DosClose(handle), 0);
    }
    return Seen{found.Attr, found.State.Size,
                PackedFromHostTime(static_cast<time_t>(found.State.ModifiedSeconds))};
}

// What the host file is now, read with POSIX alone, for the size and time a change gave.
Seen HostTruth(const std::string& host, WORD attr) {
    struct stat st {};
    EXPECT_EQ(stat(host.c_str(), &st), 0);
    return Seen{attr, static_cast<std::int64_t>(st.st_size), PackedFromHostTime(st.st_mtime)};
}

struct OutsideChange {
    const char* name;
    bool needsAttributes; // stored in an extended attribute, which the file system may lack
    std::function<void(const std::string& host)> make;
    WORD attrAfter;
};

enum class Maker { ThisProcess, OtherProcess };

void Apply(const OutsideChange& change, const std::string& host, Maker maker) {
    if (maker == Maker::ThisProcess) {
        change.make(host);
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        change.make(host);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void WriteBytes(const std::string& host, const std::string& bytes, int flags) {
    const int fd = open(host.c_str(), O_WRONLY | flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

void SetStamp(const std::string& host, time_t stamp) {
    const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
}

class OutsideChangeTest : public ::testing::TestWithParam<std::tuple<OutsideChange, Maker>> {
protected:
    void SetUp() override {
        root = win.MapDrive('c');
        host = root + "/work/data.bin";
        win.WriteFile("c:\\work\\data.bin", "abcd");
        win.WriteFile("c:\\work\\other.bin", "x");
        SetStamp(host, kStamp);
        if (std::get<0>(GetParam()).needsAttributes &&
            setxattr(host.c_str(), "user.probe", "1", 1, 0) != 0) {
            GTEST_SKIP() << "no extended attributes here";
        }
        removexattr(host.c_str(), "user.probe");
        // What the layer keeps of a file it keeps only once the file has been still for a
        // moment; the test waits that long, so that the change below meets a kept state.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }

    // Asks every way twice, so that whatever the layer keeps it keeps now.
    void LookEveryWay() {
        for (int round = 0; round < 2; ++round) {
            ByName("c:\\work\\data.bin");
            InFolder("c:\\work\\*.*", "data.bin");
            ByGetFAttr("c:\\work\\data.bin");
            ByOpen("c:\\work\\data.bin");
        }
    }

    // Every way of asking shows the file as it was, then, once the change is made, as it is.
    void ExpectTheChangeSeen() {
        const auto& [change, maker] = GetParam();
        const Seen before = HostTruth(host, faArchive);
        LookEveryWay();
        EXPECT_EQ(ByName("c:\\work\\data.bin"), before);
        Apply(change, host, maker);
        const Seen after = HostTruth(host, change.attrAfter);
        ASSERT_NE(after, before) << "the change changed nothing";
        EXPECT_EQ(ByName("c:\\work\\data.bin"), after);
        EXPECT_EQ(InFolder("c:\\work\\*.*", "data.bin"), after);
        EXPECT_EQ(ByGetFAttr("c:\\work\\data.bin"), change.attrAfter);
        EXPECT_EQ(ByOpen("c:\\work\\data.bin"), after);
    }

    TempWindows win;
    std::string root, host;
};

TEST_P(OutsideChangeTest, IsSeenAtTheNextCall) {
    ExpectTheChangeSeen();
}

// One file's transfer resolves its folders once; what it asks of the files themselves is
// still looked at by every call.
TEST_P(OutsideChangeTest, IsSeenAtTheNextCallWhileAResolutionHolds) {
    const ResolutionHold hold;
    ExpectTheChangeSeen();
}

const OutsideChange kChanges[] = {
    {"HiddenByStoredAttribute", true,
     [](const std::string& host) {
         ASSERT_EQ(setxattr(host.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
     },
     faArchive | faHidden},
    {"ArchiveClearedByStoredAttribute", true,
     [](const std::string& host) {
         ASSERT_EQ(setxattr(host.c_str(), "user.DOSATTRIB", "0x0", 3, 0), 0);
     },
     0},
    {"ReadOnlyByMode", false,
     [](const std::string& host) { ASSERT_EQ(chmod(host.c_str(), 0444), 0); },
     faArchive | faReadOnly},
    {"LongerKeepingItsTime", false,
     [](const std::string& host) {
         WriteBytes(host, "efghij", O_APPEND);
         SetStamp(host, kStamp);
     },
     faArchive},
    {"SameSizeNewTime", false,
     [](const std::string& host) {
         WriteBytes(host, "wxyz", 0);
         SetStamp(host, kStamp + 3600);
     },
     faArchive},
    {"ReplacedByRename", false,
     [](const std::string& host) {
         const std::string fresh = host + ".new";
         const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(write(fd, "0123456789", 10), 10);
         close(fd);
         SetStamp(fresh, kStamp + 7200);
         ASSERT_EQ(rename(fresh.c_str(), host.c_str()), 0);
     },
     faArchive | faReadOnly},
};

INSTANTIATE_TEST_SUITE_P(
    Changes, OutsideChangeTest,
    ::testing::Combine(::testing::ValuesIn(kChanges),
                       ::testing::Values(Maker::ThisProcess, Maker::OtherProcess)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Maker::ThisProcess ? "_ThisProcess" : "_OtherProcess");
    });

// An open (and the probe of one) takes a name its folder's listing gave as a regular file
// without looking at it first. Whatever another program has put in the file's place
// meanwhile, the open gives what a look would have: no FIFO, device or link leading outside is
// opened (nor does the open wait on one), a folder is refused, and a link beneath the root
// leads to its file. The same with the folders held and the reports of changes left unread,
// as within one transfer.
struct PutInPlace {
    const char* name;
    std::function<void(const std::string& host, const std::string& root)> make;
    int result;        // of every open
    std::int64_t size; // of the file opened
};

class FileReplacedBeforeItsOpenTest
    : public ::testing::TestWithParam<std::tuple<PutInPlace, bool>> {};

TEST_P(FileReplacedBeforeItsOpenTest, OpensWhatALookWouldFind) {
    const auto& [change, held] = GetParam();
    TempWindows win;
    const std::string root = win.MapDrive('c');
    const std::string host = root + "/work/data.bin";
    win.WriteFile("c:\\work\\data.bin", "abcd");
    win.WriteFile("c:\\work\\other.bin", "123456");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    std::optional<ResolutionHold> hold;
    if (held)
        hold.emplace();
    EXPECT_EQ(ByGetFAttr("c:\\work\\data.bin"), faArchive);
    ASSERT_EQ(unlink(host.c_str()), 0);
    change.make(host, root);
    for (OpenAccess access : {OpenAccess::Read, OpenAccess::Write, OpenAccess::ReadWrite}) {
        OpenedFile probed;
        EXPECT_EQ(DosProbeOpen("c:\\work\\data.bin", access, probed), change.result)
            << static_cast<int>(access);
        EXPECT_EQ(probed.State.Size, change.size);
        DosHandle handle = kNoHandle;
        OpenedFile found;
        EXPECT_EQ(DosOpenLooking("c:\\work\\data.bin", access, handle, found), change.result)
            << static_cast<int>(access);
        if (handle == kNoHandle)
            continue;
        EXPECT_EQ(found.State.Size, change.size);
        struct stat st {};
        ASSERT_EQ(fstat(handle, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(fcntl(handle, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_EQ(DosClose(handle), 0);
    }
}

const PutInPlace kPutInPlace[] = {
    {"Fifo",
     [](const std::string& host, const std::string&) { ASSERT_EQ(mkfifo(host.c_str(), 0666), 0); },
     DOS_FILE_NOT_FOUND, 0},
    {"LinkLeadingOutside",
     [](const std::string& host, const std::string&) {
         ASSERT_EQ(symlink("/etc/hostname", host.c_str()), 0);
     },
     DOS_FILE_NOT_FOUND, 0},
    {"Folder",
     [](const std::string& host, const std::string&) { ASSERT_EQ(mkdir(host.c_str(), 0755), 0); },
     DOS_ACCESS_DENIED, 0},
    {"LinkBeneathTheRoot",
     [](const std::string& host, const std::string& root) {
         ASSERT_EQ(symlink((root + "/work/other.bin").c_str(), host.c_str()), 0);
     },
     DOS_OK, 6},
    {"AnotherFile",
     [](const std::string& host, const std::string&) {
         const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(write(fd, "0123456789", 10), 10);
         close(fd);
     },
     DOS_OK, 10},
};

INSTANTIATE_TEST_SUITE_P(Kinds, FileReplacedBeforeItsOpenTest,
                         ::testing::Combine(::testing::ValuesIn(kPutInPlace), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Held" : "_Plain");
                         });

// A name another program adds or takes away shows in the very next search of the folder, and
// in the next report of entries left out where the DOS view cannot show it.
TEST(OutsideNamesTest, AddedAndRemovedNamesShowAtOnce) {
    TempWindows win;
    const std::string root = win.MapDrive('c');
    win.WriteFile("c:\\work\\kept.txt", "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    auto names = [] {
        std::vector<std::string> found;
        SearchRec rec;
        for (FindFirst("c:\\work\\*.*", 0x27, rec); DosError() == 0; FindNext(rec)) {
            found.push_back(rec.Name);
        }
        return found;
    };
    // The report of entries left out comes from the same kept listing.
    auto leftOut = [] {
        std::vector<std::string> found;
        std::vector<LeftOutEntry> entries;
        EXPECT_EQ(FindLeftOut("c:\\work", entries), DOS_OK);
        for (const auto& entry : entries)
            found.push_back(entry.Name);
        return found;
    };
    EXPECT_EQ(names(), std::vector<std::string>{"kept.txt"});
    EXPECT_TRUE(leftOut().empty());
    win.WriteFile(root + "/work/added.txt", "y");
    win.WriteFile(root + "/work/a:b", "y");
    ASSERT_EQ(mkfifo((root + "/work/pipe").c_str(), 0644), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"added.txt", "kept.txt"}));
    EXPECT_EQ(leftOut(), (std::vector<std::string>{"a:b", "pipe"}));
    ASSERT_EQ(unlink((root + "/work/kept.txt").c_str()), 0);
    ASSERT_EQ(unlink((root + "/work/pipe").c_str()), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"added.txt"});
    EXPECT_EQ(leftOut(), std::vector<std::string>{"a:b"});
}

// The layer's own changes in a folder while a resolution holds are kept in its listing, and
// the folder's state is taken once, as the hold ends: names another program adds or removes
// in the middle of them, or after the hold, show in the next search all the same.
TEST(OutsideNamesTest, NamesChangedBesideTheLayersOwnInAHoldShowAtOnce) {
    TempWindows win;
    const std::string root = win.MapDrive('c');
    win.WriteFile("c:\\work\\kept.txt", "x");
    win.WriteFile("c:\\work\\gone.txt", "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    auto names = [] {
        std::vector<std::string> found;
        SearchRec rec;
        for (FindFirst("c:\\work\\*.*", 0x27, rec); DosError() == 0; FindNext(rec))
            found.push_back(rec.Name);
        return found;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"gone.txt", "kept.txt"}));
    {
        const ResolutionHold hold;
        DosHandle handle = kNoHandle;
        ASSERT_EQ(DosCreate("c:\\work\\made.txt", handle), DOS_OK);
        ASSERT_EQ(DosClose(handle), DOS_OK);
        win.WriteFile(root + "/work/theirs.txt", "y");
        ASSERT_EQ(DosRename("c:\\work\\made.txt", "c:\\work\\moved.txt"), DOS_OK);
        ASSERT_EQ(unlink((root + "/work/gone.txt").c_str()), 0);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"kept.txt", "moved.txt", "theirs.txt"}));
    {
        const ResolutionHold hold;
        ASSERT_EQ(DosErase("c:\\work\\moved.txt"), DOS_OK);
    }
    win.WriteFile(root + "/work/later.txt", "z");
    EXPECT_EQ(names(), (std::vector<std::string>{"kept.txt", "later.txt", "theirs.txt"}));
}

// While a resolution holds, a folder renamed by another program is still the one the calls
// work in; the first call after the hold sees the rename.
TEST(OutsideNamesTest, AFolderRenamedDuringAHoldShowsOnceItEnds) {
    TempWindows win;
    const std::string root = win.MapDrive('c');
    win.WriteFile("c:\\work\\sub\\kept.txt", "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    WORD attr = 0;
    {
        const ResolutionHold hold;
        ASSERT_EQ(GetFAttr("c:\\work\\sub\\kept.txt", attr), DOS_OK);
        ASSERT_EQ(rename((root + "/work/sub").c_str(), (root + "/work/moved").c_str()), 0);
        EXPECT_EQ(GetFAttr("c:\\work\\sub\\kept.txt", attr), DOS_OK);
    }
    EXPECT_EQ(GetFAttr("c:\\work\\sub\\kept.txt", attr), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(GetFAttr("c:\\work\\moved\\kept.txt", attr), DOS_OK);
}

// The count and the search for folders tell files from folders by the kind the kept listing
// noted; a name that comes back as another kind, by another program's hand or the layer's own,
// shows as that kind in the very next search.
TEST(OutsideNamesTest, ANameOfAnotherKindShowsAtOnce) {
    TempWindows win;
    const std::string root = win.MapDrive('c');
    win.WriteFile("c:\\work\\one", "x");
    win.MakeDir("c:\\work\\two");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    auto folders = [] {
        std::vector<std::string> found;
        SearchRec rec;
        for (FindFirstFolder("c:\\work\\*.*", faDirectory, rec); DosError() == 0; FindNext(rec))
            found.push_back(rec.Name);
        return found;
    };
    auto files = [] { return CountFound("c:\\work\\*.*", 0x27, 301); };
    EXPECT_EQ(folders(), (std::vector<std::string>{".", "..", "two"}));
    EXPECT_EQ(files(), 1);

    ASSERT_EQ(unlink((root + "/work/one").c_str()), 0);
    ASSERT_EQ(mkdir((root + "/work/one").c_str(), 0755), 0);
    EXPECT_EQ(folders(), (std::vector<std::string>{".", "..", "one", "two"}));
    EXPECT_EQ(files(), 0);
    ASSERT_EQ(rmdir((root + "/work/two").c_str()), 0);
    win.WriteFile(root + "/work/two", "y");
    EXPECT_EQ(folders(), (std::vector<std::string>{".", "..", "one"}));
    EXPECT_EQ(files(), 1);

    ASSERT_EQ(RmDir("c:\\work\\one"), 0);
    DosHandle handle;
    ASSERT_EQ(DosCreate("c:\\work\\one", handle), 0);
    (void)DosClose(handle);
    EXPECT_EQ(files(), 2);
    ASSERT_EQ(DosErase("c:\\work\\two"), 0);
    ASSERT_EQ(MkDir("c:\\work\\two"), 0);
    EXPECT_EQ(folders(), (std::vector<std::string>{".", "..", "two"}));
    EXPECT_EQ(files(), 1);
}

} // namespace
