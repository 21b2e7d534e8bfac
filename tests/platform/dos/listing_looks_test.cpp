#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/dos/listing_looks.h"
#include "tests/support/temp_windows.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One record of a search, all that a caller sees of it.
struct Record {
    std::string name;
    int attr;
    std::int64_t size;
    DWORD time;
    bool operator==(const Record&) const = default;
};

// What the three searches over a folder give: the full search, the count and the search for
// folders, with the error each ends with.
struct Searches {
    std::vector<Record> full;
    int fullError = 0;
    int count = 0;
    int countError = 0;
    std::vector<Record> folders;
    int foldersError = 0;
    bool operator==(const Searches&) const = default;
};

void PrintTo(const Searches& searches, std::ostream* os) {
    *os << "full (error " << searches.fullError << "):";
    for (const auto& record : searches.full)
        *os << " " << record.name << "/" << record.attr << "/" << record.size << "/" << record.time;
    *os << "; count " << searches.count << " (error " << searches.countError << ")";
    *os << "; folders (error " << searches.foldersError << "):";
    for (const auto& record : searches.folders)
        *os << " " << record.name;
}

std::vector<Record> Records(bool foldersOnly, const std::string& pattern, WORD attr, int& error) {
    std::vector<Record> found;
    SearchRec rec;
    if (foldersOnly)
        FindFirstFolder(pattern, attr, rec);
    else
        FindFirst(pattern, attr, rec);
    error = DosError();
    for (; DosError() == 0; FindNext(rec))
        found.push_back({rec.Name, rec.Attr, rec.Size, rec.Time});
    return found;
}

Searches Search(const std::string& pattern, WORD attr) {
    Searches searches;
    searches.full = Records(false, pattern, attr, searches.fullError);
    searches.count = CountFound(pattern, attr, 301);
    searches.countError = DosError();
    searches.folders = Records(true, pattern, attr, searches.foldersError);
    return searches;
}

bool Shows(const std::vector<Record>& records, const std::string& name) {
    return std::any_of(records.begin(), records.end(),
                       [&](const Record& record) { return record.name == name; });
}

// The spread of the looks for as long as the object lives.
class SpreadForTest {
public:
    explicit SpreadForTest(LookSpread spread) : before_(SetLookSpreadForTests(std::move(spread))) {}
    ~SpreadForTest() { SetLookSpreadForTests(std::move(before_)); }
    SpreadForTest(const SpreadForTest&) = delete;
    SpreadForTest& operator=(const SpreadForTest&) = delete;

private:
    LookSpread before_;
};

// The ways the looks of a large folder are taken: one after another, spread as the program
// spreads them, and over many helpers taking a few names each.
struct SpreadCase {
    const char* name;
    int helpers; // -1: the program's own spread
    std::size_t threshold;
};

void PrintTo(const SpreadCase& row, std::ostream* os) {
    *os << row.name;
}

LookSpread SpreadOf(const SpreadCase& row) {
    if (row.helpers < 0)
        return DefaultLookSpread();
    return LookSpread{row.helpers, row.threshold, {}};
}

constexpr SpreadCase kSpreads[] = {
    {"Default", -1, 0},
    {"ManyHelpers", 7, 2},
};

constexpr SpreadCase kSerial = {"Serial", 0, 0};

// An entry of the folder under test, made by the test.
enum class Kind { File, Folder, Link, Fifo };

struct Entry {
    const char* name;
    Kind kind;
    const char* target = ""; // of a link; "@" stands for the drive's host root
    WORD attr = 0;           // set through the layer when not 0
};

