// TransferFile on real files of two mapped drives, with the scripted UI answering its messages.
#include "fileops/file_step_hook.h"
#include "fileops/transfer.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"
#include "platform/user/message_box.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT kErrorStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;
constexpr const char* kTail =
    "  Press OK To Continue With The Rest Of The Files In This Directory Or Press Cancel To "
    "Terminate This Synq.";

// Even seconds, because DOS stamps have a two-second resolution.
constexpr std::time_t kOldTime = 1'500'000'000;
constexpr std::time_t kNewTime = 1'600'000'000;

std::string CannotRead(const std::string& path) {
    return "Cannot Open " + path + " For Reading." + kTail;
}
std::string CannotWrite(const std::string& path) {
    return "Cannot Open " + path + " For Writing." + kTail;
}
std::string CannotCopy(const std::string& source, const std::string& target) {
    return "Cannot Execute Copy Of " + source + " To " + target + "." + kTail;
}

WORD Attributes(const std::string& path) {
    WORD attr = 0xFFFF;
    EXPECT_EQ(GetFAttr(path, attr), 0) << path;
    return attr;
}

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        windows.MapDrive('c');
        windows.MapDrive('d');
        windows.MakeDir("c:\\one");
        windows.MakeDir("d:\\two");
        program.options.ConfirmEveryFile = 0;
    }

    // The folder holds nothing but what the test put there: no temporary copy is left over.
    std::size_t EntriesIn(const std::string& dosDir) {
        std::size_t count = 0;
        for ([[maybe_unused]] auto& entry :
             std::filesystem::directory_iterator(windows.Host(dosDir))) {
            ++count;
        }
        return count;
    }

    TempWindows windows;
    Program program;
};

TEST_F(TransferTest, NewFileGetsContentsStampAndArchiveOnly) {
    windows.WriteFile("c:\\one\\report.doc", "new contents", kNewTime);
    ASSERT_EQ(SetFAttr("c:\\one\\report.doc", faReadOnly | faSysFile | faArchive), 0);
    ScriptedUi ui;
    program.options.ConfirmEveryFile = 1;

    TransferFile(program, "c:\\one\\report.doc", "d:\\two\\report.doc");

    EXPECT_EQ(windows.ReadFile("d:\\two\\report.doc"), "new contents");
    EXPECT_EQ(windows.Mtime("d:\\two\\report.doc"), kNewTime);
    EXPECT_EQ(Attributes("d:\\two\\report.doc"), faArchive);
    EXPECT_EQ(program.run.AbortPair, 0);
    EXPECT_EQ(program.run.Busy, 0);
    EXPECT_EQ(EntriesIn("d:\\two"), 1u);
}

TEST_F(TransferTest, ExistingTargetKeepsItsOwnAttributes) {
    windows.WriteFile("c:\\one\\a.txt", "newer", kNewTime);
    windows.WriteFile("d:\\two\\a.txt", "older", kOldTime);
    ASSERT_EQ(SetFAttr("d:\\two\\a.txt", faSysFile), 0);
    ScriptedUi ui;

    TransferFile(program, "c:\\one\\a.txt", "d:\\two\\a.txt");

    EXPECT_EQ(windows.ReadFile("d:\\two\\a.txt"), "newer");
    EXPECT_EQ(windows.Mtime("d:\\two\\a.txt"), kNewTime);
    EXPECT_EQ(Attributes("d:\\two\\a.txt"), faSysFile);
}

// A read-only target without the override: refused before anything is written.
struct RefusalCase {
    const char* name;
    int answer;
    std::int16_t abortPair;
};

class ReadOnlyTargetTest : public TransferTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReadOnlyTargetTest, IsRefusedAndLeftExactlyAsItWas) {
    windows.WriteFile("c:\\one\\a.txt", "newer", kNewTime);
    windows.WriteFile("d:\\two\\a.txt", "older", kOldTime);
    ASSERT_EQ(SetFAttr("d:\\two\\a.txt", faReadOnly | faArchive), 0);
    ScriptedUi ui;
    ui.ExpectMessage("Error", CannotWrite("d:\\two\\a.txt"), kErrorStyle, GetParam().answer);

    TransferFile(program, "c:\\one\\a.txt", "d:\\two\\a.txt");

