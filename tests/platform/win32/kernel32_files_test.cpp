// The kernel32 stand-ins over the drive map: searches that see long names and aliases, the
// current directory in both forms, and copies that keep time and attributes.
#include "platform/dos/attributes.h"
#include "platform/dos/directory.h"
#include "platform/dos/find.h"
#include "platform/win32/kernel32_files.h"
#include "tests/support/temp_windows.h"
#include "tests/support/win95_volume.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Found = std::vector<std::pair<std::string, std::string>>; // long name, alias

// Search results are compared as whole lists, so a test checks names, aliases, order and count in
// one step.
class Kernel32FilesTest : public testing::Test {
protected:
    // The volume has to be mounted on d: before any file is written there. README.TXT already fits
    // the short form and so stands for files without an alias. The fixed time on Project Plan.txt
    // is what the copy test later expects to find on the copy.
    void SetUp() override {
        volume = &session.Mount(windows, 'd');
        windows.MapDrive('e'); // a plain host drive, without aliases
        windows.WriteFile("d:\\docs\\Project Plan.txt", "the plan", 1'600'000'000);
        windows.WriteFile("d:\\docs\\README.TXT", "read me");
        windows.MakeDir("d:\\docs\\Old Letters");
    }
    // A search left open by a test, or by a kernel32 function that searches internally, makes that
    // test fail here.
    void TearDown() override { EXPECT_EQ(kernel32::OpenSearchCount(), 0); }

    // Collects the matches in the order the search reports them. When nothing matches there is no
    // handle to close, and the function returns at once, so the caller can still read the error of
    // FindFirstFileA.
    Found Search(const std::string& pattern) {
        Found found;
        WIN32_FIND_DATA data;
        const DWORD search = kernel32::FindFirstFileA(pattern.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE32)
            return found;
        // FindFirstFileA has already filled data with the first match, so the body must run once
        // before FindNextFileA overwrites it.
        do {
            found.emplace_back(data.cFileName, data.cAlternateFileName);
        } while (kernel32::FindNextFileA(search, &data));
        // Checked before FindClose, so that the error read is the one the last FindNextFileA left.
        // It also proves that the loop ended because the matches ran out.
        EXPECT_EQ(kernel32::GetLastError(), ERROR_NO_MORE_FILES32);
        kernel32::FindClose(search);
        return found;
    }

    TempWindows windows;
    // Declared after windows and therefore destroyed before it, while the temporary files are
    // still in place.
    Windows95Session session;
    // Borrowed from session, which hands out a reference to it; the fixture must not delete it.
    Win95Volume* volume = nullptr;
};

TEST_F(Kernel32FilesTest, ExactNamesFindTheFileByLongNameOrAlias) {
    const Found plan{{"Project Plan.txt", "PROJEC~1.TXT"}};
    // Case does not matter in either form, and whichever form is asked for, the result carries the
    // stored spelling and the alias together.
    EXPECT_EQ(Search("d:\\docs\\projec~1.txt"), plan);
    EXPECT_EQ(Search("d:\\DOCS\\project plan.TXT"), plan);
    EXPECT_EQ(Search("d:\\docs\\readme.txt"), (Found{{"README.TXT", ""}}));
    EXPECT_TRUE(Search("d:\\docs\\missing.txt").empty());
    EXPECT_EQ(kernel32::GetLastError(), ERROR_FILE_NOT_FOUND32);
}

TEST_F(Kernel32FilesTest, AWildcardBelowTheRootAlsoReportsDotAndDotDot) {
    // Old Letters shows that *.* also matches a name without a period. The comparison depends on
    // order: the dot entries come first, then the names.
    EXPECT_EQ(Search("d:\\docs\\*.*"), (Found{{".", ""},
                                              {"..", ""},
                                              {"Old Letters", "OLDLET~1"},
                                              {"Project Plan.txt", "PROJEC~1.TXT"},
                                              {"README.TXT", ""}}));
    // The root has no dot entries, so docs stands alone. Its empty alias means that the name is
    // already a valid short name.
    EXPECT_EQ(Search("d:\\*.*"), (Found{{"docs", ""}}));
}

TEST_F(Kernel32FilesTest, APlainDriveHasNoAliases) {
    windows.WriteFile("e:\\Long Name.txt", "");
    EXPECT_EQ(Search("e:\\long name.txt"), (Found{{"Long Name.txt", ""}}));
}

TEST_F(Kernel32FilesTest, TheCurrentDirectoryIsShortForDosAndLongForTheSystem) {
    ASSERT_TRUE(kernel32::SetCurrentDirectoryA("d:\\docs\\Old Letters"));
    std::string dir;
    // Drive 0 asks for the current drive. The DOS side must get the alias, because the long folder
    // name does not fit its short form.
    ASSERT_EQ(GetDir(0, dir), 0);
    EXPECT_EQ(dir, "d:\\docs\\OLDLET~1");

    char buffer[261];
    EXPECT_EQ(kernel32::GetCurrentDirectoryA(sizeof buffer, buffer), 19u);
    EXPECT_STREQ(buffer, "d:\\docs\\Old Letters");
    // With a buffer that is too small the result is the size needed, null included: 19 + 1 = 20. A
    // caller tells the two cases apart by comparing the result with the size it passed.
    EXPECT_EQ(kernel32::GetCurrentDirectoryA(5, buffer), 20u);

    EXPECT_FALSE(kernel32::SetCurrentDirectoryA("d:\\docs\\No Such Folder"));
    // A path that exists but names a file is refused as well, with the path error. Neither failed
    // call may move the current directory, which the GetDir below confirms.
    EXPECT_FALSE(kernel32::SetCurrentDirectoryA("d:\\docs\\Project Plan.txt"));
    EXPECT_EQ(kernel32::GetLastError(), ERROR_PATH_NOT_FOUND32);
    ASSERT_EQ(GetDir(0, dir), 0);
    EXPECT_EQ(dir, "d:\\docs\\OLDLET~1");
}

TEST_F(Kernel32FilesTest, CopyKeepsTimeAndAttributesAndRefusesWhatItMayNotReplace) {
    ASSERT_EQ(SetFAttr("d:\\docs\\projec~1.txt", faReadOnly | faArchive), 0);
    // The source is named by its alias, but the target has to be given its long name, because
    // nothing on e: would translate an alias.
    ASSERT_TRUE(kernel32::CopyFileA("d:\\docs\\projec~1.txt", "e:\\Project Plan.txt", FALSE));
    EXPECT_EQ(windows.ReadFile("e:\\Project Plan.txt"), "the plan");
    EXPECT_EQ(windows.Mtime("e:\\Project Plan.txt"), 1'600'000'000);
    EXPECT_EQ(kernel32::GetFileAttributesA("e:\\Project Plan.txt"), DWORD{faReadOnly | faArchive});

    // The copy is read-only now, and a read-only file is never replaced.
    EXPECT_FALSE(kernel32::CopyFileA("d:\\docs\\readme.txt", "e:\\Project Plan.txt", FALSE));
    EXPECT_EQ(kernel32::GetLastError(), ERROR_ACCESS_DENIED32);
    // Project Plan.txt on d: is read-only too, yet with TRUE as the last argument the error is
    // that the file exists. The existence test takes precedence over the read-only one.
    EXPECT_FALSE(kernel32::CopyFileA("d:\\docs\\readme.txt", "d:\\docs\\Project Plan.txt", TRUE));
    EXPECT_EQ(kernel32::GetLastError(), ERROR_FILE_EXISTS32);
    EXPECT_EQ(windows.ReadFile("e:\\Project Plan.txt"), "the plan");
    // A missing source must be noticed before the target is created, or an empty e:\gone.txt would
    // stay behind.
    EXPECT_FALSE(kernel32::CopyFileA("d:\\docs\\gone.txt", "e:\\gone.txt", FALSE));
    EXPECT_FALSE(windows.Exists("e:\\gone.txt"));
}

TEST_F(Kernel32FilesTest, DirectoriesAndFilesAreMadeAndRemovedUnderLongNames) {
    EXPECT_TRUE(kernel32::CreateDirectoryA("d:\\docs\\New Folder Here", nullptr));
    // AliasOf takes the path without its drive letter. The spaces are dropped and the basis is cut
    // to six characters, which leaves room for ~1.
    EXPECT_EQ(volume->AliasOf("\\docs\\New Folder Here"), "NEWFOL~1");
    // The alias counts as a name already in use, so no second folder can be created under it.
    EXPECT_FALSE(kernel32::CreateDirectoryA("d:\\docs\\newfol~1", nullptr));
    EXPECT_EQ(kernel32::GetLastError(), ERROR_ALREADY_EXISTS32);
    EXPECT_TRUE(kernel32::RemoveDirectoryA("d:\\docs\\newfol~1"));
    EXPECT_FALSE(windows.Exists("d:\\docs\\New Folder Here"));

    EXPECT_TRUE(kernel32::SetFileAttributesA("d:\\docs\\Project Plan.txt", faHidden));
    // The value is exactly faHidden: setting attributes replaces the whole set instead of adding
    // to it, and the change made under the long name shows under the alias.
    EXPECT_EQ(kernel32::GetFileAttributesA("d:\\docs\\projec~1.txt"), DWORD{faHidden});
    EXPECT_TRUE(kernel32::SetFileAttributesA("d:\\docs\\Project Plan.txt", faArchive));
    EXPECT_TRUE(kernel32::DeleteFileA("d:\\docs\\projec~1.txt"));
    EXPECT_FALSE(windows.Exists("d:\\docs\\Project Plan.txt"));
    // Once the file is gone its alias must stop resolving too, and the call answers with the
    // invalid value instead of a set of attributes.
    EXPECT_EQ(kernel32::GetFileAttributesA("d:\\docs\\projec~1.txt"), INVALID_FILE_ATTRIBUTES32);
}

} // namespace
