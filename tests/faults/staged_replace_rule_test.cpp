// Every staged replace of the tree keeps one rule: a file that takes an existing file's place
// is on the medium before the rename, and the folder's entry follows. A flush or a rename that
// fails leaves the old file as it was and no temporary file behind. One row per writer: the
// settings and option files, the installer's expansion, the menu files, a Synq copy, a backup
// copied where the volume has no hard links, and the 32-bit copy of the long-name logic.
#include "fileops/backup.h"
#include "fileops/transfer.h"
#include "platform/dde/freedesktop_menu.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/volume.h"
#include "platform/host/atomic_file.h"
#include "platform/host/staged_replace.h"
#include "platform/lz/lz_copy.h"
#include "platform/user/message_box.h"
#include "platform/win32/kernel32_files.h"
#include "tests/faults/fault_fixture.h"
#include "tests/platform/dde/menu_home.h"
#include "tests/support/scripted_ui.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace faults {
namespace {

// What the seam of the staged replace saw, in order.
class StepLog {
public:
    StepLog() {
        SetStagedReplaceObserver(
            [this](StagedStep step, const std::string& name) { steps_.emplace_back(step, name); });
    }
    ~StepLog() { SetStagedReplaceObserver({}); }
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    // The place of the first step of that kind for that name; -1 when it never came.
    int IndexOf(StagedStep step, const std::string& name) const {
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (steps_[i].first == step && steps_[i].second == name)
                return static_cast<int>(i);
        }
        return -1;
    }
    int Count(StagedStep step) const {
        int count = 0;
        for (const auto& entry : steps_)
            count += entry.first == step ? 1 : 0;
        return count;
    }

private:
    std::vector<std::pair<StagedStep, std::string>> steps_;
};

// A volume that keeps one name per file, as FAT does: a backup is a staged copy.
class OneNameVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    int LinkOver(std::string_view, std::string_view) override { return DOS_INVALID_FUNCTION; }
};

struct Writer {
    const char* name;
    // Puts "new" where the old file is; true when the writer reports success.
    std::function<bool(class StagedRuleTest&)> write;
    // The target as the staged replace names it, its folder, and the host file to look at.
    std::function<std::string(StagedRuleTest&)> target;
    std::function<std::string(StagedRuleTest&)> folder;
    std::function<std::string(StagedRuleTest&)> hostFile;
    // The message a failure has, where the writer has one.
    std::function<void(ScriptedUi&)> expectFailure;
};

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

class StagedRuleTest : public FaultTest, public ::testing::WithParamInterface<Writer> {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        program.options.ConfirmEveryFile = 1;
        windows.WriteFile("c:\\one\\f.txt", "new", kNewTime);
        windows.WriteFile("d:\\two\\f.txt", "old", kOldTime);
        windows.WriteFile(windows.Root() + "/source.txt", "new");
        windows.WriteFile(windows.Root() + "/target.txt", "old");
        // The menu files of a group as an earlier install left them.
        ASSERT_EQ(WriteMenuGroup("Group"), 0);
        windows.WriteFile(home.Data() + "/desktop-directories/group.directory", "old");
    }

    std::string Read(const std::string& hostFile) const { return windows.ReadFile(hostFile); }

    // The names of the layer's temporary files, and of the menu writer's, in a host folder.
    std::size_t TempsBeside(const std::string& hostFile) const {
        std::size_t count = 0;
        const auto folder = std::filesystem::path(hostFile).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += IsTempName(entry.path().filename().string()) ? 1 : 0;
        return count;
    }

public:
    // The rows of the table reach the drives and the program through the test.
    using FaultTest::program;
    using FaultTest::windows;
    MenuHome home{windows.Root()};
};

std::string HostTarget(StagedRuleTest& t) {
    return t.windows.Root() + "/target.txt";
}
std::string HostFolder(StagedRuleTest& t) {
    return t.windows.Root();
}
std::string MenuFile(StagedRuleTest& t) {
    return t.home.Data() + "/desktop-directories/group.directory";
}
std::string MenuFolder(StagedRuleTest& t) {
    return t.home.Data() + "/desktop-directories";
}
std::string DosTarget(StagedRuleTest&) {
    return "d:\\two\\f.txt";
}
std::string DosFolder(StagedRuleTest&) {
    return "d:\\two";
}
std::string HostOfDosTarget(StagedRuleTest& t) {
    return t.windows.Host("d:\\two\\f.txt");
}
std::string BackupTarget(StagedRuleTest&) {
    return "d:\\two\\f.~tx";
}
std::string HostOfBackup(StagedRuleTest& t) {
    return t.windows.Host("d:\\two\\f.~tx");
}

