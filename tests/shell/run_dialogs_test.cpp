// The run dialogs through the scripted UI: results, texts, both looks, and the status
// dialogs' Cancel.
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "platform/user/window_object.h"
#include "shell/program.h"
#include "shell/resources/run_dialog_templates.h"
#include "shell/run_dialogs.h"
#include "tests/support/scripted_ui.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Checks the run dialogs in two ways: by running them through a scripted UI, and by reading their
// registered templates without opening a window. The confirmations are modal and hand back the id
// of the button that ended them, while the status dialogs stay open beside the run and report a
// Cancel through flags in program.run. A ScriptedUi must exist, with its expectations queued,
// before a dialog is opened. The fixture registers the templates before each test and gives it a
// Program of its own, so flags set in one test do not reach the next.
enum class Dialog { Transfer, Reverse, Delete };

// Gives the plain look's name, which is what a confirmation uses while the styled look is not
// switched on. The return after the switch is reached only by a value outside the three
// enumerators.
const char* TemplateOf(Dialog dialog) {
    switch (dialog) {
    case Dialog::Transfer:
        return "DIALOG_TRANSFERCONF";
    case Dialog::Reverse:
        return "DIALOG_REVERSETRANSFERCONF";
    case Dialog::Delete:
        return "DIALOG_DELETECONF";
    }
    return "";
}

// Calls the confirmation that belongs to the enumerator, without an owner window. The arguments
// are path, description, path, description; a deletion concerns one file, so it takes a and b and
// ignores c and d.
int RunConfirmation(Program& program, Dialog dialog, const std::string& a = "c:\\one\\a.txt",
                    const std::string& b = "info a", const std::string& c = "d:\\two\\a.txt",
                    const std::string& d = "info b") {
    switch (dialog) {
    case Dialog::Transfer:
        return ConfirmTransfer(program, nullptr, a, b, c, d);
    case Dialog::Reverse:
        return ConfirmReverseTransfer(program, nullptr, a, b, c, d);
    case Dialog::Delete:
        return ConfirmDelete(program, nullptr, a, b);
    }
    return 0;
}

class RunDialogsTest : public ::testing::Test {
protected:
    // Dialogs are looked up by name, so the templates must be registered before one is opened or
    // searched for. This runs once per test, so registering has to bear being repeated in one
    // process.
    void SetUp() override { RegisterRunDialogTemplates(); }
    Program program;
};

// Each button ends its dialog with its own id; a dialog left open ends as Escape does.
struct ResultCase {
    const char* name;
    Dialog dialog;
    int button; // 0: none pressed (Escape)
    // Equal to button when one is pressed. With button 0 it is 2, the value of IDCANCEL, which is
    // not the 151 of the dialog's own cancel button.
    int result;
};

class ConfirmResultTest : public RunDialogsTest,
                          public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ConfirmResultTest, ReturnsTheButtonsId) {
    const ResultCase& row = GetParam();
    ScriptedUi ui;
    // The script may return without pressing anything, and the dialog then ends as if Escape had
    // been pressed. That is how the rows with button 0 get their result.
    ui.ExpectDialog(TemplateOf(row.dialog), [&row](DialogDriver& driver) {
        if (row.button != 0) {
            driver.Press(row.button);
        }
    });
    EXPECT_EQ(RunConfirmation(program, row.dialog), row.result);
}

