// InstallerTest: a distribution on drive A:, an empty drive C:, the scripted UI and an
// Installer whose start directory is A:\, as when Setwise is started from the distribution.
#pragma once

#include "installer/installer.h"
#include "installer/resources/installer_dialogs.h"
#include "platform/dde/ddeml.h"
#include "platform/dos/directory.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "tests/platform/dde/menu_home.h"
#include "tests/platform/lz/szdd_fixtures.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

class InstallerTest : public ::testing::Test {
public:
    static constexpr std::time_t kDistributionTime = 946684800; // 2000-01-01

protected:
    void SetUp() override {
        dde_test::Reset();
        ClearMessageQueue();
        RegisterInstallerDialogs();
        distRoot_ = windows_.MapDrive('a');
        windows_.MapDrive('c');
        ASSERT_EQ(ChDir("a:\\"), 0);
        (void)GetDir(0, installer_.StartDirectory);
        installer_.WindowsDirectory = "C:\\WINDOWS";
        ui_.AllowModeless("DIALOG_WAITUNZIP");
    }
    void TearDown() override { dde_test::Reset(); }

    // The installed file's contents: the text of each product file, by installed name.
    static const std::map<std::string, std::string>& Contents() {
        static const std::map<std::string, std::string> contents = {
            {"FILE_ID.DIZ", "DirSynqR v4.2 - keeps two directories in step.\r\n"},
            {"HELPFILE.WRI", szdd::RepetitiveText(3000)},
            {"README.TXT", "Read me.\r\n" + szdd::RepetitiveText(2000)},
            {"REGISTER.TXT", "Name: ____\r\n"}, // short: the literal-only writer makes it
            {"VENDINFO.DIZ", "Vendor: Larkfield\r\n"},
            {"VENDOR.TXT", "Larkfield\r\n"},
            {"DIRSYN42.EXE", "\x7f"
                             "ELF" +
                                 szdd::RandomBytes(30000, 42)},
            {"DIRSYN42.HLP", szdd::RandomBytes(9000, 43) + szdd::RepetitiveText(9000)},
        };
        return contents;
    }

    // The distribution name of an installed name, as in the file table.
    static std::string DistributionName(const std::string& installed) {
        static const std::map<std::string, std::string> names = {{"HELPFILE.WRI", "HELPFILE.WR_"},
                                                                 {"REGISTER.TXT", "REGISTER.TX_"},
                                                                 {"DIRSYN42.EXE", "DIRSYN42.EX_"},
                                                                 {"DIRSYN42.HLP", "DIRSYN42.HL_"}};
        auto it = names.find(installed);
        return it == names.end() ? installed : it->second;
    }

    // Writes the distribution onto A:, compressed as the build makes it, with BWCC.DL_.
    void WriteDistribution() {
        for (const auto& [installed, text] : Contents()) {
            std::string name = DistributionName(installed);
            std::string data = text;
            if (name != installed) {
                data =
                    text.size() < 16 ? szdd::LiteralOnly(text) : szdd::Compressed(distRoot_, text);
                ASSERT_FALSE(data.empty()) << "the compressor did not run for " << name;
            }
            windows_.WriteFile("a:\\" + name, data);
        }
        WriteBwccDistribution(kBwccText, kDistributionTime);
    }

    void WriteBwccDistribution(const std::string& text, std::time_t mtime) {
        windows_.WriteFile("a:\\BWCC.DL_", szdd::Compressed(distRoot_, text), mtime);
    }

    std::string SystemFile(const std::string& name) const {
        return windows_.WindowsDir() + "/SYSTEM/" + name;
    }

    // The directory dialog, answered with text and Continue.
    void ExpectDirectoryDialog(const std::string& text) {
        ui_.ExpectDialog("DIALOG_SELECTDIRECTORY", [text](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Text(IDC_DIRECTORY), DefaultDirectory);
            EXPECT_EQ(dialog.Text(IDC_PRODUCTNAME), ProductName);
            dialog.SetText(IDC_DIRECTORY, text);
            dialog.Press(IDOK);
        });
    }

    // No group made: the closing message says where the files were placed.
    void ExpectPlacedWithoutGroup() {
        ui_.ExpectMessage("Windows Group Not Created",
                          "The Files For DirSynqR v4.2 Have Been Placed In The C:\\DIRSYNQR "
                          "Directory.  You May Install The Program Manually Using The Standard "
                          "Windows Procedures - See Your Windows Users Guide For More Detailed "
                          "Information.",
                          MB_ICONINFORMATION, IDOK);
    }

    void ExpectGroupQuestion(int answer) {
        ui_.ExpectMessage("Create Group?",
                          "Do You Wish To Create A Program Manager Group And Icon For "
                          "DirSynqR v4.2 ?",
                          MB_YESNO | MB_ICONQUESTION, answer);
    }

    // The installed names in the order the file table copies them.
    static const std::vector<std::string>& InstalledOrder() {
        static const std::vector<std::string> names = {"FILE_ID.DIZ",  "HELPFILE.WRI", "README.TXT",
                                                       "REGISTER.TXT", "VENDINFO.DIZ", "VENDOR.TXT",
                                                       "DIRSYN42.EXE", "DIRSYN42.HLP"};
        return names;
    }

    // The message for one product file of the distribution on A: bound for C:\DIRSYNQR.
    void ExpectCannotCopy(const std::string& installed) {
        ui_.ExpectMessage("Error",
                          "Cannot Copy File a:\\" + DistributionName(installed) +
                              " To C:\\DIRSYNQR\\" + installed,
                          MB_OK | MB_ICONEXCLAMATION, IDOK);
    }

    // The closing message of a run that could not place these files of C:\DIRSYNQR.
    void ExpectMissingFiles(const std::vector<std::string>& installed) {
        std::string list;
        for (const std::string& name : installed) {
            list += (list.empty() ? "" : ", ") + std::string("C:\\DIRSYNQR\\") + name;
        }
        ui_.ExpectMessage("Setwise Cannot Complete Installation",
                          "These Files Of DirSynqR v4.2 Could Not Be Placed: " + list +
                              ".  No Program Manager Group Was Created.",
                          MB_OK | MB_ICONSTOP, IDOK);
    }

    // An empty distribution: no BWCC.DLL anywhere, then each product file missing, and the
    // closing message naming them all.
    void ExpectEmptyDistribution() {
        ui_.ExpectMessage("Setwise Cannot Complete Installation", kBwccMissing, MB_ICONSTOP, IDOK);
        for (const std::string& name : InstalledOrder())
            ExpectCannotCopy(name);
        ExpectMissingFiles(InstalledOrder());
    }

    static constexpr const char* kBwccMissing =
        "The File BWCC.DLL Is Not Present In Your \\WINDOWS\\SYSTEM Directory And Is Not "
        "Available In The Directory You Are Running In Order To Successfully Install DirSynqR "
        "v4.2.  Please Obtain This File (It Is Almost Certainly Available FromThe Source Where "
        "You Obtained DirSynqR v4.2) And Place It In Your \\WINDOWS\\SYSTEM Directory Before "
        "Proceeding.  We Apologize For The Inconvenience.";
    static constexpr const char* kBwccText =
        "BWCC module of the distribution, long enough to be compressed.";
    TempWindows windows_;
    MenuHome home_{windows_.Root()};
    ScriptedUi ui_;
    Installer installer_;
    std::string distRoot_;
};
