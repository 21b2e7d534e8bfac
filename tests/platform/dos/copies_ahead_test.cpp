#include "platform/dos/copies_ahead.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/opened_file.h"
#include "platform/host/layer_temp_files.h"
#include "tests/support/temp_windows.h"

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::time_t kStamp = 1700000000;

// Only a file left alone for a moment is copied ahead (one changed just now could change again
// unseen within the clock's tick): the files a test made are given that moment.
void LetSettle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

class CopiesAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        win.MapDrive('c');
        win.MapDrive('d');
        win.WriteFile("c:\\one\\a.txt", "new contents of a", kStamp);
        win.WriteFile("c:\\one\\b.txt", "new contents of b", kStamp);
        win.WriteFile("d:\\two\\a.txt", "old a", kStamp - 100);
        LetSettle();
    }

    // Every entry of a host folder, the hidden ones too.
    std::set<std::string> Entries(const std::string& host) {
        std::set<std::string> names;
        if (DIR* dir = opendir(host.c_str())) {
            while (dirent* entry = readdir(dir))
                names.insert(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    // Opens the source as a transfer does and offers it the copy made ahead for target.
    bool Offer(AheadCopy& copy, const char* source, const char* target, bool named) {
        DosHandle opened = kNoHandle;
        OpenedFile found;
        EXPECT_EQ(DosOpenLooking(source, OpenAccess::Read, opened, found), DOS_OK);
        const bool taken = TakeCopyAhead(copy, opened, target, named, tempPath, handle);
        (void)DosClose(opened);
        return taken;
    }

    std::string Contents(DosHandle file) {
        std::string text(100, '\0');
        const ssize_t got = pread(file, text.data(), text.size(), 0);
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return text;
    }

    TempWindows win;
    std::string tempPath;
    DosHandle handle = kNoHandle;
};

// A copy made ahead stands for the transfer's own: named beside an existing target, unnamed for
// a new one, it holds the source's data and bits, and is placed as the transfer's file is.
TEST_F(CopiesAheadTest, TakenWhereTheSourceIsTheFileCopied) {
    ASSERT_EQ(chmod(win.Host("c:\\one\\a.txt").c_str(), 0640), 0);
    LetSettle();
    CopiesAhead ahead("c:\\one", "d:\\two", {"A.TXT", "b.txt"});
    ahead.Settle();

    AheadCopy first = ahead.Take(0);
    ASSERT_TRUE(first.Made());
    ASSERT_TRUE(Offer(first, "c:\\one\\a.txt", "d:\\two\\a.txt", true));
    EXPECT_FALSE(first.Made());
    EXPECT_TRUE(IsLayerTempName(tempPath.substr(tempPath.rfind('\\') + 1))) << tempPath;
    struct stat st {};
    ASSERT_EQ(fstat(handle, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Contents(handle), "new contents of a");
    ASSERT_EQ(DosClose(handle), DOS_OK);
    ASSERT_EQ(ReplaceFile(tempPath, "d:\\two\\a.txt"), DOS_OK);
    EXPECT_EQ(win.ReadFile("d:\\two\\a.txt"), "new contents of a");

    AheadCopy second = ahead.Take(1);
    ASSERT_TRUE(Offer(second, "c:\\one\\b.txt", "d:\\two\\b.txt", false));
    EXPECT_TRUE(tempPath.empty());
    EXPECT_FALSE(win.Exists("d:\\two\\b.txt"));
    ASSERT_EQ(PlaceUnnamedFile(handle, "d:\\two\\b.txt"), DOS_OK);
    ASSERT_EQ(DosClose(handle), DOS_OK);
    EXPECT_EQ(win.ReadFile("d:\\two\\b.txt"), "new contents of b");
    EXPECT_EQ(Entries(win.Host("d:\\two")), (std::set<std::string>{".", "..", "a.txt", "b.txt"}));
}

// Whatever happened to the source or the target's folder since the copy was made, the copy is
// not taken (the transfer copies the file as it finds it), and nothing is left of it.
TEST_F(CopiesAheadTest, DroppedWhereTheFilesAreOthersSinceTheCopy) {
    struct Case {
        const char* what;
        std::function<void(TempWindows&)> change;
    };
    const std::vector<Case> cases = {
        {"rewritten in place with its old size and stamp",
         [](TempWindows& w) {
             FILE* file = std::fopen(w.Host("c:\\one\\a.txt").c_str(), "r+");
             ASSERT_NE(file, nullptr);
             std::fputs("NEW", file);
             std::fclose(file);
             w.SetMtime("c:\\one\\a.txt", kStamp);
         }},
        {"grown",
         [](TempWindows& w) { w.WriteFile("c:\\one\\a.txt", "new contents of a!", kStamp); }},
        {"another file renamed over it",
         [](TempWindows& w) {
             w.WriteFile("c:\\one\\other.txt", "new contents of x", kStamp);
             ASSERT_EQ(
                 rename(w.Host("c:\\one\\other.txt").c_str(), w.Host("c:\\one\\a.txt").c_str()), 0);
         }},
        {"the target's folder put aside and made again",
         [](TempWindows& w) {
             ASSERT_EQ(rename(w.Host("d:\\two").c_str(), w.Host("d:\\old").c_str()), 0);
             w.WriteFile("d:\\two\\a.txt", "old a", kStamp - 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopiesAhead ahead("c:\\one", "d:\\two", {"a.txt"});
        ahead.Settle();
        c.change(win);
        AheadCopy copy = ahead.Take(0);
        ASSERT_TRUE(copy.Made());
        EXPECT_FALSE(Offer(copy, "c:\\one\\a.txt", "d:\\two\\a.txt", true));
        EXPECT_EQ(handle, kNoHandle);
        EXPECT_TRUE(tempPath.empty());
        copy = AheadCopy{};
        EXPECT_EQ(Entries(win.Host("d:\\two")), (std::set<std::string>{".", "..", "a.txt"}));
        // The next case starts from the files as they were.
        if (win.Exists("d:\\old")) {
            ASSERT_EQ(system(("rm -rf '" + win.Host("d:\\old") + "'").c_str()), 0);
        }
        win.WriteFile("c:\\one\\a.txt", "new contents of a", kStamp);
        LetSettle();
    }
}

// Copies not taken go with the run: the target's folder holds nothing it did not hold before.
TEST_F(CopiesAheadTest, CopiesNotTakenLeaveNothing) {
    const auto before = Entries(win.Host("d:\\two"));
    {
        CopiesAhead ahead("c:\\one", "d:\\two", {"a.txt", "b.txt"});
        ahead.Settle();
        // The first is passed over by taking the second, which is then not placed.
        AheadCopy second = ahead.Take(1);
        EXPECT_TRUE(second.Made());
    }
    EXPECT_EQ(Entries(win.Host("d:\\two")), before);
}

// A file too large to be worth it, a name that is not one file, a file changed just now and a
// target volume short of room are copied in their turn, not ahead.
TEST_F(CopiesAheadTest, SomeFilesAreCopiedOnlyInTheirTurn) {
    win.WriteFile("c:\\one\\big.dat", std::string(CopiesAhead::kMaxFileBytes + 1, 'x'));
    win.WriteFile("c:\\one\\Twin.txt", "one");
    win.WriteFile("c:\\one\\twin.TXT", "two");
    LetSettle();
    win.WriteFile("c:\\one\\fresh.txt", "just written");
    {
        CopiesAhead ahead("c:\\one", "d:\\two",
                          {"big.dat", "twin.txt", "none.txt", "fresh.txt", "b.txt"});
        ahead.Settle();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FALSE(ahead.Take(i).Made()) << i;
        // The one settled file of the list is copied ahead.
        EXPECT_TRUE(ahead.Take(4).Made());
    }
    const std::string small = win.Host("d:\\two");
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here (needs root in a mount namespace)";
    {
        CopiesAhead ahead("c:\\one", "d:\\two", {"a.txt"});
        ahead.Settle();
        EXPECT_FALSE(ahead.Take(0).Made());
    }
    umount2(small.c_str(), MNT_DETACH);
}

} // namespace