// OK To All is 153 in the two transfer dialogs but 155 in the delete dialog, so a caller cannot
// test for one id across the three.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ConfirmResultTest,
    ::testing::Values(ResultCase{"TransferOk", Dialog::Transfer, 1, 1},
                      ResultCase{"TransferOkToAll", Dialog::Transfer, 153, 153},
                      ResultCase{"TransferNextFile", Dialog::Transfer, 152, 152},
                      ResultCase{"TransferNextDirectory", Dialog::Transfer, 156, 156},
                      ResultCase{"TransferDeletePair", Dialog::Transfer, 154, 154},
                      ResultCase{"TransferCancelSynq", Dialog::Transfer, 151, 151},
                      ResultCase{"TransferEscape", Dialog::Transfer, 0, 2},
                      ResultCase{"ReverseOkToAll", Dialog::Reverse, 153, 153},
                      ResultCase{"ReverseCancelCleanUp", Dialog::Reverse, 151, 151},
                      ResultCase{"ReverseEscape", Dialog::Reverse, 0, 2},
                      ResultCase{"DeleteOk", Dialog::Delete, 1, 1},
                      ResultCase{"DeleteOkToAll", Dialog::Delete, 155, 155},
                      ResultCase{"DeleteNextDirectory", Dialog::Delete, 156, 156},
                      ResultCase{"DeleteEscape", Dialog::Delete, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunDialogsTest, ShowsWholePathsAndCutsDescriptionsToFifty) {
    // Three characters of drive and backslash, 70 of folder name and 6 of "\a.txt" make 79, the
    // longest path the dialogs are laid out for.
    std::string path79 = "c:\\" + std::string(70, 'p') + "\\a.txt";
    ASSERT_EQ(path79.size(), 79u);
    std::string longInfo(60, 'i');
    std::string texts[4];
    ScriptedUi ui;
    ui.ExpectDialog("DIALOG_TRANSFERCONF", [&texts](DialogDriver& driver) {
        // Controls 161 to 164 hold the first path, its description, the second path and its
        // description. They are read before the button is pressed, while the dialog still exists.
        for (int i = 0; i < 4; ++i) {
            texts[i] = driver.Text(161 + i);
        }
        driver.Press(1);
    });

    EXPECT_EQ(RunConfirmation(program, Dialog::Transfer, path79, longInfo, "d:\\x", "short"), 1);

    EXPECT_EQ(texts[0], path79);
    // The description had 60 characters and loses the last ten, while the longer path above it is
    // not cut.
    EXPECT_EQ(texts[1], std::string(50, 'i'));
    EXPECT_EQ(texts[2], "d:\\x");
    EXPECT_EQ(texts[3], "short");
}

// With BwccPresent and UseBorDlg both set, the same calls must open the _BWCC templates. The
// results do not change with the look: OK To All is still 155.
TEST_F(RunDialogsTest, StyledLookUsesTheBwccVariants) {
    program.flags.BwccPresent = 1;
    program.options.UseBorDlg = 1;
    ScriptedUi ui;
    ui.ExpectDialog("DIALOG_DELETECONF_BWCC", [](DialogDriver& driver) {
          driver.Press(155);
      }).ExpectDialog("DIALOG_DONE_BWCC", [](DialogDriver& driver) { driver.Press(1); });
    EXPECT_EQ(RunConfirmation(program, Dialog::Delete), 155);
    ShowDone(program, nullptr);
}

// The two looks of each dialog: same caption and the same control ids.
class TemplatePairTest : public RunDialogsTest,
                         public ::testing::WithParamInterface<const char*> {};

// Collects the ids the program can address. Controls with id -1 are left out because they share
// that value and are never looked up by it. A set ignores order and repetition, so the two looks
// may arrange their controls differently.
std::set<int> IdsOf(const DialogTemplate& dialog) {
    std::set<int> ids;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id != -1) {
            ids.insert(control.id);
        }
    }
    return ids;
}

// The code that fills and reads the dialogs uses the same ids for both looks, so an id found in
// only one of them would break the other.
TEST_P(TemplatePairTest, BothLooksHaveTheSameIds) {
    const DialogTemplate* plain = FindDialogTemplate(GetParam());
    const DialogTemplate* styled = FindDialogTemplate(std::string(GetParam()) + "_BWCC");
    // ASSERT stops the test here if a name is not registered, before the pointers are followed
    // below.
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(plain->caption, styled->caption);
    EXPECT_EQ(IdsOf(*plain), IdsOf(*styled));
    EXPECT_EQ(plain->iconName, "DIRSYNQR");
    EXPECT_EQ(styled->iconName, "DIRSYNQR_BWCC");
    // Without WS_SYSMENU there is no system menu or close box in the title bar, in either look.
    EXPECT_EQ(plain->style & WS_SYSMENU, 0u);
    EXPECT_EQ(styled->style & WS_SYSMENU, 0u);
    for (const ControlTemplate& control : styled->controls) {
        // Only the push buttons are held to the BorBtn class. Other controls of the styled look
        // may have any class.
        if (control.kind == ControlKind::PushButton || control.kind == ControlKind::DefPushButton) {
            EXPECT_EQ(control.className, "BorBtn") << control.text;
        }
    }
}

// A path of 79 characters is shown whole on its one line: a dialog unit across is a quarter
// of an average character.
TEST_P(TemplatePairTest, PathTextsHoldSeventyNineCharacters) {
    for (const std::string& name : {std::string(GetParam()), std::string(GetParam()) + "_BWCC"}) {
        const DialogTemplate* dialog = FindDialogTemplate(name);
        ASSERT_NE(dialog, nullptr);
        for (const ControlTemplate& control : dialog->controls) {
            // 161 and 163 are the two path texts. A template that has neither passes without a
            // check.
            if (control.id == 161 || control.id == 163) {
                // 79 characters at 4 units each need a width of at least 316 dialog units. The
                // next check keeps that text inside the dialog, where a wide control could
                // otherwise be cut off at the right edge.
                EXPECT_GE(control.rect.width, 79 * 4) << name << " text " << control.id;
                EXPECT_LE(control.rect.x + control.rect.width, dialog->rect.width) << name;
            }
        }
    }
}

