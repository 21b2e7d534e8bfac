// Links that lead outside their drive's root are invisible to every service: nothing outside
// is read, written, renamed or erased through them. Links inside the root work as what they
// lead to.
#include "platform/dos/attributes.h"
#include "platform/dos/directory.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/entry_kind.h"
#include "platform/dos/file_io.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "tests/support/sentinel_tree.h"
#include "tests/support/temp_windows.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a drive whose work folder holds one real file and five links that must not be followed:
// to an outside folder, to an outside file, to the outside by a relative path, to nothing, and to
// itself. The sentinel tree stands for the outside, and tests compare its snapshot with the one
// taken here.
class Confinement : public ::testing::Test {
protected:
    void SetUp() override {
        root = windows.MapDrive('c');
        // Also brings the work folder into being, so it has to come before the links that are
        // placed in it.
        windows.WriteFile("c:\\work\\mine.txt", "mine");
        Link(sentinel.Root(), "work/out");
        Link(sentinel.Path("f.txt"), "work/file.txt");
        // Up past the root, then down into the sentinel: relative, and still outside.
        Link("../../../../../../../../../../.." + sentinel.Root(), "work/rel");
        Link("/nowhere/at/all", "work/dangling");
        // Points at its own name, so resolving it ends in the host's loop error and not at a
        // missing target as for "dangling".
        Link("loop", "work/loop");
        // Taken before any service under test has run; each later snapshot must equal it.
        before = sentinel.Snapshot();
    }

    // The target is stored as given, so a relative one is resolved from the link's own folder,
    // while "at" is a host path below the drive's root. A failed assertion leaves only this
    // helper, and the calling test goes on.
    void Link(const std::string& target, const std::string& at) {
        ASSERT_EQ(symlink(target.c_str(), (root + "/" + at).c_str()), 0) << at;
    }

    std::vector<std::string> Names(const std::string& pattern) {
        std::vector<std::string> names;
        SearchRec rec;
        FindFirst(pattern, faDirectory | faHidden | faSysFile, rec);
        // FindFirst and FindNext report through DosError, so the loop ends at the first code other
        // than DOS_OK. An error and the end of the list therefore look alike: the caller just gets
        // fewer names.
        while (DosError() == DOS_OK) {
            names.push_back(rec.Name);
            FindNext(rec);
        }
        return names;
    }

    TempWindows windows;
    SentinelTree sentinel;
    std::string root;
    std::string before;
};

TEST_F(Confinement, LinksLeadingOutsideAreNotListed) {
    EXPECT_EQ(Names("c:\\work\\*.*"), (std::vector<std::string>{".", "..", "mine.txt"}));
    for (const char* name : {"out", "file.txt", "rel", "dangling", "loop"}) {
        WORD attr = 0;
        EXPECT_EQ(GetFAttr(std::string("c:\\work\\") + name, attr), DOS_FILE_NOT_FOUND) << name;
        // The entry is there all the same, and option-file checks see it as a link.
        EXPECT_EQ(DosEntryKind(std::string("c:\\work\\") + name), EntryKind::Link) << name;
    }
    // A folder reached through an outside link has no identity either, so it cannot be compared
    // with, or mistaken for, a folder of the drive.
    EXPECT_FALSE(DosFolderId("c:\\work\\out"));
}

struct Operation {
    const char* name;
    std::function<int()> run;
};

// Takes the parameter through WithParamInterface because Confinement already derives from Test;
// TestWithParam would bring in a second Test base.
class ThroughOutsideLinks : public Confinement, public ::testing::WithParamInterface<Operation> {};

