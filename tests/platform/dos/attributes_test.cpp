/*
 * Checks how DOS attribute bits are kept on host files: read-only as the missing write permission,
 * hidden by default for dot names, and differences from the default as hexadecimal text in the
 * extended attribute user.DOSATTRIB. The first fixture sets bits through SetFAttr and then looks
 * both ways, through GetFAttr and directly at the host's mode and stored text. A second,
 * parameterised fixture locks one file and runs operations that must be refused without changing
 * its contents. Drives are mapped before any DOS path is used, and tests that depend on extended
 * attributes skip where the probe in SetUp could not write one.
 */
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/find.h"
#include "platform/dos/volume_kind.h"
#include "tests/support/temp_windows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

class AttributesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = win.MapDrive('c');
        win.WriteFile("c:\\file.txt", "data");
        win.WriteFile("c:\\.hidden", "data");
        win.MakeDir("c:\\folder");
        // A harmless attribute of another name is the probe, so user.DOSATTRIB is still absent
        // when a test begins.
        xattrs = setxattr((root + "/file.txt").c_str(), "user.probe", "1", 1, 0) == 0;
    }

    WORD Attr(const char* path) {
        // Starts with every bit set, so a call that fails without writing a value cannot pass for
        // a plausible attribute.
        WORD attr = 0xFFFF;
        EXPECT_EQ(GetFAttr(path, attr), 0) << path;
        return attr;
    }

    std::string Stored(const std::string& host) {
        char text[32] = {};
        // Room for 31 bytes is offered; a longer value makes getxattr fail and so reads as
        // "(none)", just like an absent one. The string is built from the returned length, so a
        // NUL inside the value would be kept and would show in a comparison.
        ssize_t length = getxattr(host.c_str(), "user.DOSATTRIB", text, sizeof text - 1);
        return length < 0 ? std::string("(none)") : std::string(text, length);
    }

    mode_t Mode(const std::string& host) {
        struct stat st;
        stat(host.c_str(), &st);
        // Keeps the permission bits alone, without the file type and the set-id bits.
        return st.st_mode & 0777;
    }

    TempWindows win;
    std::string root;
    bool xattrs = false;
};

TEST_F(AttributesTest, DefaultsAreArchiveForFilesNothingForFolders) {
    EXPECT_EQ(Attr("c:\\FILE.TXT"), faArchive);
    EXPECT_EQ(Attr("c:\\folder"), faDirectory);
    EXPECT_EQ(Attr("c:\\.hidden"), faArchive | faHidden);
    // Reading must not store anything. This holds without extended attributes as well, since the
    // lookup then fails.
    EXPECT_EQ(Stored(root + "/file.txt"), "(none)");
}

TEST_F(AttributesTest, ReadOnlyIsTheMissingWriteBit) {
    // Starts from 0666 to show what is lost: read-only removes all three write bits, giving 0444,
    // and clearing it gives 0644, so group and others do not get their write bit back.
    chmod((root + "/file.txt").c_str(), 0666);
    ASSERT_EQ(SetFAttr("c:\\file.txt", faReadOnly | faArchive), 0);
    EXPECT_EQ(Mode(root + "/file.txt"), 0444u);
    EXPECT_EQ(Attr("c:\\file.txt"), faReadOnly | faArchive);
    ASSERT_EQ(SetFAttr("c:\\file.txt", faArchive), 0);
    EXPECT_EQ(Mode(root + "/file.txt"), 0644u);
    EXPECT_EQ(Attr("c:\\file.txt"), faArchive);
}

