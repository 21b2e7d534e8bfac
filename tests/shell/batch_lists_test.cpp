/*
 * Drives LoadBatchLists and SelectBatchList through a small dialog that has only the batch combo
 * box and the pair list. LoadBatchLists reads the [Batch1], [Batch2]... sections into the combo,
 * selects the one named by LastBatch and fills the list with its pairs; a later choice in the
 * combo reaches SelectBatchList through the dialog's WM_COMMAND handler. The results are read back
 * from the controls and from program.batch. Section and pair numbers start at 1 but combo
 * positions at 0, so LastBatch 2 is selection 1.
 */
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "shell/batch_lists.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kMainTemplate = "TEST_BATCH_MAIN";

// The batch layout's two controls, standing in for the main window.
void RegisterMainTemplate() {
    // The controls carry the ids kBatchCombo and kDir1List, by which the tests and the message
    // handler address them. The template must be registered before CreateDialog looks it up by
    // name.
    DialogTemplate main;
    main.name = kMainTemplate;
    main.caption = "DirSynqR";
    main.rect = {0, 0, 200, 120};
    ControlTemplate combo;
    combo.id = kBatchCombo;
    combo.kind = ControlKind::ComboDropDown;
    combo.className = "COMBOBOX";
    combo.rect = {4, 4, 150, 60};
    ControlTemplate list;
    list.id = kDir1List;
    list.kind = ControlKind::ListBox;
    list.className = "LISTBOX";
    list.rect = {4, 30, 190, 80};
    main.controls = {combo, list};
    RegisterDialogTemplate(main);
}

// Holds the window, its driver and the settings directory for one test. driver is looked up from
// the window, so it is of use only between SetUp and TearDown.
class BatchListsTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterMainTemplate();
        ui.AllowModeless(kMainTemplate);
        // The handler captures this fixture, so the window must be destroyed before the fixture's
        // members are; TearDown sees to that.
        program.mainWindow =
            CreateDialog(nullptr, kMainTemplate, [this](HWND, UINT message, WPARAM w, LPARAM) {
                // For a control's WM_COMMAND, the low word of w is the control id and the high
                // word the notification. Only a changed selection counts; reacting to other combo
                // notifications would reload the pairs needlessly.
                if (message == WM_COMMAND && LOWORD(w) == kBatchCombo &&
                    HIWORD(w) == CBN_SELCHANGE) {
                    SelectBatchList(program);
                    return TRUE;
                }
                return FALSE;
            });
        // A fatal failure here makes googletest skip the test body, so the tests can use the
        // window and driver without checking them.
        ASSERT_NE(program.mainWindow, nullptr);
        driver = ui.DriverOf(program.mainWindow);
        ASSERT_NE(driver, nullptr);
    }
    void TearDown() override { DestroyWindow(program.mainWindow); }

    // Writes the settings file: [DIRSYNQR] with LastBatch (when given), then the sections.
    void WriteSettings(const std::string& lastBatch, const std::string& sections) {
        std::string text = "[DIRSYNQR]\r\nSynqOnly=1\r\n";
        // An empty argument leaves the key out altogether, which is a different case from
        // LastBatch=0.
        if (!lastBatch.empty())
            text += "LastBatch=" + lastBatch + "\r\n";
        windows.WriteFile(windows.WindowsDir() + "/DIRSYNQR.INI", text + sections);
    }

    Lines Lists() const { return driver->Items(kBatchCombo); }
    Lines Pairs() const { return driver->Items(kDir1List); }

    TempWindows windows;
    ScriptedUi ui;
    Program program;
    DialogDriver* driver = nullptr;
};

// Builds one section whose paths tell where they came from: Section(2, "Home", 2) gives
// c:\b2p1!d:\x and c:\b2p2!d:\x. A pair from the wrong list is then visible at once. An empty
// description writes no Description key.
std::string Section(int n, const std::string& description, int pairs) {
    std::string text = "[Batch" + std::to_string(n) + "]\r\n";
    if (!description.empty())
        text += "Description=" + description + "\r\n";
    for (int m = 1; m <= pairs; ++m) {
        text += "DirPair" + std::to_string(m) + "=c:\\b" + std::to_string(n) + "p" +
                std::to_string(m) + "!d:\\x\r\n";
    }
    return text;
}