const Writer kWriters[] = {
    {"SettingsFile",
     [](StagedRuleTest& t) { return ReplaceFileAtomically(HostTarget(t), "new"); },
     HostTarget,
     HostFolder,
     HostTarget,
     {}},
    {"Expansion",
     [](StagedRuleTest& t) {
         return LzCopyHostFile(t.windows.Root() + "/source.txt", HostTarget(t)) >= 0;
     },
     HostTarget,
     HostFolder,
     HostTarget,
     {}},
    {"MenuFile",
     [](StagedRuleTest&) { return WriteMenuGroup("Group") == 0; },
     MenuFile,
     MenuFolder,
     MenuFile,
     {}},
    {"SynqCopy",
     [](StagedRuleTest& t) {
         TransferFile(t.program, "c:\\one\\f.txt", "d:\\two\\f.txt");
         return t.windows.ReadFile("d:\\two\\f.txt") == "new";
     },
     DosTarget, DosFolder, HostOfDosTarget,
     [](ScriptedUi& ui) {
         ui.ExpectMessage("Error", CannotCopy("c:\\one\\f.txt", "d:\\two\\f.txt"),
                          MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK);
     }},
    {"BackupCopy",
     [](StagedRuleTest& t) {
         t.windows.WriteFile("d:\\two\\f.~tx", "old");
         t.windows.WriteFile("d:\\two\\f.txt", "new", kNewTime);
         BackUpFile(t.program, "d:\\two\\f.txt");
         return t.program.pair.NotBackedUp.empty();
     },
     BackupTarget, DosFolder, HostOfBackup,
     [](ScriptedUi& ui) {
         ui.ExpectMessage("Error",
                          "Cannot Back Up File d:\\two\\f.txt.  The File Is Left As It Is.",
                          MB_OK | MB_ICONEXCLAMATION, IDOK);
     }},
    {"LongNameCopy",
     [](StagedRuleTest&) {
         return kernel32::CopyFileA("c:\\one\\f.txt", "d:\\two\\f.txt", FALSE) != 0;
     },
     DosTarget,
     DosFolder,
     HostOfDosTarget,
     {}},
};

// The file that takes the old one's place is flushed first; the folder's entry comes after.
TEST_P(StagedRuleTest, ANewFileIsOnTheDiskBeforeItReplacesTheOld) {
    MountVolume('d', std::make_shared<OneNameVolume>(windows.Host("d:\\")));
    ScriptedUi ui;
    StepLog log;
    ASSERT_TRUE(GetParam().write(*this));
    EXPECT_NE(Read(GetParam().hostFile(*this)), "old");
    const int flushed = log.IndexOf(StagedStep::DataFlushed, GetParam().target(*this));
    const int renamed = log.IndexOf(StagedStep::Renamed, GetParam().target(*this));
    const int entry = log.IndexOf(StagedStep::FolderFlushed, GetParam().folder(*this));
    EXPECT_GE(flushed, 0) << "never flushed";
    EXPECT_GT(renamed, flushed) << "renamed before its flush";
    EXPECT_GT(entry, renamed) << "the folder's entry is not flushed after the rename";
    EXPECT_EQ(TempsBeside(GetParam().hostFile(*this)), 0u);
}

// A disk that does not take the new file, or a rename that fails: the old file stays whole
// under its name and nothing is left beside it.
TEST_P(StagedRuleTest, AFailedFlushOrRenameKeepsTheOldFile) {
    MountVolume('d', std::make_shared<OneNameVolume>(windows.Host("d:\\")));
    for (StagedStep step : {StagedStep::DataFlushed, StagedStep::Renamed}) {
        SCOPED_TRACE(step == StagedStep::DataFlushed ? "flush" : "rename");
        ScriptedUi ui;
        if (GetParam().expectFailure)
            GetParam().expectFailure(ui);
        const std::string target = GetParam().target(*this);
        FailNextStagedStep(step, target);
        StepLog log;
        EXPECT_FALSE(GetParam().write(*this));
        EXPECT_EQ(log.IndexOf(StagedStep::Renamed, target), -1);
        EXPECT_GE(log.IndexOf(StagedStep::Discarded, target), 0);
        EXPECT_EQ(Read(GetParam().hostFile(*this)), "old");
        EXPECT_EQ(TempsBeside(GetParam().hostFile(*this)), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, StagedRuleTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace faults
