// Typed long directory paths turned into short ones, and the main window's long-name
// directory listing.
#include "fileops/long_name_paths.h"
#include "fileops/long_names.h"
#include "fileops/win32_functions.h"
#include "platform/dos/attributes.h"
#include "platform/dos/directory.h"
#include "platform/dos/find.h"
#include "platform/win32/kernel32_files.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"
#include "tests/support/win95_volume.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs the path lookups and the directory listing against simulated Windows 95 volumes on drives c
// and d that hold a few long-named folders. SetUp mounts the drives before it makes the folders,
// and starts the bridge before it binds the 32-bit functions. The tests then compare returned
// paths and listings, and DerivePaths reuses the same folders for its table. TearDown requires
// that no kernel32 search was left open.
class LongNamePathsTest : public testing::Test {
protected:
    void SetUp() override {
        session.Mount(windows, 'c');
        session.Mount(windows, 'd');
        windows.MakeDir("d:\\Work Files\\Project Plans");
        windows.MakeDir("d:\\Work Files\\Archive");
        windows.MakeDir("d:\\Work Files\\Hidden Things");
        windows.WriteFile("d:\\Work Files\\Notes About Work.txt", "");
        // The two attributes feed the listing test: a hidden folder still shows there, one with
        // the archive bit does not. ShortPathOf finds the archived folder all the same.
        ASSERT_EQ(SetFAttr("d:\\Work Files\\Hidden Things", faHidden), 0);
        ASSERT_EQ(SetFAttr("d:\\Work Files\\Archive", faArchive), 0);
        windows.MakeDir("c:\\Top Level");
        program.flags.IsWin95 = 1;
        program.options.UseLongFileNames = 1;
        program.bridge.Start();
        BindWin32Functions(program);
    }
    void TearDown() override { EXPECT_EQ(kernel32::OpenSearchCount(), 0); }

    TempWindows windows;
    Windows95Session session;
    ScriptedUi ui;
    Program program;
};

// Each part of the path becomes its alias, whether typed long or short; a name that is already
// short comes back as stored, so archive gives Archive. The drive root comes back unchanged, and
// an empty text, a missing folder or a file gives nullopt.
TEST_F(LongNamePathsTest, ShortPathOfATypedLongPath) {
    EXPECT_EQ(ShortPathOf(program, "d:\\Work Files\\Project Plans"), "d:\\WORKFI~1\\PROJEC~1");
    EXPECT_EQ(ShortPathOf(program, "d:\\workfi~1\\archive"), "d:\\WORKFI~1\\Archive");
    EXPECT_EQ(ShortPathOf(program, "d:\\"), "d:\\");
    EXPECT_EQ(ShortPathOf(program, "d:\\Work Files\\Missing"), std::nullopt);
    EXPECT_EQ(ShortPathOf(program, "d:\\Work Files\\Notes About Work.txt"), std::nullopt);
    EXPECT_EQ(ShortPathOf(program, ""), std::nullopt);
}

// One row: the two typed texts, where Dir2 comes from, and the result expected for each side. A
// side expected to be invalid has its drive's root as its path, not the typed text.
struct DeriveCase {
    const char* name;
    const char* dir1Text;
    const char* dir2Text;
    Dir2Source source;
    bool valid1;
    bool valid2;
    const char* dir1Path;
    const char* dir2Path;
};
void PrintTo(const DeriveCase& row, std::ostream* out) {
    *out << row.name;
}

class DerivePaths : public LongNamePathsTest, public testing::WithParamInterface<DeriveCase> {};

TEST_P(DerivePaths, GivesLowerCaseShortPathsOrTheDriveRoot) {
    const DeriveCase& row = GetParam();
    const DerivedPaths paths = DerivePairPaths(program, row.dir1Text, row.dir2Text, row.source);
    EXPECT_EQ(paths.valid1, row.valid1);
    EXPECT_EQ(paths.valid2, row.valid2);
    EXPECT_EQ(paths.dir1Path, row.dir1Path);
    EXPECT_EQ(paths.dir2Path, row.dir2Path);
}

INSTANTIATE_TEST_SUITE_P(
    LongNamePaths, DerivePaths,
    testing::Values(DeriveCase{"Separate", "d:\\Work Files\\Project Plans", "c:\\Top Level",
                               Dir2Source::OwnText, true, true, "d:\\workfi~1\\projec~1",
                               "c:\\toplev~1"},
                    DeriveCase{"SeparateDir2Missing", "d:\\Work Files", "c:\\Nowhere",
                               Dir2Source::OwnText, true, false, "d:\\workfi~1", "c:\\"},
                    DeriveCase{"Dir1OnDir2sDrive", "d:\\Work Files\\Project Plans", "C:\\anything",
                               Dir2Source::Dir1OnItsDrive, true, true, "d:\\workfi~1\\projec~1",
                               "c:\\workfi~1\\projec~1"},
                    DeriveCase{"Dir1Missing", "d:\\No Such", "c:\\", Dir2Source::Dir1OnItsDrive,
                               false, true, "d:\\", "c:\\"}),
    [](const auto& info) { return std::string(info.param.name); });

// Directories only, "." left out and ".." kept, archived folders and files left out.
TEST_F(LongNamePathsTest, ListingShowsSubdirectoriesByLongNameInLowerCase) {
    const LongNameListing listing =
        ListLongNameDirectories(program, "d:\\WORKFI~1", ListingFallback::RootC);
    EXPECT_TRUE(listing.entered);
    EXPECT_EQ(listing.currentPath, "d:\\work files");
    std::vector<std::string> items = listing.items;
    // Sorted so that the test does not depend on the order in which the volume returns its
    // entries.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"[..]", "[hidden things]", "[project plans]"}));
}

TEST_F(LongNamePathsTest, ListingThatCannotEnterFallsBackToTheRootOfC) {
    const LongNameListing listing =
        ListLongNameDirectories(program, "d:\\Gone Away", ListingFallback::RootC);
    EXPECT_FALSE(listing.entered);
    EXPECT_EQ(listing.currentPath, "c:\\");
    EXPECT_EQ(listing.items, std::vector<std::string>{"[top level]"});
}

// Navigation ignores a failed change: the listing is of the directory that stays current.
TEST_F(LongNamePathsTest, NavigationUpAndIntoALongNamedFolder) {
    // With ListingFallback::None the failed third call reports d:\work files, where the second
    // call left the current directory, and does not go to the root of c.
    ListLongNameDirectories(program, "d:\\Work Files\\Project Plans", ListingFallback::None);
    LongNameListing up = ListLongNameDirectories(program, "d:\\work files\\project plans\\..",
                                                 ListingFallback::None);
    EXPECT_EQ(up.currentPath, "d:\\work files");
    LongNameListing stay =
        ListLongNameDirectories(program, "d:\\work files\\gone", ListingFallback::None);
    EXPECT_FALSE(stay.entered);
    EXPECT_EQ(stay.currentPath, "d:\\work files");
}

} // namespace
