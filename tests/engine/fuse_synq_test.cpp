// Synqs onto and from real FAT, exFAT and NTFS file systems mounted through FUSE: every mode
// carries out its plan, and a second Synq at once finds the pair in step and changes nothing.
#include "shell/run_dialogs.h"
#include "tests/engine/engine_scenario.h"
#include "tests/support/fuse_image.h"

#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

enum class Side { VolumeIsDir2, VolumeIsDir1 };

using SynqRow = std::tuple<FuseImage::Kind, SynqMode, Side>;

// What a folder holds: name, then contents and exact modification time.
using Snapshot = std::map<std::string, std::pair<std::string, timespec>>;

std::string Lower(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

class FuseSynq : public ::testing::TestWithParam<SynqRow>, public EngineScenario {
protected:
    FuseSynq() { AllowStatusDialogs(); }

    // A local time with an odd second and a fraction, which FAT cannot hold.
    static timespec Uneven(int minute) {
        return {LocalStamp(2024, 3, 5, 10, minute, 3), 700'000'000};
    }

    void Write(const std::string& dosPath, const std::string& contents, timespec time) {
        windows.WriteFile(dosPath, contents);
        timespec times[2] = {time, time};
        ASSERT_EQ(utimensat(AT_FDCWD, windows.Host(dosPath).c_str(), times, 0), 0) << dosPath;
    }

    Snapshot Take(const std::string& dosFolder) {
        Snapshot snapshot;
        const std::string host = windows.Host(dosFolder);
        DIR* dir = opendir(host.c_str());
        if (!dir) {
            ADD_FAILURE() << "cannot read " << host;
            return snapshot;
        }
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st {};
            stat((host + "/" + name).c_str(), &st);
            snapshot[name] = {windows.ReadFile(host + "/" + name), st.st_mtim};
        }
        closedir(dir);
        return snapshot;
    }

    // Under CleanUp every file is confirmed; the dialogs come in the order of the table.
    void ConfirmCleanUp() {
        program.options.ConfirmEveryFile = 1;
        ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));        // case.txt
        ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));        // newer.txt
        ui.ExpectDialog("DIALOG_REVERSETRANSFERCONF", Press(ConfirmOk)); // older.txt
        ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));        // only1.txt
        ui.ExpectDialog("DIALOG_DELETECONF", Press(ConfirmOk));          // only2.txt
    }
};

