// DlgDirList and DlgDirListComboBox over a temporary drive map.
#include "platform/dos/directory.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/dlg_dir_list.h"
#include "platform/user/list_box.h"
#include "platform/user/window.h"
#include "test_dialogs.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>

using namespace user_test;

namespace {

// Fills the list controls of a dialog from a temporary directory tree and checks the items, the
// path text and the current directory that result. SetUp builds the tree, then opens a modeless
// dialog whose procedure handles nothing, so the lists hold just what a test puts there. The tests
// call the listing functions on that dialog and read the controls back through Items and Text.
// TearDown destroys the dialog while the backend and the drive map still exist.
class DirList : public ::testing::Test {
protected:
    void SetUp() override {
        windows_.MapDrive('c');
        windows_.MapDrive('d');
        windows_.MakeDir("c:\\work\\Sub1");
        windows_.MakeDir("c:\\work\\beta");
        windows_.MakeDir("c:\\work\\.hidden");
        windows_.WriteFile("c:\\work\\file.txt", "x");
        const std::string name = RegisterTestDialog("DIRLIST", WS_VISIBLE);
        // Has to come before CreateDialog, which shows the dialog at once because of WS_VISIBLE.
        ui_.AllowModeless(name);
        dialog_ =
            CreateDialog(nullptr, name, [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
    }
    void TearDown() override { DestroyWindow(dialog_); }

    // Reads the window's own item list, so the id must belong to a control of the template; a null
    // window would be dereferenced.
    std::vector<std::string> Items(int id) { return GetDlgItem(dialog_, id)->items; }
    std::string Text(int id) {
        std::string text;
        GetDlgItemText(dialog_, id, text, 300);
        return text;
    }

    TempWindows windows_;
    ScriptedUi ui_;
    HWND dialog_ = nullptr;
};

TEST_F(DirList, SubdirectoriesParentAndDrivesInLowerCase) {
    // The spec "*.*" below names no directory, so the current one is listed. The upper-case name
    // given here comes back in lower case in the path text.
    ASSERT_EQ(ChDir("c:\\WORK"), 0);
    ASSERT_TRUE(
        DlgDirList(dialog_, "*.*", kList, kStatic, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY));
    // Plain character order puts "-" before "." before letters, so drives come first, then the
    // parent, then the folders. Drive z is listed although SetUp maps only c and d.
    const std::vector<std::string> expected{"[-c-]", "[-d-]", "[-z-]", "[..]", "[beta]", "[sub1]"};
    EXPECT_EQ(Items(kList), expected); // the list sorts; hidden folders and files stay out
    EXPECT_EQ(Text(kStatic), "c:\\work");
}

TEST_F(DirList, PathInTheSpecIsMadeCurrentAndFilesListedWithoutExclusive) {
    ASSERT_TRUE(DlgDirList(dialog_, "c:\\work\\*.*", kList, kEdit, DDL_DIRECTORY));
    // Without DDL_EXCLUSIVE the ordinary file is listed too. It comes last because "[" sorts
    // before lower-case letters.
    const std::vector<std::string> expected{"[..]", "[beta]", "[sub1]", "file.txt"};
    EXPECT_EQ(Items(kList), expected);
    EXPECT_EQ(Text(kEdit), "c:\\work");
    std::string current;
    (void)GetDir(0, current);
    // The result includes the drive letter, so this checks the current drive as well as the
    // directory.
    EXPECT_EQ(current, "c:\\work");
}

TEST_F(DirList, RootHasNoParentItem) {
    // Drive d has no folders, so a parent item would be the sole entry. The root also keeps its
    // final backslash in the path text.
    ASSERT_TRUE(DlgDirList(dialog_, "d:\\*.*", kList, kStatic, DDL_EXCLUSIVE | DDL_DIRECTORY));
    EXPECT_TRUE(Items(kList).empty());
    EXPECT_EQ(Text(kStatic), "d:\\");
}

TEST_F(DirList, PathThatCannotBeMadeCurrentLeavesTheListAlone) {
    // This item would be lost if the list were cleared before the path had been checked.
    SendDlgItemMessage(dialog_, kList, LB_ADDSTRING, 0, "kept");
    EXPECT_FALSE(
        DlgDirList(dialog_, "c:\\missing\\*.*", kList, kStatic, DDL_EXCLUSIVE | DDL_DIRECTORY));
    EXPECT_EQ(Items(kList), std::vector<std::string>{"kept"});
}

TEST_F(DirList, ComboBoxGetsTheDrivesOnly) {
    // The 0 stands for no path control. DDL_DIRECTORY is left out, so neither folders nor the
    // parent appear.
    ASSERT_TRUE(DlgDirListComboBox(dialog_, "*.*", kDropList, 0, DDL_DRIVES | DDL_EXCLUSIVE));
    const std::vector<std::string> expected{"[-c-]", "[-d-]", "[-z-]"};
    EXPECT_EQ(Items(kDropList), expected);
}

} // namespace
