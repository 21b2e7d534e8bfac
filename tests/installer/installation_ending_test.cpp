// The exit code an installation earns: 0 when every file is placed, 2 when something failed,
// 3 when the directory dialog ended with Exit.
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/volume.h"
#include "tests/installer/installer_fixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A drive that tells when it is flushed to its medium.
class WatchedFlushVolume : public HostVolume {
public:
    WatchedFlushVolume(std::string root, std::function<void()> onFlush)
        : HostVolume(std::move(root)), onFlush_(std::move(onFlush)) {}
    int Flush() override {
        onFlush_();
        return HostVolume::Flush();
    }

private:
    std::function<void()> onFlush_;
};

// The files are on the disk before Setwise says they have been placed: the drive written is
// flushed after the last file and before the question that follows, the one only read never.
TEST_F(InstallerTest, TheDriveWrittenIsFlushedBeforeTheFilesAreSaidToBePlaced) {
    WriteDistribution();
    int flushes = 0;
    std::size_t windowsShown = 0;
    MountVolume('c', std::make_shared<WatchedFlushVolume>(windows_.Host("c:\\"), [&] {
                    ++flushes;
                    windowsShown = ui_.Shown().size();
                    for (const std::string& name : InstalledOrder())
                        EXPECT_TRUE(windows_.Exists("c:\\DIRSYNQR\\" + name)) << name;
                }));
    int readFlushes = 0;
    MountVolume(
        'a', std::make_shared<WatchedFlushVolume>(windows_.Host("a:\\"), [&] { ++readFlushes; }));
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectGroupQuestion(IDNO);
    ExpectPlacedWithoutGroup();
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_GE(flushes, 1);
    EXPECT_EQ(readFlushes, 0);
    for (std::size_t i = 0; i < windowsShown; ++i)
        EXPECT_NE(ui_.Shown()[i].caption, "Create Group?") << "asked before the flush";
}

// A disk that would not take the files' data gets no word of files placed and no group.
TEST_F(InstallerTest, ADiskThatCannotBeFlushedEndsWithTwoAndNoGroup) {
    WriteDistribution();
    class UnflushableVolume : public HostVolume {
    public:
        using HostVolume::HostVolume;
        int Flush() override { return DOS_WRITE_FAULT; }
    };
    MountVolume('c', std::make_shared<UnflushableVolume>(windows_.Host("c:\\")));
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ui_.ExpectMessage("Setwise Cannot Complete Installation",
                      "The Installed Files Could Not All Be Written Through To Their Disk - "
                      "Check The Disk Before You Remove It",
                      MB_OK | MB_ICONSTOP, IDOK);
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(installer_.Ending, 2);
}

TEST_F(InstallerTest, EveryFilePlacedEndsWithZero) {
    WriteDistribution();
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectGroupQuestion(IDNO);
    ExpectPlacedWithoutGroup();
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(installer_.Ending, 0);
}

TEST_F(InstallerTest, AFileThatCannotBeExpandedEndsWithTwo) {
    WriteDistribution();
    std::filesystem::remove(windows_.Host("a:\\REGISTER.TX_"));
    ExpectDirectoryDialog("C:\\DIRSYNQR");
    ExpectCannotCopy("REGISTER.TXT");
    ExpectMissingFiles({"REGISTER.TXT"});
    RunInstallation(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_EQ(installer_.Ending, 2);
}

TEST_F(InstallerTest, ExitInTheDirectoryDialogEndsWithThree) {
    ui_.ExpectDialog("DIALOG_SELECTDIRECTORY",
                     [](DialogDriver& dialog) { dialog.Press(IDCANCEL); });
    RunInstallation(installer_);
    EXPECT_EQ(installer_.Ending, 3);
}

} // namespace
