// Copies that something interrupts: the process killed half-way, the source changed or
// removed while it is read. Nothing on either disk may be damaged, every failure has its
// message, and what a killed copy leaves behind is never taken for a file.
#include "fileops/transfer.h"
#include "platform/user/message_box.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace faults {
namespace {

// Large enough that a copy is still running when the test reacts to its first bytes, sparse
// so that it costs no disk until it is copied.
constexpr off_t kBigSize = 256 * 1024 * 1024;
constexpr UINT kErrorStyle = MB_OKCANCEL | MB_ICONEXCLAMATION;

class InterruptedCopyTest : public FaultTest {
protected:
    void MakeBigSource(const std::string& dosPath) {
        windows.WriteFile(dosPath, "");
        ASSERT_EQ(truncate(windows.Host(dosPath).c_str(), kBigSize), 0);
        windows.SetMtime(dosPath, kNewTime);
    }

    // Until the copy into d:\two has written its first bytes, while it is still running.
    bool CopyHasBegun(pid_t child) {
        return WaitWhileRunning(child, [&] { return TempFileSize("d:\\two") > 0; });
    }

    // Compared by size first, so that a failure never prints a copy of a large file.
    void ExpectOldTarget(const std::string& target) {
        ASSERT_EQ(HostSize(target), 10);
        EXPECT_EQ(windows.ReadFile(target), "old target");
        EXPECT_EQ(windows.Mtime(target), kOldTime);
    }

    std::int64_t HostSize(const std::string& dosPath) const {
        struct stat st {};
        return stat(windows.Host(dosPath).c_str(), &st) == 0 ? st.st_size : -1;
    }
};

struct KillCase {
    const char* name;
    const char* fileName;
};

class KilledCopyTest : public InterruptedCopyTest,
                       public ::testing::WithParamInterface<KillCase> {};

// The old target stays as it was; the temporary file the kill leaves is invisible to every
// DOS search, so no file table holds it and no Synq copies it; the next copy into the folder
// completes.
TEST_P(KilledCopyTest, LeavesOldTargetAndNothingTheNextRunSees) {
    const std::string source = std::string("c:\\one\\") + GetParam().fileName;
    const std::string target = std::string("d:\\two\\") + GetParam().fileName;
    MakeBigSource(source);
    windows.WriteFile(target, "old target", kOldTime);

    pid_t child = StartChild([&] {
        ScriptedUi ui;
        TransferFile(program, source, target);
    });
    ASSERT_TRUE(CopyHasBegun(child)) << "the copy ended before it could be killed";
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ExpectOldTarget(target);
    EXPECT_EQ(HostSize(source), kBigSize);
    EXPECT_EQ(DosNames("d:\\two"), std::vector<std::string>{GetParam().fileName});

    {
        ScriptedUi ui;
        TransferFile(program, source, target);
        EXPECT_EQ(program.run.AbortPair, 0);
    }
    EXPECT_EQ(HostSize(target), kBigSize);
    EXPECT_EQ(windows.Mtime(target), kNewTime);
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u) << "the next copy into the folder clears the leftover";
    EXPECT_EQ(DosNames("d:\\two"), std::vector<std::string>{GetParam().fileName});
}

INSTANTIATE_TEST_SUITE_P(Methods, KilledCopyTest,
                         ::testing::Values(KillCase{"PlainCopy", "big.dat"},
                                           KillCase{"BlockCopy", "big.da_"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What happens to the source once its copy has begun, and whether the copy may complete.
struct SourceChangeCase {
    const char* name;
    void (*change)(const std::string& hostPath);
    bool copyCompletes;
};

void Shrink(const std::string& hostPath) {
    ASSERT_EQ(truncate(hostPath.c_str(), 1000), 0);
}

void Rewrite(const std::string& hostPath) {
    FILE* file = std::fopen(hostPath.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("rewritten while it was copied", file);
    std::fclose(file);
}

void Remove(const std::string& hostPath) {
    ASSERT_EQ(unlink(hostPath.c_str()), 0);
}

class SourceChangeTest : public InterruptedCopyTest,
                         public ::testing::WithParamInterface<SourceChangeCase> {};

// A source changed under the copy would give a target that is neither the old file nor the
// new one; that copy fails with its message and the old target stays. A source removed while
// it is read is still read whole, so its copy is complete and may stand.
TEST_P(SourceChangeTest, NeverLeavesATornTarget) {
    const std::string source = "c:\\one\\big.dat";
    const std::string target = "d:\\two\\big.dat";
    MakeBigSource(source);
    windows.WriteFile(target, "old target", kOldTime);
    windows.WriteFile("c:\\one\\small.txt", "small", kNewTime);

    const bool completes = GetParam().copyCompletes;
    pid_t child = StartChild([&] {
        ScriptedUi ui;
        if (!completes)
            ui.ExpectMessage("Error", CannotCopy(source, target), kErrorStyle, IDOK);
        TransferFile(program, source, target);
        TransferFile(program, "c:\\one\\small.txt", "d:\\two\\small.txt");
        EXPECT_EQ(program.run.AbortPair, 0);
    });
    ASSERT_TRUE(CopyHasBegun(child)) << "the copy ended before the source could change";
    GetParam().change(windows.Host(source));
    ExpectChildPassed(child);

    if (completes) {
        EXPECT_EQ(HostSize(target), kBigSize);
        EXPECT_EQ(windows.Mtime(target), kNewTime);
    } else {
        ExpectOldTarget(target);
    }
    EXPECT_EQ(windows.ReadFile("d:\\two\\small.txt"), "small");
    EXPECT_EQ(TempFilesIn("d:\\two"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Changes, SourceChangeTest,
                         ::testing::Values(SourceChangeCase{"Shrinks", Shrink, false},
                                           SourceChangeCase{"IsRewritten", Rewrite, false},
                                           SourceChangeCase{"Vanishes", Remove, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace faults
