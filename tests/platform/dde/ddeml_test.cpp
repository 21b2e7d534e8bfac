// The DDEML stand-in and the Program Manager service behind it, as a client uses them.
#include "platform/dde/ddeml.h"
#include "tests/platform/dde/menu_home.h"
#include "tests/support/temp_windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

int disconnects = 0;

HDDEDATA CountDisconnects(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    if (type == XTYP_DISCONNECT) {
        ++disconnects;
    }
    return nullptr;
}

class DdemlTest : public ::testing::Test {
protected:
    void SetUp() override {
        dde_test::Reset();
        disconnects = 0;
        cRoot_ = windows_.MapDrive('c');
    }
    void TearDown() override { dde_test::Reset(); }

    // A client conversation with Progman, as the installer opens it.
    HCONV Connect(std::string_view service = "Progman", std::string_view topic = "Progman") {
        if (DdeInitialize(&instance_, CountDisconnects, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
            return nullptr;
        }
        service_ = DdeCreateStringHandle(instance_, service, CP_WINANSI);
        topic_ = DdeCreateStringHandle(instance_, topic, CP_WINANSI);
        return DdeConnect(instance_, service_, topic_, nullptr);
    }

    bool Execute(HCONV conversation, const std::string& command, DWORD length = 0) {
        std::vector<BYTE> buffer(std::max<std::size_t>(command.size() + 1, length), 0);
        std::memcpy(buffer.data(), command.data(), command.size());
        return DdeClientTransaction(buffer.data(), length ? length : buffer.size(), conversation,
                                    nullptr, CF_TEXT, XTYP_EXECUTE, 1000, nullptr) != nullptr;
    }

    std::string Desktop(const std::string& item) const {
        return MenuHome::Read(home_.Data() + "/applications/larkfield-dirsynqr-v4-2-" + item +
                              ".desktop");
    }

    TempWindows windows_;
    MenuHome home_{windows_.Root()};
    std::string cRoot_;
    DWORD instance_ = 0;
    HSZ service_ = nullptr;
    HSZ topic_ = nullptr;
};

TEST_F(DdemlTest, InstallerCommandsBecomeAMenuGroup) {
    windows_.WriteFile("c:\\dirsynqr\\DIRSYN42.EXE", "program");
    windows_.WriteFile("c:\\dirsynqr\\README.TXT", "readme");
    HCONV conversation = Connect();
    ASSERT_NE(conversation, nullptr);

    EXPECT_TRUE(Execute(conversation, "[CreateGroup(\"Larkfield - DirSynqR v4.2\")]", 122));
    EXPECT_TRUE(Execute(conversation, "[ShowGroup(\"Larkfield - DirSynqR v4.2\")]", 122));
    EXPECT_TRUE(Execute(conversation, "[AddItem(C:\\DIRSYNQR\\DIRSYN42.EXE, DirSynqR v4.2)]", 122));
    EXPECT_TRUE(Execute(conversation,
                        "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE C:\\DIRSYNQR\\README.TXT, readme.txt)]",
                        122));

    const std::string dir = cRoot_ + "/dirsynqr";
    EXPECT_EQ(Desktop("dirsynqr-v4-2"),
              "[Desktop Entry]\nType=Application\nName=DirSynqR v4.2\nExec=" + dir +
                  "/DIRSYN42.EXE\nPath=" + dir + "\nTerminal=false\n");
    std::string readme = Desktop("readme-txt");
    EXPECT_NE(readme.find(" " + dir + "/README.TXT\n"), std::string::npos) << readme;
    EXPECT_EQ(readme.find("NOTEPAD"), std::string::npos) << readme;
    EXPECT_NE(
        MenuHome::Read(home_.Config() + "/menus/applications-merged/larkfield-dirsynqr-v4-2.menu")
            .find("<Filename>larkfield-dirsynqr-v4-2-readme-txt.desktop</Filename>"),
        std::string::npos);

    ASSERT_EQ(dde_test::ExecutedCommands().size(), 4u);
    EXPECT_EQ(dde_test::ExecutedCommands()[0].text, "[CreateGroup(\"Larkfield - DirSynqR v4.2\")]");
    EXPECT_EQ(dde_test::ExecutedCommands()[0].length, 122u);
}

TEST_F(DdemlTest, AddItemWithoutAGroupOrWithAnUnmappedPathIsNotCarriedOut) {
    HCONV conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    EXPECT_FALSE(Execute(conversation, "[AddItem(C:\\DIRSYNQR\\DIRSYN42.EXE, DirSynqR v4.2)]"));
    EXPECT_TRUE(Execute(conversation, "[CreateGroup(G)]"));
    EXPECT_FALSE(Execute(conversation, "[AddItem(Q:\\NOWHERE\\X.EXE, X)]"));
    EXPECT_FALSE(Execute(conversation, "[NoSuchCommand()]"));
    EXPECT_FALSE(Execute(conversation, "[CreateGroup(unclosed"));
    EXPECT_FALSE(std::filesystem::exists(home_.Data() + "/applications"));
}

// PATH holding only a folder with the programs named, so that the editor an item runs is
// known; the old PATH comes back at the end.
class ProgramsOnPath {
public:
    ProgramsOnPath(const std::string& folder, std::initializer_list<const char*> programs)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        std::filesystem::create_directories(folder);
        for (const char* program : programs) {
            std::string path = folder + "/" + program;
            FILE* file = std::fopen(path.c_str(), "w");
            std::fputs("#!/bin/sh\n", file);
            std::fclose(file);
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        }
        setenv("PATH", folder.c_str(), 1);
    }
    ~ProgramsOnPath() { setenv("PATH", old_.c_str(), 1); }
    ProgramsOnPath(const ProgramsOnPath&) = delete;
    ProgramsOnPath& operator=(const ProgramsOnPath&) = delete;

private:
    std::string old_;
};