// Case twins in both orders, a first twin that is invisible (a FIFO, a dangling link, a link
// leading outside), links of every kind, stored and derived attributes, dotted names.
const Entry kEntries[] = {
    {"Twin", Kind::File},
    {"twin", Kind::Folder},
    {"Abc", Kind::Folder},
    {"abc", Kind::File},
    {"Pipe", Kind::Fifo},
    {"pipe", Kind::File},
    {"LOST", Kind::Link, "nowhere"},
    {"lost", Kind::File},
    {"Out", Kind::Link, "/"},
    {"out", Kind::Folder},
    {"fifo", Kind::Fifo},
    {"sub", Kind::Folder},
    {"filelink.txt", Kind::Link, "f001.txt"},
    {"folderlink", Kind::Link, "sub"},
    {"chain.txt", Kind::Link, "filelink.txt"},
    {"absolute.txt", Kind::Link, "@/big/f002.txt"},
    {"outside.txt", Kind::Link, "/etc/hostname"},
    {"dangling.txt", Kind::Link, "nothing.txt"},
    {"loop1", Kind::Link, "loop2"},
    {"loop2", Kind::Link, "loop1"},
    {"upwards", Kind::Link, ".."},
    {".dotted", Kind::File},
    {".dotfolder", Kind::Folder},
    {"hidden.txt", Kind::File, "", faHidden | faArchive},
    {"system.sys", Kind::File, "", faSysFile},
    {"readonly.txt", Kind::File, "", faReadOnly | faArchive},
    {"rosub", Kind::Folder, "", faReadOnly},
    {"hiddensub", Kind::Folder, "", faHidden},
};