// Only the plain names are listed. The tests add _BWCC themselves, so a dialog added here needs
// both looks.
INSTANTIATE_TEST_SUITE_P(Dialogs, TemplatePairTest,
                         ::testing::Values("DIALOG_TRANSFERCONF", "DIALOG_REVERSETRANSFERCONF",
                                           "DIALOG_DELETECONF", "DIALOG_TRANSFERSTATUS",
                                           "DIALOG_DELETESTATUS", "DIALOG_BACKUPSTATUS",
                                           "DIALOG_DONE", "DIALOG_PLAN"),
                         [](const auto& info) { return std::string(info.param); });

// Captions, fixed texts and buttons, exactly.
struct ContentCase {
    const char* name;
    // The full name of the template, including _BWCC where the styled look is meant, as nothing is
    // added to it here.
    const char* templateName;
    const char* caption;
    std::vector<std::string> texts; // fixed texts and button texts, in template order
    // Whether the template carries WS_VISIBLE. The three status dialogs do, while the
    // confirmations, Done and the preview do not.
    bool visible;
};

class TemplateContentTest : public RunDialogsTest,
                            public ::testing::WithParamInterface<ContentCase> {};

TEST_P(TemplateContentTest, HasItsCaptionTextsAndButtons) {
    const ContentCase& row = GetParam();
    const DialogTemplate* dialog = FindDialogTemplate(row.templateName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, row.caption);
    EXPECT_EQ((dialog->style & WS_VISIBLE) != 0, row.visible);
    std::vector<std::string> texts;
    for (const ControlTemplate& control : dialog->controls) {
        // Controls with an empty text are filled in at run time and have nothing fixed to compare.
        // An icon's text names its picture and is not shown as words, so it is left out too.
        if (!control.text.empty() && control.kind != ControlKind::Icon) {
            texts.push_back(control.text);
        }
    }
    // Compared as a list, so the order of the controls counts as well as their words. Moving a
    // button within a template means changing its row below.
    EXPECT_EQ(texts, row.texts);
}