TEST_F(BatchListsTest, LastBatchIsLoadedAndSelected) {
    WriteSettings("2", Section(1, "Work", 1) + Section(2, "Home", 2));
    LoadBatchLists(program);
    EXPECT_EQ(Lists(), (Lines{"Work", "Home"}));
    EXPECT_EQ(driver->Selection(kBatchCombo), 1);
    EXPECT_EQ(Pairs(), (Lines{"c:\\b2p1!d:\\x", "c:\\b2p2!d:\\x"}));
    EXPECT_EQ(program.batch.LastBatch, 2);
    EXPECT_EQ(program.batch.DirPairCount, 2);
}

// The missing number is also stored as 1 in program.batch, not just used for the selection.
TEST_F(BatchListsTest, MissingLastBatchMeansTheFirst) {
    WriteSettings("", Section(1, "Work", 1) + Section(2, "Home", 2));
    LoadBatchLists(program);
    EXPECT_EQ(program.batch.LastBatch, 1);
    EXPECT_EQ(driver->Selection(kBatchCombo), 0);
    EXPECT_EQ(Pairs(), (Lines{"c:\\b1p1!d:\\x"}));
}

// Sections are counted upward from 1 until one is missing. [Batch3] is not there, so [Batch4] is
// never reached.
TEST_F(BatchListsTest, AGapInTheSectionsHidesTheLaterOnes) {
    WriteSettings("1", Section(1, "One", 1) + Section(2, "Two", 1) + Section(4, "Four", 1));
    LoadBatchLists(program);
    EXPECT_EQ(Lists(), (Lines{"One", "Two"}));
}

// DirPair3 is missing, so reading stops after two pairs and DirPairCount is 2, although DirPair5
// exists.
TEST_F(BatchListsTest, AGapInThePairsHidesTheLaterOnes) {
    WriteSettings("1", "[Batch1]\r\nDirPair1=a b\r\nDirPair2=c d\r\nDirPair5=e f\r\n");
    LoadBatchLists(program);
    EXPECT_EQ(Pairs(), (Lines{"a b", "c d"}));
    EXPECT_EQ(program.batch.DirPairCount, 2);
}

// An empty value ends the list just as a missing key does, so DirPair3 stays hidden.
TEST_F(BatchListsTest, AnEmptyPairEndsTheList) {
    WriteSettings("1", "[Batch1]\r\nDirPair1=a b\r\nDirPair2=\r\nDirPair3=e f\r\n");
    LoadBatchLists(program);
    EXPECT_EQ(Pairs(), (Lines{"a b"}));
}

// LastBatch keeps the 3 from the file even though nothing is selected; it is not forced into the
// range of the lists.
TEST_F(BatchListsTest, LastBatchBeyondTheListsSelectsNothing) {
    WriteSettings("3", Section(1, "One", 1) + Section(2, "Two", 1));
    LoadBatchLists(program);
    EXPECT_EQ(driver->Selection(kBatchCombo), -1);
    EXPECT_TRUE(Pairs().empty());
    EXPECT_EQ(program.batch.LastBatch, 3);
}

// [Batch3] exists and LastBatch names it, but the combo ends at [Batch1]. Reading pairs by the
// stored number alone would show two pairs that belong to no visible list.
TEST_F(BatchListsTest, ASectionHiddenBehindAGapLendsNoPairs) {
    WriteSettings("3", Section(1, "One", 1) + Section(3, "Three", 2));
    LoadBatchLists(program);
    EXPECT_EQ(Lists(), (Lines{"One"}));
    EXPECT_TRUE(Pairs().empty());
    EXPECT_EQ(program.batch.DirPairCount, 0);
}

// Zero still selects the first entry, but names no section, so the pair list stays empty until the
// user makes a choice.
TEST_F(BatchListsTest, LastBatchZeroSelectsTheFirstListWithoutPairs) {
    WriteSettings("0", Section(1, "One", 1) + Section(2, "Two", 2));
    LoadBatchLists(program);
    EXPECT_EQ(driver->Selection(kBatchCombo), 0);
    EXPECT_TRUE(Pairs().empty());

    // Position 1 becomes LastBatch 2 through the notification, which shows that the normal choice
    // works after such a start. Busy must be back at 0 when the pairs are in.
    driver->Select(kBatchCombo, 1);
    EXPECT_EQ(Pairs(), (Lines{"c:\\b2p1!d:\\x", "c:\\b2p2!d:\\x"}));
    EXPECT_EQ(program.batch.LastBatch, 2);
    EXPECT_EQ(program.batch.DirPairCount, 2);
    EXPECT_EQ(program.run.Busy, 0);
}