// A folder of many files with every kind of entry between them, large enough for its looks to
// be spread, and two names removed between the reading of the folder and the looks.
class ListingLooksTest : public ::testing::TestWithParam<SpreadCase> {
protected:
    void SetUp() override {
        root = win.MapDrive('c');
        for (int i = 0; i < 150; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%03d.txt", i);
            win.WriteFile(root + "/big/" + name, std::string(i * 7, 'x'), 1'600'000'000 + i * 3600);
        }
        for (const Entry& entry : kEntries) {
            const std::string host = root + "/big/" + entry.name;
            switch (entry.kind) {
            case Kind::File:
                win.WriteFile(host, entry.name);
                break;
            case Kind::Folder:
                win.MakeDir(host);
                break;
            case Kind::Link: {
                std::string target = entry.target;
                if (target[0] == '@')
                    target = root + target.substr(1);
                ASSERT_EQ(symlink(target.c_str(), host.c_str()), 0) << entry.name;
                break;
            }
            case Kind::Fifo:
                ASSERT_EQ(mkfifo(host.c_str(), 0644), 0);
                break;
            }
            if (entry.attr != 0) {
                ASSERT_EQ(SetFAttr("c:\\big\\" + std::string(entry.name), entry.attr), 0);
            }
        }
        DosHandle handle;
        ASSERT_EQ(CreateTempBeside("c:\\big\\f003.txt", temp, handle), 0);
        (void)DosClose(handle);
    }

    // Makes the names that the hook removes between the folder's reading and the looks. The
    // times stay the same from search to search, the folder's own included.
    void MakeDoomed() {
        win.WriteFile(root + "/big/Zgone", "shadowing zgone until removed", kTime);
        win.WriteFile(root + "/big/zgone", "shown once Zgone is gone", kTime);
        win.WriteFile(root + "/big/gone.txt", "removed", kTime);
        win.SetMtime(root + "/big", kTime);
    }

    static constexpr std::time_t kTime = 1'700'000'000;

    // The searches with the looks spread as row says, the doomed names made before each
    // search and removed once the folder has been read.
    Searches SearchSpread(const SpreadCase& row, WORD attr) {
        LookSpread spread = SpreadOf(row);
        spread.beforeLooks = [this] {
            for (const char* name : {"/big/Zgone", "/big/gone.txt"}) {
                if (unlink((root + name).c_str()) == 0)
                    ++removedMeanwhile;
            }
            win.SetMtime(root + "/big", kTime);
        };
        SpreadForTest inForce(std::move(spread));
        Searches searches;
        MakeDoomed();
        searches.full = Records(false, "c:\\big\\*.*", attr, searches.fullError);
        MakeDoomed();
        searches.count = CountFound("c:\\big\\*.*", attr, 301);
        searches.countError = DosError();
        MakeDoomed();
        searches.folders = Records(true, "c:\\big\\*.*", attr, searches.foldersError);
        return searches;
    }

    TempWindows win;
    std::string root;
    std::string temp;
    int removedMeanwhile = 0;
};

TEST_P(ListingLooksTest, GivesWhatTheLooksOneAfterAnotherGive) {
    for (WORD attr : {WORD{faArchive | faReadOnly}, WORD{0x27}, WORD{0x37}}) {
        SCOPED_TRACE(attr);
        removedMeanwhile = 0;
        const Searches serial = SearchSpread(kSerial, attr);
        // Each of the three searches read the folder with the doomed names in it.
        EXPECT_EQ(removedMeanwhile, 6);
        removedMeanwhile = 0;
        const Searches spread = SearchSpread(GetParam(), attr);
        EXPECT_EQ(removedMeanwhile, 6);
        EXPECT_EQ(spread, serial);

        ASSERT_EQ(spread.fullError, DOS_OK);
        const auto& full = spread.full;
        // The first visible twin in byte order is the one shown, whatever comes after it.
        EXPECT_TRUE(Shows(full, "Twin"));
        EXPECT_FALSE(Shows(full, "twin"));
        EXPECT_FALSE(Shows(full, "abc"));
        EXPECT_EQ(Shows(full, "Abc"), (attr & faDirectory) != 0);
        for (const char* invisibleFirst : {"Pipe", "LOST", "Out"})
            EXPECT_FALSE(Shows(full, invisibleFirst)) << invisibleFirst;
        EXPECT_TRUE(Shows(full, "pipe"));
        EXPECT_EQ(Shows(full, "hidden.txt"), (attr & faHidden) != 0);
        EXPECT_EQ(Shows(full, "system.sys"), (attr & faSysFile) != 0);
        EXPECT_TRUE(Shows(full, "lost"));
        EXPECT_EQ(Shows(full, "out"), (attr & faDirectory) != 0);
        // A name gone since the folder was read is left out, and its twin takes its place.
        EXPECT_FALSE(Shows(full, "Zgone"));
        EXPECT_FALSE(Shows(full, "gone.txt"));
        EXPECT_TRUE(Shows(full, "zgone"));
        for (const char* invisible : {"fifo", "outside.txt", "dangling.txt", "loop1", "loop2"}) {
            EXPECT_FALSE(Shows(full, invisible)) << invisible;
        }
        EXPECT_TRUE(Shows(full, "filelink.txt"));
        EXPECT_TRUE(Shows(full, "chain.txt"));
        EXPECT_TRUE(Shows(full, "absolute.txt"));
        EXPECT_EQ(Shows(full, "folderlink"), (attr & faDirectory) != 0);
        EXPECT_EQ(Shows(full, ".dotted"), (attr & faHidden) != 0);
        EXPECT_TRUE(Shows(full, "readonly.txt"));
        EXPECT_FALSE(Shows(full, std::filesystem::path(temp).filename().string()));
        EXPECT_TRUE(std::is_sorted(full.begin(), full.end(),
                                   [](const auto& a, const auto& b) { return a.name < b.name; }));
    }
    (void)DosErase(temp);
}

INSTANTIATE_TEST_SUITE_P(Spreads, ListingLooksTest, ::testing::ValuesIn(kSpreads),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs a command line quietly; true when it exited with 0.
bool Run(const std::string& command) {
    return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

// A real ext4 volume, mounted read-only from an image, in which the inodes of some files are
// damaged (their checksums no longer match), as on a failing disk: looking at such a file
// fails with EBADMSG, while the folder's names can still be read.
class DamagedVolume {
public:
    // Makes folder/volume.img from the tree at folder/tree, damages the named files' inodes
    // and mounts the image at folder/volume.
    DamagedVolume(const std::string& folder, const std::vector<std::string>& damaged)
        : image_(folder + "/volume.img"), mountPoint_(folder + "/volume") {
        if (geteuid() != 0) {
            skipReason_ = "only root can mount the damaged volume";
            return;
        }
        if (!Run("command -v mkfs.ext4 && command -v debugfs")) {
            skipReason_ = "mkfs.ext4 or debugfs is missing";
            return;
        }
        if (!Run("truncate -s 16M '" + image_ + "'") ||
            !Run("mkfs.ext4 -q -F -O metadata_csum -d '" + folder + "/tree' '" + image_ + "'")) {
            skipReason_ = "the image could not be made";
            return;
        }
        for (const std::string& name : damaged) {
            if (!Run("debugfs -w -R 'sif \"" + name + "\" checksum 0x1234' '" + image_ + "'")) {
                skipReason_ = "debugfs could not damage " + name;
                return;
            }
        }
        std::filesystem::create_directory(mountPoint_);
        if (!Run("mount -o loop,ro,errors=continue '" + image_ + "' '" + mountPoint_ + "'")) {
            skipReason_ = "no loop device can be mounted here";
            return;
        }
        mounted_ = true;
    }

    ~DamagedVolume() {
        if (mounted_ && !Run("umount '" + mountPoint_ + "'"))
            Run("umount -l '" + mountPoint_ + "'");
    }

    DamagedVolume(const DamagedVolume&) = delete;
    DamagedVolume& operator=(const DamagedVolume&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& SkipReason() const { return skipReason_; }
    const std::string& MountPoint() const { return mountPoint_; }

private:
    std::string image_;
    std::string mountPoint_;
    std::string skipReason_;
    bool mounted_ = false;
};

// An entry that cannot be looked at fails the listing however the looks are spread, unless a
// visible twin before it shadows it: the listing never looks at that one.
class DamagedEntryTest : public ::testing::TestWithParam<SpreadCase> {
protected:
    TempWindows win;
};

TEST_P(DamagedEntryTest, FailsTheListingUnlessShadowed) {
    const std::string tree = win.Root() + "/ext4/tree";
    for (const char* folder : {"/failing/", "/shadowed/"}) {
        for (int i = 0; i < 120; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%03d.txt", i);
            win.WriteFile(tree + folder + name, "x");
        }
    }
    win.WriteFile(tree + "/shadowed/Twin.txt", "shown");
    win.WriteFile(tree + "/shadowed/twin.txt", "damaged");
    DamagedVolume volume(win.Root() + "/ext4", {"/failing/f077.txt", "/shadowed/twin.txt"});
    if (!volume.Mounted())
        GTEST_SKIP() << volume.SkipReason();
    struct stat st;
    ASSERT_NE(stat((volume.MountPoint() + "/failing/f077.txt").c_str(), &st), 0);
    ASSERT_NE(errno, ENOENT);
    win.MapDriveTo('d', volume.MountPoint());

    Searches serial, spread;
    {
        SpreadForTest inForce(SpreadOf(kSerial));
        serial = Search("d:\\failing\\*.*", 0x27);
    }
    {
        SpreadForTest inForce(SpreadOf(GetParam()));
        spread = Search("d:\\failing\\*.*", 0x27);
    }
    EXPECT_EQ(spread, serial);
    // No part of the folder passes for all of it: a mirror run would delete the rest.
    EXPECT_EQ(spread.fullError, DOS_PATH_NOT_FOUND);
    EXPECT_TRUE(spread.full.empty());

    {
        SpreadForTest inForce(SpreadOf(kSerial));
        serial = Search("d:\\shadowed\\*.*", 0x27);
    }
    {
        SpreadForTest inForce(SpreadOf(GetParam()));
        spread = Search("d:\\shadowed\\*.*", 0x27);
    }
    EXPECT_EQ(spread, serial);
    ASSERT_EQ(spread.fullError, DOS_OK);
    EXPECT_EQ(spread.full.size(), 121u);
    EXPECT_TRUE(Shows(spread.full, "Twin.txt"));
    EXPECT_FALSE(Shows(spread.full, "twin.txt"));
}

INSTANTIATE_TEST_SUITE_P(Spreads, DamagedEntryTest, ::testing::ValuesIn(kSpreads),
                         [](const auto& info) { return std::string(info.param.name); });

// A look that throws (no memory left) reaches the caller on its own thread, after the other
// looks have ended, and the helpers serve the next listing as before.
TEST(LookAtEachTest, CallsEachLookOnceAndPassesOnWhatOneThrows) {
    SpreadForTest inForce(LookSpread{3, 2, {}});
    for (int round = 0; round < 3; ++round) {
        std::vector<std::atomic<int>> calls(500);
        LookAtEach(calls.size(), [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < calls.size(); ++i)
            ASSERT_EQ(calls[i].load(), 1) << i;

        std::atomic<int> made{0};
        EXPECT_THROW(LookAtEach(500,
                                [&](std::size_t i) {
                                    ++made;
                                    if (i == 250)
                                        throw std::bad_alloc();
                                }),
                     std::bad_alloc);
        EXPECT_GE(made.load(), 1);
        EXPECT_LE(made.load(), 500);
    }
}

} // namespace
