// The menu files of a group: names, the Exec quoting rules, and the files themselves.
#include "platform/dde/freedesktop_menu.h"
#include "tests/platform/dde/menu_home.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// One row shape serves both tables: the Exec table passes the whole list as a command, while the
// id table reads its first element with at(0), which throws if a row leaves the list empty.
struct TextCase {
    std::string name;
    std::vector<std::string> input;
    std::string expected;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TextCase.
void PrintTo(const TextCase& row, std::ostream* out) {
    *out << row.name;
}
// The result becomes part of the test's name, so row names must be unique within a suite and free
// of spaces and dashes.
std::string RowName(const ::testing::TestParamInfo<TextCase>& info) {
    return info.param.name;
}

class MenuIdTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(MenuIdTable, IdIsLowerCaseWordsJoinedByDashes) {
    EXPECT_EQ(MenuId(GetParam().input.at(0)), GetParam().expected);
}

// A run of unusable characters gives one dash: the " - " after Larkfield becomes a single "-", and
// so does the dot in "v4.2". Marks at either end give none, so "  (x)  " is "x". With nothing
// left, as for "--", the id falls back to "group", since an empty id would give files without a
// stem.
INSTANTIATE_TEST_SUITE_P(Names, MenuIdTable,
                         ::testing::Values(TextCase{"GroupName",
                                                    {"Larkfield - DirSynqR v4.2"},
                                                    "larkfield-dirsynqr-v4-2"},
                                           TextCase{"FileName", {"readme.txt"}, "readme-txt"},
                                           TextCase{"LeadingAndTrailingMarks", {"  (x)  "}, "x"},
                                           TextCase{"NothingUsable", {"--"}, "group"}),
                         RowName);

class ExecValueTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(ExecValueTable, ArgumentsQuotedAndEscaped) {
    EXPECT_EQ(DesktopExecValue(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExecValueTable,
    ::testing::Values(
        TextCase{"PlainWords", {"/opt/ds/DIRSYN42.EXE"}, "/opt/ds/DIRSYN42.EXE"},
        TextCase{"SpaceIsQuoted",
                 {"xdg-open", "/home/a b/README.TXT"},
                 "xdg-open \"/home/a b/README.TXT\""},
        TextCase{"ReservedCharactersEscaped", {"/x/$HOME\"`\\"}, "\"/x/\\$HOME\\\"\\`\\\\\""},
        TextCase{"PercentDoubled", {"/x/100%"}, "/x/100%%"},
        TextCase{"EmptyArgumentQuoted", {"prog", ""}, "prog \"\""}),
    RowName);

class FreedesktopMenuTest : public ::testing::Test {
protected:
    TempWindows windows_;
    // Has to be declared after windows_: it is built from that folder's root, and being destroyed
    // first it puts the environment back before the folder's owner goes.
    MenuHome home_{windows_.Root()};
};

TEST_F(FreedesktopMenuTest, GroupAndItemsGiveTheFilesADesktopReads) {
    const std::string group = "Larkfield - DirSynqR v4.2";
    ASSERT_EQ(WriteMenuGroup(group), 0);
    ASSERT_EQ(WriteMenuItem(group, {"DirSynqR v4.2", {"/opt/ds/DIRSYN42.EXE"}, "/opt/ds"}), 0);
    // The empty last field is the working folder; the expected file below has no Path line for it,
    // unlike the first item's.
    ASSERT_EQ(WriteMenuItem(group, {"readme.txt", {"xdg-open", "/opt/ds/README.TXT"}, ""}), 0);

    EXPECT_EQ(
        MenuHome::Read(home_.Data() + "/desktop-directories/larkfield-dirsynqr-v4-2.directory"),
        "[Desktop Entry]\nType=Directory\nName=Larkfield - DirSynqR v4.2\n");
    // An item's file name is the group's id, a dash and the item's own id, which keeps equal item
    // names in different groups apart.
    EXPECT_EQ(MenuHome::Read(home_.Data() +
                             "/applications/larkfield-dirsynqr-v4-2-dirsynqr-v4-2.desktop"),
              "[Desktop Entry]\nType=Application\nName=DirSynqR v4.2\n"
              "Exec=/opt/ds/DIRSYN42.EXE\nPath=/opt/ds\nTerminal=false\n");
    EXPECT_EQ(
        MenuHome::Read(home_.Data() + "/applications/larkfield-dirsynqr-v4-2-readme-txt.desktop"),
        "[Desktop Entry]\nType=Application\nName=readme.txt\n"
        "Exec=xdg-open /opt/ds/README.TXT\nTerminal=false\n");
    // The menu has to list the items in the order they were written, each by the exact file name
    // checked above.
    EXPECT_EQ(
        MenuHome::Read(home_.Config() + "/menus/applications-merged/larkfield-dirsynqr-v4-2.menu"),
        std::string(kMenuDocumentType) +
            "<Menu>\n"
            "  <Name>Applications</Name>\n"
            "  <Menu>\n"
            "    <Name>Larkfield - DirSynqR v4.2</Name>\n"
            "    <Directory>larkfield-dirsynqr-v4-2.directory</Directory>\n"
            "    <Include>\n"
            "      <Filename>larkfield-dirsynqr-v4-2-dirsynqr-v4-2.desktop</Filename>\n"
            "      <Filename>larkfield-dirsynqr-v4-2-readme-txt.desktop</Filename>\n"
            "    </Include>\n"
            "  </Menu>\n"
            "</Menu>\n");
}

TEST_F(FreedesktopMenuTest, ItemOfTheSameNameIsReplacedAndNoTemporaryFileStays) {
    const std::string group = "G";
    ASSERT_EQ(WriteMenuGroup(group), 0);
    ASSERT_EQ(WriteMenuItem(group, {"Item", {"/old"}, ""}), 0);
    ASSERT_EQ(WriteMenuItem(group, {"Item", {"/new"}, ""}), 0);

    std::vector<std::string> names;
    // The iterator also returns names that start with a dot, so a hidden temporary file would show
    // up here as a second name.
    for (const auto& entry : std::filesystem::directory_iterator(home_.Data() + "/applications")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"g-item.desktop"});
    // The newline is part of the search, so a longer command that merely begins with /new does not
    // match.
    EXPECT_NE(MenuHome::Read(home_.Data() + "/applications/g-item.desktop").find("Exec=/new\n"),
              std::string::npos);
}

TEST_F(FreedesktopMenuTest, FolderThatCannotBeMadeIsAnError) {
    // A plain file takes the data home's own path, so no folder can be made below it. This fails
    // for root too, which a permission bit would not stop.
    windows_.WriteFile(home_.Data(), "a file where the folder should be");
    EXPECT_NE(WriteMenuGroup("G"), 0);
}

} // namespace