TEST_P(ThroughOutsideLinks, FailAndLeaveTheOutsideAsItWas) {
    // Any error code will do, as the operations fail at different steps; what counts is that none
    // reports success.
    EXPECT_NE(GetParam().run(), DOS_OK);
    EXPECT_EQ(sentinel.Snapshot(), before);
    EXPECT_EQ(windows.ReadFile("c:\\work\\mine.txt"), "mine");
    // lstat looks at the link itself where stat would follow it. This catches an operation that
    // spared the outside but replaced or removed the link, as a create or rename over its name
    // could.
    struct stat st {};
    for (const char* link : {"/work/out", "/work/file.txt", "/work/rel"}) {
        ASSERT_EQ(lstat((root + link).c_str(), &st), 0) << link;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
}

int Opened(std::string_view path, OpenAccess access) {
    DosHandle handle = kNoHandle;
    const int err = DosOpen(path, access, handle);
    if (err == DOS_OK)
        (void)DosClose(handle);
    return err;
}

// Writes one byte on success, so a file wrongly created or truncated outside would differ in
// contents too. The test of inside links relies on the same "x" to see where the file landed.
int Created(std::string_view path) {
    DosHandle handle = kNoHandle;
    const int err = DosCreate(path, handle);
    if (err == DOS_OK) {
        std::size_t done = 0;
        (void)DosWrite(handle, "x", 1, done);
        (void)DosClose(handle);
    }
    return err;
}

// A whole staged copy: a temporary file beside the target, then the replace.
int Staged(std::string_view target) {
    std::string temp;
    DosHandle handle = kNoHandle;
    // If no temporary file could be made there is nothing to clean up, and the error is the result
    // of the whole copy.
    if (int err = CreateTempBeside(target, temp, handle))
        return err;
    std::size_t done = 0;
    (void)DosWrite(handle, "new", 3, done);
    (void)DosClose(handle);
    // The handle is closed before the replace. If that fails, the temporary file is erased so that
    // it does not stay beside the target, and the replace's error is returned, not that of the
    // erase.
    const int err = ReplaceFile(temp, target);
    if (err != DOS_OK)
        (void)DosErase(temp);
    return err;
}

// The code comes from DosError, as FindFirst's outcome is read there; the record found is not
// looked at.
int Listed(std::string_view pattern) {
    SearchRec rec;
    FindFirst(pattern, faDirectory, rec);
    return DosError();
}

// The rows meet a link in two places: as a folder on the way to the name, and as the last name
// itself. Renames are tried with the link on either side, since source and target are separate
// paths and each has to be checked. Row names become test names, so they must be unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Services, ThroughOutsideLinks,
    ::testing::Values(
        Operation{"ListFolderLink", [] { return Listed("c:\\work\\out\\*.*"); }},
        Operation{"ListRelativeLink", [] { return Listed("c:\\work\\rel\\*.*"); }},
        Operation{"ReadThroughFolderLink",
                  [] { return Opened("c:\\work\\out\\inner.txt", OpenAccess::Read); }},
        Operation{"ReadFileLink", [] { return Opened("c:\\work\\file.txt", OpenAccess::Read); }},
        Operation{"WriteFileLink",
                  [] { return Opened("c:\\work\\file.txt", OpenAccess::ReadWrite); }},
        Operation{"WriteThroughFolderLink",
                  [] { return Opened("c:\\work\\out\\inner.txt", OpenAccess::Write); }},
        Operation{"CreateOverFileLink", [] { return Created("c:\\work\\file.txt"); }},
        Operation{"CreateThroughFolderLink", [] { return Created("c:\\work\\out\\new.txt"); }},
        Operation{"CreateOverDanglingLink", [] { return Created("c:\\work\\dangling"); }},
        Operation{"StagedCopyOverFileLinkName", [] { return Staged("c:\\work\\file.txt"); }},
        Operation{"StagedCopyThroughFolderLink", [] { return Staged("c:\\work\\out\\f.txt"); }},
        Operation{"EraseThroughFolderLink", [] { return DosErase("c:\\work\\out\\inner.txt"); }},
        Operation{"EraseThroughRelativeLink", [] { return DosErase("c:\\work\\rel\\f.txt"); }},
        Operation{"RenameOutOfFolderLink",
                  [] { return DosRename("c:\\work\\out\\inner.txt", "c:\\work\\got.txt"); }},
        Operation{"RenameIntoFolderLink",
                  [] { return DosRename("c:\\work\\mine.txt", "c:\\work\\out\\mine.txt"); }},
        Operation{"RenameOverFileLink",
                  [] { return DosRename("c:\\work\\mine.txt", "c:\\work\\file.txt"); }},
        Operation{"SetAttrThroughFolderLink",
                  [] { return SetFAttr("c:\\work\\out\\inner.txt", faReadOnly); }},
        Operation{"SetAttrFileLink", [] { return SetFAttr("c:\\work\\file.txt", faReadOnly); }},
        Operation{"SetTimeThroughFolderLink",
                  [] { return SetFileTime("c:\\work\\out\\inner.txt", 0x21); }},
        Operation{"MakeDirThroughFolderLink", [] { return MkDir("c:\\work\\out\\made"); }},
        Operation{"RemoveDirThroughFolderLink", [] { return RmDir("c:\\work\\out\\empty"); }},
        Operation{"RemoveFolderLinkAsDirectory", [] { return RmDir("c:\\work\\out"); }}),
    [](const ::testing::TestParamInfo<Operation>& info) { return info.param.name; });

