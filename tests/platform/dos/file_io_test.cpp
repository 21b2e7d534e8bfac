/*
 * Checks opening, creating, reading, writing, renaming and erasing files through DOS paths and
 * handles, with DOS codes for the failures. A large part is about replacing a file:
 * CreateTempBeside makes a temporary file in the target's folder and opens it, the caller writes
 * and closes it, and ReplaceFile then puts it in the target's place. The tests look at the result
 * on the host side too, because spelling, links, permission bits and owner do not show through the
 * DOS calls used here.
 */
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = win.MapDrive('c');
        win.MapDrive('d');
    }

    // Reads with a single call into a buffer of 100 bytes and then cuts the text to the count
    // read, so it suits the short files of these tests; anything past 100 bytes would be missing
    // from the result.
    std::string ReadAll(const char* path) {
        DosHandle handle;
        EXPECT_EQ(DosOpen(path, OpenAccess::Read, handle), 0);
        std::string text(100, '\0');
        std::size_t done = 0;
        EXPECT_EQ(DosRead(handle, text.data(), text.size(), done), 0);
        (void)DosClose(handle);
        text.resize(done);
        return text;
    }

    TempWindows win;
    std::string root;
};

TEST_F(FileIoTest, CreatesWritesAndReads) {
    DosHandle handle;
    ASSERT_EQ(DosCreate("c:\\New.txt", handle), 0);
    std::size_t done;
    ASSERT_EQ(DosWrite(handle, "hello", 5, done), 0);
    EXPECT_EQ(done, 5u);
    ASSERT_EQ(DosClose(handle), 0);
    EXPECT_EQ(win.ReadFile(root + "/New.txt"), "hello");
    // Opens the file in another case than it was created in, which a plain host open would not
    // find on a file system that tells case apart.
    EXPECT_EQ(ReadAll("c:\\NEW.TXT"), "hello");
}

TEST_F(FileIoTest, CreateTruncatesTheExistingSpelling) {
    win.WriteFile(root + "/Report.DOC", "long old contents");
    DosHandle handle;
    ASSERT_EQ(DosCreate("c:\\report.doc", handle), 0);
    (void)DosClose(handle);
    // The name typed in lower case led to the existing Report.DOC and emptied it. A second file,
    // report.doc, would leave two names that DOS cannot tell apart.
    EXPECT_EQ(win.ReadFile(root + "/Report.DOC"), "");
    EXPECT_FALSE(win.Exists(root + "/report.doc"));
}