TEST_F(BatchListsTest, PairsInLowerCaseDescriptionsAsWritten) {
    WriteSettings("1", "[Batch1]\r\nDescription=My WORK List\r\nDirPair1=C:\\WORK!D:\\Copy Of\r\n");
    LoadBatchLists(program);
    EXPECT_EQ(Lists(), (Lines{"My WORK List"}));
    EXPECT_EQ(Pairs(), (Lines{"c:\\work!d:\\copy of"}));
}

// The pair is 203 characters long, "c:\" and 200 letters; the first 160 remain. The description
// goes from 70 to 55.
TEST_F(BatchListsTest, DescriptionCutTo55AndPairTo160) {
    const std::string description(70, 'D');
    const std::string pair = "c:\\" + std::string(200, 'p');
    WriteSettings("1", "[Batch1]\r\nDescription=" + description + "\r\nDirPair1=" + pair + "\r\n");
    LoadBatchLists(program);
    EXPECT_EQ(Lists(), (Lines{std::string(55, 'D')}));
    EXPECT_EQ(Pairs(), (Lines{pair.substr(0, 160)}));
}

TEST_F(BatchListsTest, MissingOrEmptyDescriptionShowsTheSectionName) {
    WriteSettings("1", "[Batch1]\r\nDirPair1=a b\r\n[Batch2]\r\nDescription=\r\nDirPair1=c d\r\n"
                       "[Batch3]\r\nNote=only a note\r\n");
    LoadBatchLists(program);
    // A section counts when it holds any key, even one that is neither a pair nor a name.
    EXPECT_EQ(Lists(), (Lines{"Batch1", "Batch2", "Batch3"}));
}

// A header without keys counts as a missing section, so [Batch3] behind it is not listed.
TEST_F(BatchListsTest, AnEmptySectionEndsTheLists) {
    WriteSettings("1", Section(1, "One", 1) + "[Batch2]\r\n" + Section(3, "Three", 1));
    LoadBatchLists(program);
    EXPECT_EQ(Lists(), (Lines{"One"}));
}

// The third list is described as "Batch7" and a real [Batch7] also exists. Taking the section name
// from the shown text would load the wrong pairs; position 2 has to lead to [Batch3].
TEST_F(BatchListsTest, TheSectionIsChosenByPosition) {
    WriteSettings("1", Section(1, "One", 1) + Section(2, "Two", 1) + Section(3, "Batch7", 1) +
                           Section(7, "Seven", 1));
    LoadBatchLists(program);
    driver->Select(kBatchCombo, 2);
    EXPECT_EQ(program.batch.LastBatch, 3);
    EXPECT_EQ(Pairs(), (Lines{"c:\\b3p1!d:\\x"}));
    EXPECT_EQ(driver->Selection(kBatchCombo), 2);
}

// The file does hold a pair, but counting starts at [Batch1], and without that section there are
// no lists to show.
TEST_F(BatchListsTest, NoBatchListsIsSaid) {
    WriteSettings("1", "[Batch2]\r\nDirPair1=a b\r\n");
    ui.ExpectMessage("Error",
                     "There Are No DirPair Entries In DIRSYNQR.INI - See \"Use Batch File "
                     "Method\" in Help",
                     MB_OK | MB_ICONSTOP, IDOK);
    LoadBatchLists(program);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_TRUE(Lists().empty());
    EXPECT_TRUE(Pairs().empty());
    EXPECT_EQ(program.batch.DirPairCount, 0);
}

// StopBatch is set as if an earlier run had been stopped; loading the lists must not leave it
// standing for the next one.
TEST_F(BatchListsTest, LoadingClearsStopBatch) {
    WriteSettings("1", Section(1, "One", 3));
    program.run.StopBatch = 1;
    LoadBatchLists(program);
    EXPECT_EQ(program.run.StopBatch, 0);
    EXPECT_EQ(program.batch.DirPairCount, 3);
}

TEST_F(BatchListsTest, GarbageSettingsFileHasNoLists) {
    // The length of 22 bytes is given because the text contains zero bytes, the first at its very
    // start.
    windows.WriteFile(windows.WindowsDir() + "/DIRSYNQR.INI",
                      std::string("\x00\x01[Batch1]\x00\nDirPair1=\x02", 22));
    ui.ExpectMessage("Error",
                     "There Are No DirPair Entries In DIRSYNQR.INI - See \"Use Batch File "
                     "Method\" in Help",
                     MB_OK | MB_ICONSTOP, IDOK);
    LoadBatchLists(program);
    EXPECT_TRUE(Lists().empty());
}

} // namespace