// The ampersands belong to the expected texts: each marks the letter that works as the button's
// keyboard shortcut. In the styled Done dialog the sentence is split over two text controls, so it
// counts as two entries.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, TemplateContentTest,
    ::testing::Values(
        ContentCase{"TransferConf",
                    "DIALOG_TRANSFERCONF",
                    "Synq Confirmation",
                    {"Will Be Copied To:", "OK", "OK To &All", "&Next File", "Next &Directory",
                     "Delete &Pair", "&Cancel Synq"},
                    false},
        ContentCase{"ReverseTransferConf",
                    "DIALOG_REVERSETRANSFERCONF",
                    "Synq CleanUp Confirmation",
                    {"Is Older Than File:", "But Will Be Used To Replace It - Are You Sure??", "OK",
                     "&Next File", "OK To &All", "&Cancel CleanUp", "Next &Directory"},
                    false},
        ContentCase{"DeleteConf",
                    "DIALOG_DELETECONF",
                    "Synq CleanUp Confirmation",
                    {"Will Be DELETED - Are You Sure??", "OK", "&Next File", "OK To &All",
                     "&Cancel CleanUp", "Next &Directory"},
                    false},
        ContentCase{"TransferStatus",
                    "DIALOG_TRANSFERSTATUS",
                    "Synq Status",
                    {"Is Being Copied To:", "Cancel"},
                    true},
        ContentCase{"DeleteStatus",
                    "DIALOG_DELETESTATUS",
                    "Synq CleanUp Status",
                    {"Is Being Deleted...", "Cancel"},
                    true},
        ContentCase{"BackupStatus",
                    "DIALOG_BACKUPSTATUS",
                    "Creating Backups",
                    {"SynqR Is Creating Backup Files ..."},
                    true},
        ContentCase{"Done",
                    "DIALOG_DONE",
                    "Done",
                    {"SynqR Has Finished The Latest Operation Requested", "OK"},
                    false},
        ContentCase{"Plan",
                    "DIALOG_PLAN_BWCC",
                    "Synq Preview",
                    {"A Synq Would Do The Following - Nothing Has Been Changed", "OK"},
                    false},
        ContentCase{"DoneStyledOnTwoLines",
                    "DIALOG_DONE_BWCC",
                    "Done",
                    {"SynqR Has Finished The", "Latest Operation Requested", "OK"},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// A command in a status dialog is its Cancel: both flags set, the dialog gone at once, and
// CloseStatus afterwards closes nothing.
class StatusCancelTest : public RunDialogsTest,
                         public ::testing::WithParamInterface<const char*> {};

// Opens a status dialog and presses its Cancel during the first text update. The flags are still 0
// after opening, so it is the press, not the opening, that sets them.
TEST_P(StatusCancelTest, CancelSetsAbortPairAndCancelRun) {
    std::string name = GetParam();
    HWND shown = nullptr;
    ScriptedUi ui;
    // The second script is empty because nothing is to happen on opening. The third runs after
    // each SetStatusText and is given the id of the text just set.
    ui.ExpectModeless(name, {}, [&shown](DialogDriver& driver, int) {
        shown = driver.Window();
        driver.Press(151);
    });
    if (name == "DIALOG_TRANSFERSTATUS") {
        OpenTransferStatus(program);
    } else {
        OpenDeleteStatus(program);
    }
    ASSERT_TRUE(StatusOpen(program));
    EXPECT_EQ(program.run.AbortPair, 0);

    // The press happens inside this call, so the dialog is already gone when it returns. Code that
    // updates a status text must expect that and look at the flags afterwards.
    SetStatusText(program, 161, "c:\\one\\a.txt");

    EXPECT_EQ(program.run.AbortPair, 1);
    // AbortPair ends the current pair and CancelRun the whole run. A Cancel has to set both, or
    // the run would go on with the next pair.
    EXPECT_EQ(program.run.CancelRun, 1);
    EXPECT_FALSE(StatusOpen(program));
    EXPECT_FALSE(IsWindow(shown));
    // A run may still send a text or close the status after a Cancel, so both calls must do
    // nothing when no dialog is open.
    SetStatusText(program, 162, "ignored");
    CloseStatus(program);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, StatusCancelTest,
                         ::testing::Values("DIALOG_TRANSFERSTATUS", "DIALOG_DELETESTATUS"),
                         [](const auto& info) { return std::string(info.param); });

// The normal course without a Cancel: open, set texts, close. AbortPair must stay 0, because
// closing the dialog from the program is not a Cancel by the user.
TEST_F(RunDialogsTest, StatusTextsAreSetAndTheDialogClosed) {
    std::string seen;
    HWND shown = nullptr;
    ScriptedUi ui;
    ui.ExpectModeless("DIALOG_TRANSFERSTATUS", {}, [&](DialogDriver& driver, int id) {
        shown = driver.Window();
        EXPECT_TRUE(shown->topmost);
        // Notes the id with the text read back from the dialog, which shows that the text is in
        // place before the script runs. Setting 161 and then 164 gives "161=c:\a;164=info;", one
        // entry for each update.
        seen += std::to_string(id) + "=" + driver.Text(id) + ";";
    });
    OpenTransferStatus(program);
    SetStatusText(program, 161, "c:\\a");
    SetStatusText(program, 164, "info");
    CloseStatus(program);

    EXPECT_EQ(seen, "161=c:\\a;164=info;");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(StatusOpen(program));
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(program.run.AbortPair, 0);
}

} // namespace

namespace {

// The backup status has no Cancel button, so a command sent to it must neither set a flag nor
// close it. Only CloseStatus takes it down.
TEST_F(RunDialogsTest, BackupStatusIsNotTopmostAndIgnoresCommands) {
    HWND shown = nullptr;
    ScriptedUi ui;
    ui.ExpectModeless("DIALOG_BACKUPSTATUS", [&shown](DialogDriver& driver) {
        shown = driver.Window();
        // Sent from the script that runs on opening, so the command has already been handled when
        // OpenBackupStatus returns and the checks below see its effect.
        driver.Press(IDCANCEL);
    });
    OpenBackupStatus(program);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->topmost);
    ASSERT_TRUE(StatusOpen(program));
    EXPECT_TRUE(IsWindow(shown));
    EXPECT_EQ(program.run.AbortPair, 0);
    EXPECT_EQ(program.run.CancelRun, 0);
    CloseStatus(program);
    EXPECT_FALSE(StatusOpen(program));
    EXPECT_FALSE(IsWindow(shown));
}

} // namespace