TEST_F(AttributesTest, StoresOnlyBitsThatDifferFromTheDefault) {
    if (!xattrs)
        GTEST_SKIP() << "no extended attributes here";
    // A file's default is archive, 0x20. Hidden 0x02 and system 0x04 without archive differ from
    // that, so the text is the full wanted value, 0x6. Going back to archive alone matches the
    // default and removes the attribute instead of storing 0x20.
    ASSERT_EQ(SetFAttr("c:\\file.txt", faSysFile | faHidden), 0);
    EXPECT_EQ(Stored(root + "/file.txt"), "0x6");
    EXPECT_EQ(Attr("c:\\file.txt"), faSysFile | faHidden);
    ASSERT_EQ(SetFAttr("c:\\file.txt", faArchive), 0);
    EXPECT_EQ(Stored(root + "/file.txt"), "(none)");

    // For a folder the default is no bits, so here archive is the difference and gets stored,
    // while 0 removes it. The directory bit is reported by GetFAttr but never appears in the text.
    ASSERT_EQ(SetFAttr("c:\\folder", faArchive), 0);
    EXPECT_EQ(Stored(root + "/folder"), "0x20");
    EXPECT_EQ(Attr("c:\\folder"), faDirectory | faArchive);
    ASSERT_EQ(SetFAttr("c:\\folder", 0), 0);
    EXPECT_EQ(Stored(root + "/folder"), "(none)");
}

TEST_F(AttributesTest, ReadsTheFormOtherProgramsWrite) {
    if (!xattrs)
        GTEST_SKIP() << "no extended attributes here";
    // Three bytes are written without a closing NUL, so the reader has to go by the length. The
    // result lacks archive: stored text replaces the default and is not added to it.
    setxattr((root + "/file.txt").c_str(), "user.DOSATTRIB", "0x4", 3, 0);
    EXPECT_EQ(Attr("c:\\file.txt"), faSysFile);

    // A file server keeps the same text, ended by a NUL and followed by a binary record of
    // its own, longer than the text alone.
    std::string served("0x22", 5);
    // The explicit length is needed because the bytes contain NULs, at which a plain literal would
    // end.
    served += std::string("\x05\x00\x05\x00\x00\x00\x11\x00\x00\x00\x22\x00\x00\x00", 14);
    // Brings the value to 5 + 14 + 40 = 59 bytes, so a reader with a buffer sized for the text
    // alone would get an error and fall back to the defaults.
    served += std::string(40, '\x01');
    setxattr((root + "/file.txt").c_str(), "user.DOSATTRIB", served.data(), served.size(), 0);
    EXPECT_EQ(Attr("c:\\file.txt"), faHidden | faArchive);
}

