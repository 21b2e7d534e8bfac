// The Program Manager group: the six commands, the conversation and the menu it leaves.
#include "platform/profile/profile.h"
#include "tests/installer/installer_fixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct CommandsCase {
    std::string name;
    std::string installDirectory;
    std::string windowsDirectory;
    std::vector<std::string> expected;
};

void PrintTo(const CommandsCase& row, std::ostream* out) {
    *out << row.name;
}

class ProgramGroupCommandsTable : public ::testing::TestWithParam<CommandsCase> {};

TEST_P(ProgramGroupCommandsTable, CommandsReadAsProgramManagerTakesThem) {
    Installer installer;
    installer.InstallDirectory = GetParam().installDirectory;
    installer.WindowsDirectory = GetParam().windowsDirectory;
    std::vector<std::string> texts;
    for (const GroupCommand& command : ProgramGroupCommands(installer)) {
        texts.push_back(command.text);
    }
    EXPECT_EQ(texts, GetParam().expected);
}

const std::string kCreate = "[CreateGroup(\"Larkfield - DirSynqR v4.2\")]";
const std::string kShow = "[ShowGroup(\"Larkfield - DirSynqR v4.2\")]";
const std::string kLongWindows = "C:\\" + std::string(40, 'W');
const std::string kLongInstall = "D:\\" + std::string(40, 'I');

INSTANTIATE_TEST_SUITE_P(
    Directories, ProgramGroupCommandsTable,
    ::testing::Values(
        CommandsCase{"Default",
                     "C:\\DIRSYNQR",
                     "C:\\WINDOWS",
                     {kCreate, kShow, "[AddItem(C:\\DIRSYNQR\\DIRSYN42.EXE, DirSynqR v4.2)]",
                      "[AddItem(C:\\WINDOWS\\WRITE.EXE C:\\DIRSYNQR\\HELPFILE.WRI, helpfile.wri)]",
                      "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE C:\\DIRSYNQR\\REGISTER.TXT, "
                      "register.txt)]",
                      "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE C:\\DIRSYNQR\\README.TXT, readme.txt)]"}},
        CommandsCase{"RootInstallDirectory",
                     "C:\\",
                     "C:\\WINDOWS",
                     {kCreate, kShow, "[AddItem(C:\\DIRSYN42.EXE, DirSynqR v4.2)]",
                      "[AddItem(C:\\WINDOWS\\WRITE.EXE C:\\HELPFILE.WRI, helpfile.wri)]",
                      "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE C:\\REGISTER.TXT, register.txt)]",
                      "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE C:\\README.TXT, readme.txt)]"}},
        CommandsCase{"LongDirectoriesAreNotCut",
                     kLongInstall,
                     kLongWindows,
                     {kCreate, kShow,
                      "[AddItem(" + kLongInstall + "\\DIRSYN42.EXE, DirSynqR v4.2)]",
                      "[AddItem(" + kLongWindows + "\\WRITE.EXE " + kLongInstall +
                          "\\HELPFILE.WRI, helpfile.wri)]",
                      "[AddItem(" + kLongWindows + "\\NOTEPAD.EXE " + kLongInstall +
                          "\\REGISTER.TXT, register.txt)]",
                      "[AddItem(" + kLongWindows + "\\NOTEPAD.EXE " + kLongInstall +
                          "\\README.TXT, readme.txt)]"}}),
    [](const auto& info) { return info.param.name; });

class ProgramGroupTest : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        installer_.InstallDirectory = "C:\\DIRSYNQR";
        installer_.WindowsDirectory = GetWindowsDirectory();
        for (const char* name : {"DIRSYN42.EXE", "HELPFILE.WRI", "REGISTER.TXT", "README.TXT"}) {
            windows_.WriteFile(std::string("c:\\DIRSYNQR\\") + name, name);
        }
    }
    void TearDown() override {
        EndProgmanConversation(installer_);
        InstallerTest::TearDown();
    }

    bool QuitPosted() {
        MSG msg;
        while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return true;
        }
        return false;
    }
};

TEST_F(ProgramGroupTest, YesSendsTheSixCommandsAsBuffersOf122Bytes) {
    ExpectGroupQuestion(IDYES);
    AskForProgramGroup(installer_);

    const auto& executed = dde_test::ExecutedCommands();
    std::vector<std::string> texts;
    for (const auto& command : executed) {
        EXPECT_EQ(command.length, 122u);
        texts.push_back(command.text);
    }
    std::vector<std::string> expected;
    for (const GroupCommand& command : ProgramGroupCommands(installer_)) {
        expected.push_back(command.text);
    }
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(QuitPosted());

    // The menu a desktop reads: the group and the program item at its host path.
    std::string menu =
        MenuHome::Read(home_.Config() + "/menus/applications-merged/larkfield-dirsynqr-v4-2.menu");
    for (const char* item : {"dirsynqr-v4-2", "helpfile-wri", "register-txt", "readme-txt"}) {
        EXPECT_NE(menu.find(std::string("<Filename>larkfield-dirsynqr-v4-2-") + item +
                            ".desktop</Filename>"),
                  std::string::npos)
            << item;
    }
    std::string program = MenuHome::Read(
        home_.Data() + "/applications/larkfield-dirsynqr-v4-2-dirsynqr-v4-2.desktop");
    EXPECT_NE(program.find("Exec=" + windows_.Host("c:\\DIRSYNQR") + "/DIRSYN42.EXE\n"),
              std::string::npos)
        << program;
}