// One AddItem command line: the files that exist on C:, and the Exec line it must give
// (empty: the item cannot be made and the command is not carried out).
struct AddItemCase {
    std::string name;
    std::vector<std::string> files;
    std::string command;
    std::string exec; // "<c>" stands for drive C's host folder
};

void PrintTo(const AddItemCase& row, std::ostream* out) {
    *out << row.name;
}

class AddItemTable : public DdemlTest, public ::testing::WithParamInterface<AddItemCase> {};

TEST_P(AddItemTable, ProgramIsTheLongestPrefixNamingAFile) {
    const AddItemCase& row = GetParam();
    ProgramsOnPath path(windows_.Root() + "/bin", {"xdg-open"});
    for (const std::string& file : row.files) {
        windows_.WriteFile(file, "x");
    }
    HCONV conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    ASSERT_TRUE(Execute(conversation, "[CreateGroup(\"Larkfield - DirSynqR v4.2\")]"));

    EXPECT_EQ(Execute(conversation, "[AddItem(" + row.command + ", Item)]"), !row.exec.empty());
    std::string desktop = Desktop("item");
    if (row.exec.empty()) {
        EXPECT_EQ(desktop, "");
        return;
    }
    std::string exec = row.exec;
    for (std::size_t at; (at = exec.find("<c>")) != std::string::npos;) {
        exec.replace(at, 3, cRoot_);
    }
    EXPECT_NE(desktop.find("\nExec=" + exec + "\n"), std::string::npos) << desktop;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, AddItemTable,
    ::testing::Values(
        AddItemCase{"ProgramInAFolderWithASpace",
                    {"c:\\My Apps\\DirSynqR\\DIRSYN42.EXE"},
                    "C:\\My Apps\\DirSynqR\\DIRSYN42.EXE",
                    "\"<c>/My Apps/DirSynqR/DIRSYN42.EXE\""},
        AddItemCase{"DocumentInAFolderWithASpace",
                    {"c:\\My Apps\\README.TXT"},
                    "C:\\WIN DOWS\\NOTEPAD.EXE C:\\My Apps\\README.TXT",
                    "xdg-open \"<c>/My Apps/README.TXT\""},
        AddItemCase{"ShorterPrefixNamingAFileLoses",
                    {"c:\\My", "c:\\My Apps\\DIRSYN42.EXE"},
                    "C:\\My Apps\\DIRSYN42.EXE",
                    "\"<c>/My Apps/DIRSYN42.EXE\""},
        AddItemCase{"ProgramWithAnArgument",
                    {"c:\\A B\\X.EXE", "c:\\A B\\Y Z.TXT"},
                    "C:\\A B\\X.EXE C:\\A B\\Y Z.TXT",
                    "\"<c>/A B/X.EXE\" \"<c>/A B/Y Z.TXT\""},
        AddItemCase{"LongerThan120Characters",
                    {"c:\\" + std::string(60, 'D') + "\\README.TXT"},
                    "C:\\" + std::string(40, 'W') + "\\WRITE.EXE C:\\" + std::string(60, 'D') +
                        "\\README.TXT",
                    "xdg-open <c>/" + std::string(60, 'D') + "/README.TXT"},
        AddItemCase{"MissingProgram", {}, "C:\\My Apps\\DIRSYN42.EXE", ""},
        AddItemCase{"MissingDocument", {}, "C:\\WINDOWS\\NOTEPAD.EXE C:\\My Apps\\README.TXT", ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(DdemlTest, DocumentItemWithoutAnEditorOrViewerIsNotMade) {
    ProgramsOnPath path(windows_.Root() + "/bin", {});
    windows_.WriteFile("c:\\DIRSYNQR\\README.TXT", "readme");
    HCONV conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    ASSERT_TRUE(Execute(conversation, "[CreateGroup(G)]"));
    EXPECT_FALSE(
        Execute(conversation, "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE C:\\DIRSYNQR\\README.TXT)]"));
    EXPECT_FALSE(
        Execute(conversation, "[AddItem(C:\\WINDOWS\\WRITE.EXE C:\\DIRSYNQR\\README.TXT)]"));
    EXPECT_FALSE(std::filesystem::exists(home_.Data() + "/applications"));
}

TEST_F(DdemlTest, TextEndsAtItsZeroWithinTheBytesSent) {
    HCONV conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(Execute(conversation, std::string("[CreateGroup(G)]\0[junk", 22), 22));
    EXPECT_EQ(dde_test::ExecutedCommands().back().text, "[CreateGroup(G)]");
}

TEST_F(DdemlTest, OnlyProgmanAnswers) {
    EXPECT_EQ(Connect("Shell", "Progman"), nullptr);
    EXPECT_NE(Connect("PROGMAN", "progman"), nullptr);
}

TEST_F(DdemlTest, ServerClosingTellsTheClientOnce) {
    ASSERT_NE(Connect(), nullptr);
    dde_test::DisconnectServer();
    EXPECT_EQ(disconnects, 1);
    dde_test::DisconnectServer();
    EXPECT_EQ(disconnects, 1);
}

TEST_F(DdemlTest, UninitializeEndsConversationsAndStrings) {
    HCONV conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(DdeUninitialize(instance_));
    EXPECT_FALSE(DdeFreeStringHandle(instance_, service_));
    EXPECT_FALSE(Execute(conversation, "[CreateGroup(G)]"));
    dde_test::DisconnectServer();
    EXPECT_EQ(disconnects, 0);
}

struct FailureCase {
    std::string name;
    dde_test::Failure failure;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class DdeFailureTable : public DdemlTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DdeFailureTable, InjectedFailureStopsTheConversation) {
    dde_test::SetFailure(GetParam().failure);
    EXPECT_EQ(Connect(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Failures, DdeFailureTable,
                         ::testing::Values(FailureCase{"Initialize", dde_test::Failure::Initialize},
                                           FailureCase{"StringHandles",
                                                       dde_test::Failure::StringHandles},
                                           FailureCase{"Connect", dde_test::Failure::Connect}),
                         [](const auto& info) { return info.param.name; });

} // namespace