TEST_P(FuseSynq, EveryModeCarriesOutItsPlanAndASecondSynqChangesNothing) {
    const auto [kind, mode, side] = GetParam();
    FuseImage image(kind, windows.Root());
    if (!image.Mounted())
        GTEST_SKIP() << image.SkipReason();
    const char volumeLetter = side == Side::VolumeIsDir2 ? 'c' : 'a';
    windows.MapDriveTo(volumeLetter, image.MountPoint());
    windows.MakeDir(std::string(1, volumeLetter) + ":\\work");

    Write("a:\\work\\Case.txt", "case one", Uneven(5));
    Write("c:\\work\\case.TXT", "case two", Uneven(1));
    Write("a:\\work\\newer.txt", "new one", Uneven(5));
    Write("c:\\work\\newer.txt", "old two", Uneven(1));
    Write("a:\\work\\older.txt", "old one", Uneven(1));
    Write("c:\\work\\older.txt", "new two", Uneven(5));
    Write("a:\\work\\only1.txt", "only one", Uneven(1));
    Write("c:\\work\\only2.txt", "only two", Uneven(1));
    SetMode(mode);
    if (mode == SynqMode::CleanUp)
        ConfirmCleanUp();

    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);

    const bool cleanUp = mode == SynqMode::CleanUp;
    const std::string none = "<none>";
    EXPECT_EQ(Contents("c:\\work\\case.TXT"), "case one");
    EXPECT_EQ(Contents("a:\\work\\newer.txt"), "new one");
    EXPECT_EQ(Contents("c:\\work\\newer.txt"), "new one");
    EXPECT_EQ(Contents("a:\\work\\older.txt"), cleanUp ? "old one" : "new two");
    EXPECT_EQ(Contents("c:\\work\\older.txt"), cleanUp ? "old one" : "new two");
    EXPECT_EQ(Contents("c:\\work\\only1.txt"), mode == SynqMode::SynqOnly ? none : "only one");
    EXPECT_EQ(Contents("a:\\work\\only2.txt"), mode == SynqMode::AddBothWays ? "only two" : none);
    EXPECT_EQ(Contents("c:\\work\\only2.txt"), cleanUp ? none : "only two");
    // The volume's name for the pair stays as it was spelled there.
    EXPECT_TRUE(windows.Exists("c:\\work\\case.TXT"));

    const Snapshot dir1 = Take("a:\\work");
    const Snapshot dir2 = Take("c:\\work");
    // Whichever way a file went, the volume's time is the local one as far as the volume can
    // hold it, never a later one: a copy never looks newer than its source.
    const Snapshot& onVolume = side == Side::VolumeIsDir2 ? dir2 : dir1;
    const Snapshot& local = side == Side::VolumeIsDir2 ? dir1 : dir2;
    for (const auto& [name, held] : onVolume) {
        for (const auto& [other, there] : local) {
            if (Lower(name) != Lower(other))
                continue;
            const timespec& v = held.second;
            const timespec& l = there.second;
            EXPECT_TRUE(v.tv_sec < l.tv_sec || (v.tv_sec == l.tv_sec && v.tv_nsec <= l.tv_nsec))
                << name;
            EXPECT_EQ(v.tv_sec / 2, l.tv_sec / 2) << name;
        }
    }

    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    auto same = [](const Snapshot& a, const Snapshot& b) {
        if (a.size() != b.size())
            return false;
        for (const auto& [name, held] : a) {
            auto other = b.find(name);
            if (other == b.end() || other->second.first != held.first ||
                other->second.second.tv_sec != held.second.tv_sec ||
                other->second.second.tv_nsec != held.second.tv_nsec) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(same(Take("a:\\work"), dir1));
    EXPECT_TRUE(same(Take("c:\\work"), dir2));

    if (kind == FuseImage::Kind::Fat) {
        windows.UnmapDrive(volumeLetter);
        EXPECT_EQ(image.CheckFat(), "");
    }
}

// A stick mounted read-only is a source like any other: its files are copied, nothing is
// asked of it, and the pair is then in step.
class FuseReadOnlySource : public ::testing::TestWithParam<FuseImage::Kind>, public EngineScenario {
protected:
    FuseReadOnlySource() { AllowStatusDialogs(); }
};

TEST_P(FuseReadOnlySource, CopiesFromItAndFindsThePairInStep) {
    FuseImage image(GetParam(), windows.Root());
    if (!image.Mounted())
        GTEST_SKIP() << image.SkipReason();
    windows.WriteFile(image.MountPoint() + "/work/a.txt", "stick a", Newer());
    windows.WriteFile(image.MountPoint() + "/work/b_", "stick b", Older());
    windows.WriteFile("c:\\work\\a.txt", "disk a", Older());
    image.Unmount();
    ASSERT_TRUE(image.Mount(true)) << image.SkipReason();
    windows.MapDriveTo('a', image.MountPoint());
    SetMode(SynqMode::Add1To2);

    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "stick a");
    EXPECT_EQ(Contents("c:\\work\\b_"), "stick b");
    const std::time_t copied = windows.Mtime("c:\\work\\a.txt");

    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(windows.Mtime("c:\\work\\a.txt"), copied);
    if (GetParam() == FuseImage::Kind::Fat) {
        windows.UnmapDrive('a');
        EXPECT_EQ(image.CheckFat(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EachVolume, FuseReadOnlySource,
                         ::testing::Values(FuseImage::Kind::Fat, FuseImage::Kind::ExFat,
                                           FuseImage::Kind::Ntfs),
                         [](const ::testing::TestParamInfo<FuseImage::Kind>& info) {
                             return std::string(FuseImage::KindName(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(
    OntoAndFromEachVolume, FuseSynq,
    ::testing::Combine(::testing::Values(FuseImage::Kind::Fat, FuseImage::Kind::ExFat,
                                         FuseImage::Kind::Ntfs),
                       ::testing::Values(SynqMode::SynqOnly, SynqMode::Add1To2,
                                         SynqMode::AddBothWays, SynqMode::CleanUp),
                       ::testing::Values(Side::VolumeIsDir2, Side::VolumeIsDir1)),
    [](const ::testing::TestParamInfo<SynqRow>& info) {
        return std::string(FuseImage::KindName(std::get<0>(info.param))) + "_" +
               ModeName(std::get<1>(info.param)) +
               (std::get<2>(info.param) == Side::VolumeIsDir2 ? "_Onto" : "_From");
    });

} // namespace

namespace {

// Dir2 on a share another machine writes to (a folder mirrored through FUSE, changed behind
// the mirror's back): the program stays open between two Synqs, and the second sees what the
// other writer did in between.
class SharedFolderSynq : public ::testing::Test, public EngineScenario {
protected:
    SharedFolderSynq() { AllowStatusDialogs(); }
};

TEST_F(SharedFolderSynq, ASecondSynqSeesWhatAnotherWriterChangedOnTheShare) {
    FuseMirror share(windows.Root());
    if (!share.Mounted())
        GTEST_SKIP() << share.SkipReason();
    windows.WriteFile(share.Source() + "/work/a.txt", "a", Older());
    windows.MapDriveTo('c', share.MountPoint());
    windows.WriteFile("a:\\work\\a.txt", "a", Older());
    SetMode(SynqMode::AddBothWays);
    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        windows.WriteFile(share.Source() + "/work/b.txt", "b from elsewhere", Newer());
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    RunPairNow();
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(Contents("a:\\work\\b.txt"), "b from elsewhere");
}

} // namespace