    EXPECT_EQ(windows.ReadFile("d:\\two\\a.txt"), "older");
    EXPECT_EQ(windows.Mtime("d:\\two\\a.txt"), kOldTime);
    EXPECT_EQ(Attributes("d:\\two\\a.txt"), faReadOnly | faArchive);
    EXPECT_EQ(program.run.AbortPair, GetParam().abortPair);
    EXPECT_EQ(EntriesIn("d:\\two"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReadOnlyTargetTest,
                         ::testing::Values(RefusalCase{"OkGoesOn", IDOK, 0},
                                           RefusalCase{"CancelEndsThePair", IDCANCEL, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the override a read-only target is overwritten and takes the source's attributes.
struct OverrideCase {
    const char* name;
    WORD sourceAttr;
};

class OverwriteReadOnlyTest : public TransferTest,
                              public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(OverwriteReadOnlyTest, TargetEndsWithTheSourceAttributes) {
    windows.WriteFile("c:\\one\\a.txt", "newer", kNewTime);
    windows.WriteFile("d:\\two\\a.txt", "older", kOldTime);
    ASSERT_EQ(SetFAttr("c:\\one\\a.txt", GetParam().sourceAttr), 0);
    ASSERT_EQ(SetFAttr("d:\\two\\a.txt", faReadOnly | faArchive), 0);
    program.options.OverwriteReadOnly = 1;
    ScriptedUi ui;

    TransferFile(program, "c:\\one\\a.txt", "d:\\two\\a.txt");

    EXPECT_EQ(windows.ReadFile("d:\\two\\a.txt"), "newer");
    EXPECT_EQ(windows.Mtime("d:\\two\\a.txt"), kNewTime);
    EXPECT_EQ(Attributes("d:\\two\\a.txt"), GetParam().sourceAttr);
    EXPECT_EQ(program.run.AbortPair, 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, OverwriteReadOnlyTest,
                         ::testing::Values(OverrideCase{"ReadOnlySource", faReadOnly | faArchive},
                                           OverrideCase{"NormalSource", faArchive}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, SourceVanishedSinceLoadingLeavesTargetUntouched) {
    windows.WriteFile("d:\\two\\gone.txt", "older", kOldTime);
    ScriptedUi ui;
    ui.ExpectMessage("Error", CannotRead("c:\\one\\gone.txt"), kErrorStyle, IDOK);

    TransferFile(program, "c:\\one\\gone.txt", "d:\\two\\gone.txt");

    EXPECT_EQ(windows.ReadFile("d:\\two\\gone.txt"), "older");
    EXPECT_EQ(windows.Mtime("d:\\two\\gone.txt"), kOldTime);
    EXPECT_EQ(program.run.AbortPair, 0);
}

TEST_F(TransferTest, MissingTargetFolderCannotBeWritten) {
    windows.WriteFile("c:\\one\\a.txt", "x", kNewTime);
    ScriptedUi ui;
    ui.ExpectMessage("Error", CannotWrite("d:\\nowhere\\a.txt"), kErrorStyle, IDCANCEL);

    TransferFile(program, "c:\\one\\a.txt", "d:\\nowhere\\a.txt");

    EXPECT_FALSE(windows.Exists("d:\\nowhere"));
    EXPECT_EQ(program.run.AbortPair, 1);
}

// An underscore name is copied byte for byte (never expanded), with the source's stamp, and
// the source's own attributes survive the copy.
TEST_F(TransferTest, UnderscoreNameIsCopiedByteForByte) {
    std::string compressed("SZDD\x88\xf0\x27\x33"
                           "A\0\x10\0\0\0\xff"
                           "0123456789abcdef",
                           30);
    std::string large(5000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 7);
    }
    compressed += large;
    windows.WriteFile("c:\\one\\setup.ex_", compressed, kNewTime);
    ASSERT_EQ(SetFAttr("c:\\one\\setup.ex_", faReadOnly | faHidden | faArchive), 0);
    ScriptedUi ui;

    TransferFile(program, "c:\\one\\setup.ex_", "d:\\two\\setup.ex_");

    EXPECT_EQ(windows.ReadFile("d:\\two\\setup.ex_"), compressed);
    EXPECT_EQ(windows.Mtime("d:\\two\\setup.ex_"), kNewTime);
    EXPECT_EQ(Attributes("c:\\one\\setup.ex_"), faReadOnly | faHidden | faArchive);
    EXPECT_EQ(Attributes("d:\\two\\setup.ex_"), faArchive);
}

TEST_F(TransferTest, EmptyUnderscoreNameGivesEmptyTargetWithStamp) {
    windows.WriteFile("c:\\one\\empty.tx_", "", kNewTime);
    ScriptedUi ui;

    TransferFile(program, "c:\\one\\empty.tx_", "d:\\two\\empty.tx_");

    EXPECT_EQ(windows.ReadFile("d:\\two\\empty.tx_"), "");
    EXPECT_EQ(windows.Mtime("d:\\two\\empty.tx_"), kNewTime);
}

TEST_F(TransferTest, CompressedFileWithoutUnderscoreIsNotExpanded) {
    std::string compressed("SZDD\x88\xf0\x27\x33"
                           "A\0\x05\0\0\0\xffhello",
                           20);
    windows.WriteFile("c:\\one\\packed.dat", compressed, kNewTime);
    ScriptedUi ui;

    TransferFile(program, "c:\\one\\packed.dat", "d:\\two\\packed.dat");

    EXPECT_EQ(windows.ReadFile("d:\\two\\packed.dat"), compressed);
    EXPECT_EQ(windows.Mtime("d:\\two\\packed.dat"), kNewTime);
}

// A volume that refuses every change of attributes, as some network shares do.
class FixedAttributesVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    int SetAttr(std::string_view, WORD) override { return DOS_ACCESS_DENIED; }
};

std::string ReadOnlyWarning(const std::string& target) {
    return "Cannot Modify The File Attributes Of " + target +
           ".  You Are Running With The /O Switch Set Indicating The Likelihood That Read-Only "
           "Files May Be Encountered.  Your System Configuration Prevents SynqR From Modifying "
           "The Attributes Of The File Above To Clear The Read-Only Attribute (If It Exists).  "
           "The Synq Of This File May Fail. Press OK To Continue With The Rest Of The Files In "
           "This Directory Or Press Cancel To Terminate This Synq.";
}

// Cancel on the warning before the copy still copies the current file; the pair then ends.
TEST_F(TransferTest, AttributesThatCannotBeChangedAreWarnedAboutTwice) {
    MountVolume('e', std::make_shared<FixedAttributesVolume>(windows.MapDrive('e')));
    windows.WriteFile("c:\\one\\a.txt", "newer", kNewTime);
    windows.WriteFile("e:\\a.txt", "older", kOldTime);
    program.options.OverwriteReadOnly = 1;
    ScriptedUi ui;
    ui.ExpectMessage("Error", ReadOnlyWarning("e:\\a.txt"), kErrorStyle, IDCANCEL)
        .ExpectMessage("Error", ReadOnlyWarning("e:\\a.txt"), kErrorStyle, IDOK);

    TransferFile(program, "c:\\one\\a.txt", "e:\\a.txt");

    EXPECT_EQ(windows.ReadFile("e:\\a.txt"), "newer");
    EXPECT_EQ(windows.Mtime("e:\\a.txt"), kNewTime);
    EXPECT_EQ(program.run.AbortPair, 1);
}

// A source on a medium that takes no change (a write-protected stick, a read-only share) can
// still be read: an underscore name is copied from it, and nothing is asked.
TEST_F(TransferTest, UnderscoreNameIsCopiedFromAMediumThatTakesNoChange) {
    MountVolume('e', std::make_shared<FixedAttributesVolume>(windows.MapDrive('e')));
    windows.WriteFile("e:\\setup.ex_", "packed bytes", kNewTime);
    ScriptedUi ui;

    TransferFile(program, "e:\\setup.ex_", "d:\\two\\setup.ex_");

    EXPECT_EQ(windows.ReadFile("d:\\two\\setup.ex_"), "packed bytes");
    EXPECT_EQ(windows.Mtime("d:\\two\\setup.ex_"), kNewTime);
    EXPECT_EQ(program.run.AbortPair, 0);
}

// A copy that fails half-way (here the process may write no more than 16 KiB to any file)
// leaves the old target exactly as it was, reports the failed copy, and after OK the next
// file of the pair is copied. It runs in a child, so that the limit binds nothing else.
struct HalfWayCase {
    const char* name;
    const char* fileName;
};

class HalfWayFailureTest : public TransferTest,
                           public ::testing::WithParamInterface<HalfWayCase> {};

TEST_P(HalfWayFailureTest, LeavesOldTargetAndThePairGoesOn) {
    std::string source = std::string("c:\\one\\") + GetParam().fileName;
    std::string target = std::string("d:\\two\\") + GetParam().fileName;
    // Just over the limit, so that the last write is the one that cannot be completed.
    windows.WriteFile(source, std::string(17000, 'n'), kNewTime);
    windows.WriteFile(target, "old target", kOldTime);
    windows.WriteFile("c:\\one\\small.txt", "small", kNewTime);

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        {
            ScriptedUi ui;
            ui.ExpectMessage("Error", CannotCopy(source, target), kErrorStyle, IDOK);
            TransferFile(program, source, target);
            TransferFile(program, "c:\\one\\small.txt", "d:\\two\\small.txt");
            EXPECT_EQ(program.run.AbortPair, 0);
        }
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's expectations failed";

    EXPECT_EQ(windows.ReadFile(target), "old target");
    EXPECT_EQ(windows.Mtime(target), kOldTime);
    EXPECT_EQ(windows.ReadFile("d:\\two\\small.txt"), "small");
    EXPECT_EQ(EntriesIn("d:\\two"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Methods, HalfWayFailureTest,
                         ::testing::Values(HalfWayCase{"PlainCopy", "big.dat"},
                                           HalfWayCase{"BlockCopy", "big.da_"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

mode_t ModeOf(const std::string& hostPath) {
    struct stat st {};
    EXPECT_EQ(stat(hostPath.c_str(), &st), 0) << hostPath;
    return st.st_mode & 07777;
}

// A private file stays private on the other side; a file that was there keeps its own rights.
TEST_F(TransferTest, NewTargetTakesTheSourcesAccessRightsAnExistingOneKeepsItsOwn) {
    windows.WriteFile("c:\\one\\private.txt", "secret", kNewTime);
    windows.WriteFile("c:\\one\\shared.txt", "newer", kNewTime);
    windows.WriteFile("d:\\two\\shared.txt", "older", kOldTime);
    ASSERT_EQ(chmod(windows.Host("c:\\one\\private.txt").c_str(), 0600), 0);
    ASSERT_EQ(chmod(windows.Host("c:\\one\\shared.txt").c_str(), 0600), 0);
    ASSERT_EQ(chmod(windows.Host("d:\\two\\shared.txt").c_str(), 0644), 0);
    ScriptedUi ui;

    TransferFile(program, "c:\\one\\private.txt", "d:\\two\\private.txt");
    TransferFile(program, "c:\\one\\shared.txt", "d:\\two\\shared.txt");

    EXPECT_EQ(ModeOf(windows.Host("d:\\two\\private.txt")), 0600u);
    EXPECT_EQ(windows.ReadFile("d:\\two\\shared.txt"), "newer");
    EXPECT_EQ(ModeOf(windows.Host("d:\\two\\shared.txt")), 0644u);
}

// A default ACL that gives every new file all it asks for: the umask then counts for nothing.
bool GiveDefaultAcl(const std::string& folder) {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    struct {
        std::uint32_t version = 2;
        Entry entries[3] = {{0x01, 7, ~0u}, {0x04, 7, ~0u}, {0x20, 7, ~0u}};
    } acl;
    return setxattr(folder.c_str(), "system.posix_acl_default", &acl, sizeof acl, 0) == 0;
}

// The bits a copy is given are the source's, whatever the folder's creation would have given:
// with the umask, or with a default ACL the folder had before the run came to it or was given
// only after it had copied there.
TEST_F(TransferTest, ANewTargetHoldsTheSourcesBitsWhateverItsFolderGivesNewFiles) {
    const mode_t modes[] = {0600, 0644, 0666, 0755, 0400};
    windows.MakeDir("d:\\acl");
    windows.MakeDir("d:\\late");
    if (!GiveDefaultAcl(windows.Host("d:\\acl")))
        GTEST_SKIP() << "the temporary folder's file system keeps no ACLs here";
    ScriptedUi ui;
    windows.WriteFile("c:\\one\\first.txt", "first", kNewTime);
    TransferFile(program, "c:\\one\\first.txt", "d:\\late\\first.txt");
    ASSERT_TRUE(GiveDefaultAcl(windows.Host("d:\\late")));
    for (const char* folder : {"d:\\two", "d:\\acl", "d:\\late"}) {
        for (mode_t mode : modes) {
            const std::string name = "m" + std::to_string(mode) + ".txt";
            const std::string source = "c:\\one\\" + name;
            const std::string target = std::string(folder) + "\\" + name;
            windows.WriteFile(source, "contents", kNewTime);
            ASSERT_EQ(chmod(windows.Host(source).c_str(), mode), 0);
            TransferFile(program, source, target);
            EXPECT_EQ(ModeOf(windows.Host(target)), mode | S_IWUSR) << target;
        }
    }
}

// A copy that replaces a file is written under a name others could open, so it has the bits it
// is to keep (the old file's) before its data, also in a folder given a default ACL (one that
// lets everyone write new files) only after the run first copied there.
TEST_F(TransferTest, AStagedCopyWithANameHasItsBitsBeforeItsData) {
    windows.MakeDir("d:\\late");
    ScriptedUi ui;
    windows.WriteFile("c:\\one\\first.txt", "first", kNewTime);
    TransferFile(program, "c:\\one\\first.txt", "d:\\late\\first.txt");
    if (!GiveDefaultAcl(windows.Host("d:\\late")))
        GTEST_SKIP() << "the temporary folder's file system keeps no ACLs here";
    windows.WriteFile("d:\\late\\shared.txt", "old", kOldTime);
    ASSERT_EQ(chmod(windows.Host("d:\\late\\shared.txt").c_str(), 0644), 0);
    windows.WriteFile("c:\\one\\shared.txt", "new contents", kNewTime);
    std::vector<mode_t> whileWritten;
    SetFileStepHook([&] {
        for (const auto& entry : std::filesystem::directory_iterator(windows.Host("d:\\late"))) {
            if (entry.path().filename().string().starts_with(".~dsq"))
                whileWritten.push_back(ModeOf(entry.path().string()));
        }
    });
    TransferFile(program, "c:\\one\\shared.txt", "d:\\late\\shared.txt");
    SetFileStepHook({});
    ASSERT_FALSE(whileWritten.empty());
    for (mode_t mode : whileWritten)
        EXPECT_EQ(mode, 0644u);
    EXPECT_EQ(windows.ReadFile("d:\\late\\shared.txt"), "new contents");
    EXPECT_EQ(ModeOf(windows.Host("d:\\late\\shared.txt")), 0644u);
}

} // namespace

namespace {

// Other tools compare times to the nanosecond; a copy cut to the DOS form's two seconds
// would look changed to them.
TEST_F(TransferTest, CopyCarriesTheSourcesExactTime) {
    windows.WriteFile("c:\\one\\exact.txt", "contents");
    const std::string source = windows.Host("c:\\one\\exact.txt");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {kNewTime + 1, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    ScriptedUi ui;

    TransferFile(program, "c:\\one\\exact.txt", "d:\\two\\exact.txt");

    struct stat st {};
    ASSERT_EQ(stat(windows.Host("d:\\two\\exact.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, kNewTime + 1);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
}

// A copy large enough to go to its disk piece by piece while it is made holds every byte, over
// an old target and to a new name alike, and still tells a source rewritten under it.
TEST_F(TransferTest, ALargeCopyIsWholeAndStillTellsARewrittenSource) {
    std::string contents(std::size_t(40) << 20, '\0');
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>((i * 7919) >> 9);
    windows.WriteFile("c:\\one\\big.dat", contents, kNewTime);
    windows.WriteFile("d:\\two\\big.dat", "old", kOldTime);
    ScriptedUi ui;
    for (const char* target : {"d:\\two\\big.dat", "d:\\two\\new.dat"}) {
        TransferFile(program, "c:\\one\\big.dat", target);
        EXPECT_TRUE(windows.ReadFile(target) == contents) << target;
    }
    EXPECT_EQ(EntriesIn("d:\\two"), 2u);

    // Rewritten in place (its size and stamp kept) once a third of it is copied.
    std::int64_t pieces = 0;
    SetFileStepHook([&] {
        if (++pieces == 200) {
            FILE* file = std::fopen(windows.Host("c:\\one\\big.dat").c_str(), "r+");
            ASSERT_NE(file, nullptr);
            std::fputs("rewritten", file);
            std::fclose(file);
            windows.SetMtime("c:\\one\\big.dat", kNewTime);
        }
    });
    windows.WriteFile("d:\\two\\big.dat", "old", kOldTime);
    ui.ExpectMessage("Error", CannotCopy("c:\\one\\big.dat", "d:\\two\\big.dat"), kErrorStyle,
                     IDOK);
    TransferFile(program, "c:\\one\\big.dat", "d:\\two\\big.dat");
    SetFileStepHook({});
    EXPECT_EQ(windows.ReadFile("d:\\two\\big.dat"), "old");
    EXPECT_EQ(EntriesIn("d:\\two"), 2u);
    EXPECT_EQ(ui.Remaining(), 0);
}

} // namespace