// A link inside the root, absolute or relative, is what it leads to: read, listed, written
// beneath.
TEST_F(Confinement, LinksInsideTheRootWorkAsTheirTargets) {
    windows.WriteFile("c:\\archive\\docs\\d.txt", "doc");
    // The first link is absolute and the others are relative to the work folder: "../archive/docs"
    // climbs from work to the drive's root and down again. Neither form may be refused merely for
    // being absolute or for containing "..".
    Link(root + "/archive/docs", "work/docs");
    Link("../archive/docs", "work/reldocs");
    Link("../archive/docs/d.txt", "work/d.txt");
    const auto names = Names("c:\\work\\*.*");
    // The five links made in SetUp are still in the folder, so this also shows that inside and
    // outside links are told apart within one listing.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "d.txt", "docs", "mine.txt", "reldocs"}));
    WORD attr = 0;
    ASSERT_EQ(GetFAttr("c:\\work\\docs", attr), DOS_OK);
    EXPECT_TRUE(attr & faDirectory);
    EXPECT_EQ(Opened("c:\\work\\reldocs\\d.txt", OpenAccess::Read), DOS_OK);
    EXPECT_EQ(Created("c:\\work\\docs\\n.txt"), DOS_OK);
    // Read by its host path in the real folder, which proves the file was made at the link's
    // target and not somewhere under the link's name.
    EXPECT_EQ(windows.ReadFile(root + "/archive/docs/n.txt"), "x");
    // The temporary file and the replace both go through the linked folder, and d.txt in the real
    // one changes from "doc" to "new".
    EXPECT_EQ(Staged("c:\\work\\reldocs\\d.txt"), DOS_OK);
    EXPECT_EQ(windows.ReadFile(root + "/archive/docs/d.txt"), "new");
    // The id belongs to the folder and not to the path, so two spellings of one folder can be
    // recognised as the same.
    EXPECT_EQ(DosFolderId("c:\\work\\docs"), DosFolderId("c:\\archive\\docs"));
    EXPECT_EQ(DosFolderId("c:\\work\\reldocs"), DosFolderId("c:\\archive\\docs"));
    EXPECT_EQ(sentinel.Snapshot(), before);
}

// A folder swapped for a link (a rename exchange by another program) after paths through it were
// used is met afresh by the next use: the next service finds no folder there, and nothing
// outside is touched, however often the folder was resolved before.
TEST_F(Confinement, AFolderSwappedForALinkIsNotFollowedOut) {
    windows.WriteFile("c:\\work\\sub\\deeper\\a.txt", "a");
    // Repeated so that anything remembered about these folders is in place before the swap; a
    // stale answer would then show below.
    for (int i = 0; i < 3; ++i) {
        WORD attr = 0;
        ASSERT_EQ(GetFAttr("c:\\work\\sub\\deeper\\a.txt", attr), DOS_OK);
    }
    Link(sentinel.Root(), "work/swap");
    // The exchange swaps both names in one step: "sub" becomes the link to the outside and "swap"
    // the real folder, with no moment at which either name is missing.
    ASSERT_EQ(renameat2(AT_FDCWD, (root + "/work/sub").c_str(), AT_FDCWD,
                        (root + "/work/swap").c_str(), RENAME_EXCHANGE),
              0);
    WORD attr = 0;
    // Here the link is a folder on the way, so the answer is "path not found"; when the link is
    // the last name, as in the listing test, it is "file not found".
    EXPECT_EQ(GetFAttr("c:\\work\\sub\\inner.txt", attr), DOS_PATH_NOT_FOUND);
    EXPECT_NE(Staged("c:\\work\\sub\\inner.txt"), DOS_OK);
    EXPECT_NE(DosErase("c:\\work\\sub\\f.txt"), DOS_OK);
    EXPECT_NE(Staged("c:\\work\\sub\\sub\\deep.txt"), DOS_OK);
    // The folder itself, under its other name, is found where it now is.
    EXPECT_EQ(GetFAttr("c:\\work\\swap\\deeper\\a.txt", attr), DOS_OK);
    EXPECT_EQ(sentinel.Snapshot(), before);
}

} // namespace