TEST_F(ProgramGroupTest, NoOpensNoConversationAndNamesTheDirectory) {
    ExpectGroupQuestion(IDNO);
    ExpectPlacedWithoutGroup();
    AskForProgramGroup(installer_);
    EXPECT_TRUE(dde_test::ExecutedCommands().empty());
    EXPECT_EQ(installer_.Progman.instance, 0u);
}

struct FailureCase {
    std::string name;
    dde_test::Failure failure;
    std::string message;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class ProgmanFailureTable : public ProgramGroupTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProgmanFailureTable, FailureIsToldAndTheInstallerEnds) {
    dde_test::SetFailure(GetParam().failure);
    ui_.ExpectMessage("Setwise", GetParam().message, MB_ICONSTOP, IDOK);
    CreateProgramGroup(installer_);
    EXPECT_TRUE(dde_test::ExecutedCommands().empty());
    EXPECT_TRUE(QuitPosted());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProgmanFailureTable,
    ::testing::Values(
        FailureCase{"Initialize", dde_test::Failure::Initialize, "Can't initialize!"},
        FailureCase{"StringHandles", dde_test::Failure::StringHandles, "Can't create strings!"},
        FailureCase{"Connect", dde_test::Failure::Connect, "Can't start conversation!"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProgramGroupTest, ProgramManagerClosingEndsTheInstaller) {
    CreateProgramGroup(installer_);
    ASSERT_NE(installer_.Progman.conversation, nullptr);
    EXPECT_FALSE(QuitPosted());
    dde_test::DisconnectServer();
    EXPECT_TRUE(QuitPosted());
}

TEST_F(ProgramGroupTest, CleanUpFreesTheConversation) {
    CreateProgramGroup(installer_);
    DWORD instance = installer_.Progman.instance;
    ASSERT_NE(instance, 0u);
    EndProgmanConversation(installer_);
    EXPECT_EQ(installer_.Progman.instance, 0u);
    EXPECT_FALSE(DdeUninitialize(instance)); // already gone
}

TEST_F(ProgramGroupTest, ItemThatCannotBeMadeIsReportedByName) {
    std::filesystem::remove(windows_.Host("c:\\DIRSYNQR\\README.TXT"));
    ExpectGroupQuestion(IDYES);
    ui_.ExpectMessage("Group Not Complete",
                      "Program Manager Could Not Make These Items Of The Group Larkfield - "
                      "DirSynqR v4.2: readme.txt",
                      MB_ICONEXCLAMATION, IDOK);
    AskForProgramGroup(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);
    EXPECT_TRUE(std::filesystem::exists(
        home_.Data() + "/applications/larkfield-dirsynqr-v4-2-register-txt.desktop"));
}

TEST_F(ProgramGroupTest, CommandsLongerThan120CharactersGoOutWholeAndEveryItemIsMade) {
    installer_.InstallDirectory = "C:\\" + std::string(57, 'L');
    ASSERT_EQ(installer_.InstallDirectory.size(), 60u);
    for (const char* name : {"DIRSYN42.EXE", "HELPFILE.WRI", "REGISTER.TXT", "README.TXT"}) {
        windows_.WriteFile(installer_.InstallDirectory + "\\" + name, name);
    }
    ExpectGroupQuestion(IDYES);
    AskForProgramGroup(installer_);
    EXPECT_EQ(ui_.Remaining(), 0);

    std::size_t longest = 0;
    for (const auto& command : dde_test::ExecutedCommands()) {
        EXPECT_EQ(command.text.substr(command.text.size() - 2), ")]") << command.text;
        EXPECT_GE(command.length, std::max<std::size_t>(122, command.text.size() + 1));
        longest = std::max(longest, command.text.size());
    }
    EXPECT_GT(longest, 120u);
    for (const char* item : {"dirsynqr-v4-2", "helpfile-wri", "register-txt", "readme-txt"}) {
        EXPECT_TRUE(std::filesystem::exists(
            home_.Data() + "/applications/larkfield-dirsynqr-v4-2-" + item + ".desktop"))
            << item;
    }
}

} // namespace