TEST_F(FileIoTest, ErrorsAreDosCodes) {
    DosHandle handle;
    EXPECT_EQ(DosOpen("c:\\none.txt", OpenAccess::Read, handle), DOS_FILE_NOT_FOUND);
    // A failed open still sets the handle, to kNoHandle, so the caller is not left with an old or
    // uninitialised value.
    EXPECT_EQ(handle, kNoHandle);
    // A missing folder on the way and a missing file at its end are told apart by their codes.
    EXPECT_EQ(DosOpen("c:\\none\\a.txt", OpenAccess::Read, handle), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(DosCreate("c:\\none\\a.txt", handle), DOS_PATH_NOT_FOUND);
    win.MakeDir("c:\\folder");
    EXPECT_EQ(DosOpen("c:\\folder", OpenAccess::Read, handle), DOS_ACCESS_DENIED);
    EXPECT_EQ(DosErase("c:\\folder"), DOS_ACCESS_DENIED);
    EXPECT_EQ(DosErase("c:\\none.txt"), DOS_FILE_NOT_FOUND);
    std::size_t done;
    // The handle is checked before the buffer matters: no open returned 12345, so the null pointer
    // is never the reason for the error.
    EXPECT_EQ(DosRead(12345, nullptr, 0, done), DOS_INVALID_HANDLE);
    EXPECT_EQ(DosClose(12345), DOS_INVALID_HANDLE);
}

TEST_F(FileIoTest, RenameRefusesAnExistingNameAndOtherDrives) {
    win.WriteFile("c:\\a.txt", "a");
    win.WriteFile("c:\\B.txt", "b");
    // The target is looked up without regard to case, so b.TXT meets B.txt and the rename is
    // refused. A plain host rename would make b.TXT beside it, or on an exact match overwrite the
    // file.
    EXPECT_EQ(DosRename("c:\\a.txt", "c:\\b.TXT"), DOS_ACCESS_DENIED);
    EXPECT_EQ(win.ReadFile("c:\\B.txt"), "b");
    EXPECT_EQ(DosRename("c:\\a.txt", "d:\\a.txt"), DOS_NOT_SAME_DEVICE);
    EXPECT_EQ(DosRename("c:\\a.txt", "c:\\none\\a.txt"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(DosRename("c:\\none.txt", "c:\\c.txt"), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(DosRename("c:\\a.txt", "c:\\c.txt"), 0);
    EXPECT_EQ(win.ReadFile("c:\\c.txt"), "a");
}

TEST_F(FileIoTest, RenameMayChangeOnlyTheCase) {
    win.WriteFile("c:\\notes.txt", "n");
    // Looked up without regard to case, the new name finds the very file being renamed. That must
    // not count as an existing name in the way.
    EXPECT_EQ(DosRename("c:\\notes.txt", "c:\\Notes.TXT"), 0);
    EXPECT_TRUE(win.Exists(root + "/Notes.TXT"));
    EXPECT_FALSE(win.Exists(root + "/notes.txt"));
}

TEST_F(FileIoTest, TempFileReplacesTheTargetAtomically) {
    win.WriteFile(root + "/Target.txt", "old");
    std::string temp;
    DosHandle handle;
    ASSERT_EQ(CreateTempBeside("c:\\target.txt", temp, handle), 0);
    EXPECT_EQ(temp.substr(0, 3), "c:\\");
    EXPECT_TRUE(IsLayerTempName(temp.substr(3)));
    std::size_t done;
    ASSERT_EQ(DosWrite(handle, "new", 3, done), 0);
    ASSERT_EQ(DosClose(handle), 0);
    // Until ReplaceFile is called the target keeps its old contents, so a copy that breaks off
    // halfway does it no harm.
    EXPECT_EQ(win.ReadFile(root + "/Target.txt"), "old");
    ASSERT_EQ(ReplaceFile(temp, "c:\\target.txt"), 0);
    EXPECT_EQ(win.ReadFile(root + "/Target.txt"), "new");
    // The new contents went in under the spelling on disk, Target.txt, and not under the one the
    // caller typed.
    EXPECT_FALSE(win.Exists(root + "/target.txt"));

    // The target need not exist yet; its folder must.
    ASSERT_EQ(CreateTempBeside("c:\\fresh.txt", temp, handle), 0);
    (void)DosClose(handle);
    ASSERT_EQ(ReplaceFile(temp, "c:\\fresh.txt"), 0);
    EXPECT_TRUE(win.Exists(root + "/fresh.txt"));
    EXPECT_EQ(CreateTempBeside("c:\\none\\x.txt", temp, handle), DOS_PATH_NOT_FOUND);
}

// A replaced file keeps its form: a link still points where it did, the permission bits stay.
// A link that a copy replaces is replaced as an entry: what it led to is another file, which a
// Synq of this folder has no business changing.
TEST_F(FileIoTest, ReplacingALinkReplacesTheEntryAndKeepsThePermissionBits) {
    win.WriteFile(root + "/real.txt", "old");
    // Sets the bits outright, because those of a newly made file depend on the umask.
    ASSERT_EQ(chmod((root + "/real.txt").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.txt", (root + "/link.txt").c_str()), 0);
    std::string temp;
    DosHandle handle;
    ASSERT_EQ(CreateTempBeside("c:\\link.txt", temp, handle), 0);
    std::size_t done;
    ASSERT_EQ(DosWrite(handle, "new", 3, done), 0);
    ASSERT_EQ(DosClose(handle), 0);
    ASSERT_EQ(ReplaceFile(temp, "c:\\link.txt"), 0);

    struct stat link;
    // lstat describes the entry itself. stat would follow a link and show a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat((root + "/link.txt").c_str(), &link), 0);
    EXPECT_TRUE(S_ISREG(link.st_mode));
    // The mask takes off the file type and leaves the permission bits. The 0640 was set on
    // real.txt, so the new file got the bits of what the link led to.
    EXPECT_EQ(link.st_mode & 07777, 0640u);
    EXPECT_EQ(win.ReadFile(root + "/link.txt"), "new");
    EXPECT_EQ(win.ReadFile(root + "/real.txt"), "old");
}

TEST_F(FileIoTest, ReplacingKeepsTheOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    win.WriteFile(root + "/theirs.txt", "old");
    ASSERT_EQ(chown((root + "/theirs.txt").c_str(), 65534, 65534), 0);
    std::string temp;
    DosHandle handle;
    ASSERT_EQ(CreateTempBeside("c:\\theirs.txt", temp, handle), 0);
    (void)DosClose(handle);
    // The temporary file belongs to the user running the test, here root, so the old owner and
    // group have to be carried over to it.
    ASSERT_EQ(ReplaceFile(temp, "c:\\theirs.txt"), 0);
    struct stat st;
    ASSERT_EQ(stat((root + "/theirs.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

// A name the DOS view cannot see (a dangling link, a FIFO) still belongs to someone: a new
// file of that name must not take its place.
TEST_F(FileIoTest, ReplacingNeverTakesThePlaceOfAnInvisibleEntry) {
    ASSERT_EQ(symlink("/nowhere/unmounted.txt", (root + "/link.txt").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/pipe.txt").c_str(), 0644), 0);
    // Making the temporary file succeeds, since that needs just the folder. The refusal comes from
    // ReplaceFile, and the temporary file is then still there to be erased.
    for (const char* target : {"c:\\link.txt", "c:\\pipe.txt"}) {
        std::string temp;
        DosHandle handle;
        ASSERT_EQ(CreateTempBeside(target, temp, handle), 0);
        (void)DosClose(handle);
        EXPECT_EQ(ReplaceFile(temp, target), DOS_ACCESS_DENIED) << target;
        (void)DosErase(temp);
    }
    struct stat st;
    // Looks at both entries without following them, to see that each is still of the kind it was.
    ASSERT_EQ(lstat((root + "/link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat((root + "/pipe.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileIoTest, TempFileBesideATargetOfTheLongestPathStaysReachable) {
    std::string folder = "c:\\" + std::string(200, 'f');
    // The folder takes 203 characters and the backslash one, so the name fills up what is left to
    // exactly kMaxPath.
    std::string target = folder + "\\" + std::string(kMaxPath - folder.size() - 1, 't');
    ASSERT_EQ(target.size(), static_cast<std::size_t>(kMaxPath));
    win.MakeDir(folder);
    std::string temp;
    DosHandle handle;
    // The temporary file lies in the same folder, so if its name were longer than the target's,
    // its path would pass the limit and no later call could reach it.
    ASSERT_EQ(CreateTempBeside(target, temp, handle), 0);
    (void)DosClose(handle);
    EXPECT_EQ(ReplaceFile(temp, target), 0);
}

TEST_F(FileIoTest, OpenForWritingReachesTheFile) {
    win.WriteFile("c:\\rw.txt", "abcdef");
    DosHandle handle;
    ASSERT_EQ(DosOpen("c:\\rw.txt", OpenAccess::ReadWrite, handle), 0);
    std::size_t done;
    // Writing starts at the beginning and opening does not truncate: two bytes turn abcdef into
    // XYcdef.
    ASSERT_EQ(DosWrite(handle, "XY", 2, done), 0);
    (void)DosClose(handle);
    EXPECT_EQ(win.ReadFile("c:\\rw.txt"), "XYcdef");
}

} // namespace