// A copy that skips its attribute step on this answer must not keep a bit the step would clear.
TEST_F(AttributesTest, HoldsArchiveOnlyOnlyWhereSettingArchiveWouldChangeNothing) {
    // The volume's kind is asked of an open folder, so this descriptor is needed only for that
    // call and is closed before any skip can return.
    const int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const VolumeKind kind = VolumeKindOf(folder);
    close(folder);
    if (kind != VolumeKind::LocalDisk)
        GTEST_SKIP() << "the test folder is not on a local disk that stores bits in the file";
    if (!xattrs)
        GTEST_SKIP() << "no extended attributes here";
    struct Case {
        const char* name;
        WORD attr;
        bool archiveOnly;
    };
    // The cases share one file and run in turn, so each SetFAttr must also undo the bits of the
    // case before. Only archive by itself gives true: "system" lacks archive, and the other two
    // carry a further bit.
    for (const Case& c : {Case{"plain", faArchive, true}, Case{"system", faSysFile, false},
                          Case{"hidden", faHidden | faArchive, false},
                          Case{"read-only", faReadOnly | faArchive, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SetFAttr("c:\\file.txt", c.attr), 0);
        DosHandle handle = kNoHandle;
        // Opened for reading because the last case is read-only and would refuse anything more.
        ASSERT_EQ(DosOpen("c:\\file.txt", OpenAccess::Read, handle), 0);
        EXPECT_EQ(HoldsArchiveOnly(handle), c.archiveOnly);
        (void)DosClose(handle);
    }
}

TEST_F(AttributesTest, MissingPathsGiveDosCodes) {
    WORD attr;
    // A missing last name in an existing folder is "file not found"; a missing folder on the way,
    // or a drive that was never mapped, is "path not found".
    EXPECT_EQ(GetFAttr("c:\\none.txt", attr), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(DosError(), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(GetFAttr("c:\\none\\x.txt", attr), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(SetFAttr("q:\\x.txt", 0), DOS_PATH_NOT_FOUND);
}

// Tests and CI run as root, whom the kernel lets write anything: the layer itself refuses.
struct ReadOnlyCase {
    const char* name;
    // A plain function pointer, so the rows can use only lambdas without captures. They reach the
    // file by its DOS path, through the drive that SetUp mapped.
    int (*act)();
};

// Rows print as their names, so a failure says which case.
void PrintTo(const ReadOnlyCase& row, std::ostream* os) {
    *os << row.name;
}

class ReadOnlyTest : public ::testing::TestWithParam<ReadOnlyCase> {
protected:
    void SetUp() override {
        win.MapDrive('c');
        win.WriteFile("c:\\locked.txt", "keep");
        // Locked only after the contents are written, because the write itself needs the
        // permission.
        ASSERT_EQ(SetFAttr("c:\\locked.txt", faReadOnly | faArchive), 0);
    }
    TempWindows win;
};

TEST_P(ReadOnlyTest, IsRefusedWithAccessDenied) {
    EXPECT_EQ(GetParam().act(), DOS_ACCESS_DENIED);
    EXPECT_EQ(DosError(), DOS_ACCESS_DENIED);
    // The contents are compared as well, since an operation could report a refusal after it had
    // already truncated or replaced the file.
    EXPECT_EQ(win.ReadFile("c:\\locked.txt"), "keep");
}

// The upper-case path must find locked.txt, so the refusal is also checked for a name that differs
// in case. The handle is closed only after a successful open.
int OpenFor(OpenAccess access) {
    DosHandle handle;
    int err = DosOpen("c:\\LOCKED.TXT", access, handle);
    if (err == 0)
        (void)DosClose(handle);
    return err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"OpenForWriting", [] { return OpenFor(OpenAccess::Write); }},
                      ReadOnlyCase{"OpenForReadWrite",
                                   [] { return OpenFor(OpenAccess::ReadWrite); }},
                      ReadOnlyCase{"CreateOver",
                                   [] {
                                       DosHandle handle;
                                       int err = DosCreate("c:\\locked.txt", handle);
                                       if (err == 0)
                                           (void)DosClose(handle);
                                       return err;
                                   }},
                      ReadOnlyCase{"Erase", [] { return DosErase("c:\\locked.txt"); }},
                      ReadOnlyCase{"ReplaceByTemp",
                                   [] {
                                       std::string temp;
                                       DosHandle handle;
                                       (void)CreateTempBeside("c:\\locked.txt", temp, handle);
                                       (void)DosClose(handle);
                                       // Only this result is returned: making the temporary file
                                       // beside a locked target is not what is tested, the refusal
                                       // must come from the replace.
                                       return ReplaceFile(temp, "c:\\locked.txt");
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadOnlyRenameTest, IsAllowedAsInDos) {
    TempWindows win;
    win.MapDrive('c');
    win.WriteFile("c:\\locked.txt", "keep");
    ASSERT_EQ(SetFAttr("c:\\locked.txt", faReadOnly), 0);
    // A rename changes the folder's entry and not the file's data, so the read-only bit does not
    // stop it. The file must keep its contents and still open for reading under the new name.
    EXPECT_EQ(DosRename("c:\\locked.txt", "c:\\moved.txt"), 0);
    EXPECT_EQ(win.ReadFile("c:\\moved.txt"), "keep");
    DosHandle handle;
    EXPECT_EQ(DosOpen("c:\\moved.txt", OpenAccess::Read, handle), 0);
    (void)DosClose(handle);
}

} // namespace
