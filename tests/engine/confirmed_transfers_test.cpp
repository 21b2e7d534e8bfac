// The confirmed phases: what each button of the confirmation dialogs does to the pair.
#include "engine/pair_run.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"
#include "platform/user/message_box.h"
#include "shell/run_dialogs.h"
#include "tests/engine/engine_scenario.h"

#include <gtest/gtest.h>

namespace {

// The question a CleanUp that would empty Dir 2 asks before its first deletion.
std::string MassDeletionText(const std::string& share) {
    // The caller passes count and directory as one phrase, such as "All 2 Files In e:\work", so
    // the rest of the wording stands here once for both tests that expect it.
    return "The CleanUp Would Delete " + share +
           ".  Dir 1 May Be Empty, Mistyped Or On A Disk That Is Not Mounted.  Press Yes To Go "
           "On (Each Deletion Is Still Confirmed) Or No To Delete Nothing In This Directory "
           "Pair.";
}

class ConfirmedRun : public ::testing::Test, public EngineScenario {
protected:
    ConfirmedRun() {
        // EngineScenario starts with this option at 0. Setting it here is enough because
        // RunPairNow stores program.options as the session's options just before the run, so a
        // test may still change options up to that call.
        program.options.ConfirmEveryFile = 1;
        AllowStatusDialogs();
    }
};

// Three transfers are due but one dialog is scripted. That b.txt and n.txt are copied as well
// shows that the answer given for a.txt held for them.
TEST_F(ConfirmedRun, OkToAllCarriesThroughEveryTransfer) {
    ArrangeTwoUpdatesAndANewFile();
    ui.ExpectDialog("DIALOG_TRANSFERCONF",
                    PressWithTexts(ConfirmOkToAll, "a:\\work\\a.txt", "c:\\work\\a.txt"));
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "new a");
    EXPECT_EQ(Contents("c:\\work\\b.txt"), "new b");
    EXPECT_EQ(Contents("c:\\work\\n.txt"), "new n");
}

// Under CleanUp the first deletion is asked again after an OK To All for copies.
TEST_F(ConfirmedRun, OkToAllDoesNotReachCleanUpDeletions) {
    SetMode(SynqMode::CleanUp);
    windows.WriteFile("a:\\work\\a.txt", "new a", Newer());
    windows.WriteFile("c:\\work\\a.txt", "old a", Older());
    // x, y and z exist in Dir 2 alone, which makes them the deletions of this CleanUp. Because
    // a.txt is in both directories, Dir 2 would not be emptied and no mass deletion question is
    // scripted.
    windows.WriteFile("c:\\work\\x.txt", "extra x", Older());
    windows.WriteFile("c:\\work\\y.txt", "extra y", Older());
    windows.WriteFile("c:\\work\\z.txt", "extra z", Older());
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOkToAll));
    ui.ExpectDialog("DIALOG_DELETECONF", [](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(161), "c:\\work\\x.txt");
        dialog.Press(ConfirmNextFile);
    });
    // Next File above spares x.txt only. This second dialog belongs to y.txt, and its answer also
    // covers z.txt, for which no third dialog is scripted.
    ui.ExpectDialog("DIALOG_DELETECONF", Press(ConfirmOkToAllDeletes));
    RunPairNow();
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "new a");
    EXPECT_TRUE(windows.Exists("c:\\work\\x.txt"));
    EXPECT_FALSE(windows.Exists("c:\\work\\y.txt"));
    EXPECT_FALSE(windows.Exists("c:\\work\\z.txt"));
}

struct ButtonRow {
    const char* name;
    int button;
    std::string bAfter; // c:\work\b.txt afterwards
    std::string nAfter; // c:\work\n.txt afterwards
    int cancelRun;
    // Counts the first dialog too: 3 means that b.txt and n.txt are still asked about, 1 that
    // nothing is asked after a.txt.
    int dialogsShown;
};

class FirstButton : public ::testing::TestWithParam<ButtonRow>, public EngineScenario {
protected:
    FirstButton() { AllowStatusDialogs(); }
};

// The first dialog (a.txt) gets the button of the row; every later dialog gets OK.
TEST_P(FirstButton, DecidesTheRestOfThePair) {
    const ButtonRow& row = GetParam();
    program.options.ConfirmEveryFile = 1;
    ArrangeTwoUpdatesAndANewFile();
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(row.button));
    // Starts at 1 because the first dialog is already scripted. A row with 3 adds two OK answers,
    // a row with 1 adds none.
    for (int i = 1; i < row.dialogsShown; ++i)
        ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));
    RunPairNow();
    // None of the four buttons copies the file it was asked about, so this expectation is the same
    // for each row.
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "old a");
    EXPECT_EQ(Contents("c:\\work\\b.txt"), row.bAfter);
    EXPECT_EQ(Contents("c:\\work\\n.txt"), row.nAfter);
    EXPECT_EQ(program.run.CancelRun, row.cancelRun);
}

// Next Directory and Cancel Synq leave the same files behind. Only CancelRun tells them apart: 0
// ends this pair, 1 ends the run.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FirstButton,
    ::testing::Values(ButtonRow{"NextFile", ConfirmNextFile, "new b", "new n", 0, 3},
                      ButtonRow{"Escape", ConfirmEscape, "new b", "new n", 0, 3},
                      ButtonRow{"NextDirectory", ConfirmNextDirectory, "old b", "<none>", 0, 1},
                      ButtonRow{"CancelSynq", ConfirmCancel, "old b", "<none>", 1, 1}),
    [](const ::testing::TestParamInfo<ButtonRow>& info) { return info.param.name; });

// The two questions get different answers to show that each decides over its own file alone. The
// pair is not transferred afterwards either: c:\work\a.txt stays gone although its newer source
// was kept.
TEST_F(ConfirmedRun, DeletePairOffersBothFiles) {
    windows.WriteFile("a:\\work\\a.txt", "new a", Newer());
    windows.WriteFile("c:\\work\\a.txt", "old a", Older());
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmDeletePair));
    ui.ExpectMessage("Delete Confirmation", "Erase The File a:\\work\\a.txt ?",
                     MB_YESNO | MB_ICONQUESTION, IDNO);
    ui.ExpectMessage("Delete Confirmation", "Erase The File c:\\work\\a.txt ?",
                     MB_YESNO | MB_ICONQUESTION, IDYES);
    RunPairNow();
    EXPECT_EQ(Contents("a:\\work\\a.txt"), "new a");
    EXPECT_FALSE(windows.Exists("c:\\work\\a.txt"));
}

TEST_F(ConfirmedRun, DeletePairOnANewFileSaysTheTargetIsMissing) {
    windows.WriteFile("a:\\work\\n.txt", "new n", Older());
    // Under Add1To2 a file found in Dir 1 alone becomes a transfer, so the dialog opens for a
    // target that does not exist yet.
    SetMode(SynqMode::Add1To2);
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmDeletePair));
    ui.ExpectMessage("Delete Confirmation", "Erase The File a:\\work\\n.txt ?",
                     MB_YESNO | MB_ICONQUESTION, IDNO);
    ui.ExpectMessage("Cannot Locate Delete Target",
                     "The File c:\\work\\n.txt Cannot Be Located - It May Not Have Been Created "
                     "Yet",
                     MB_OK | MB_ICONINFORMATION, IDOK);
    RunPairNow();
    EXPECT_EQ(Contents("a:\\work\\n.txt"), "new n");
}

// A read-only file cannot be erased; the user hears so and the run goes on.
TEST_F(ConfirmedRun, DeletePairReportsAFileItCannotErase) {
    ArrangeTwoUpdates();
    ASSERT_EQ(SetFAttr("c:\\work\\a.txt", faReadOnly), 0);
    // With 2 the read-only bit plays no part in the filter. With 0 the file that was just made
    // read-only would be left out.
    program.options.ReadOnlyFilter = 2;
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmDeletePair));
    ui.ExpectMessage("Delete Confirmation", "Erase The File a:\\work\\a.txt ?",
                     MB_YESNO | MB_ICONQUESTION, IDNO);
    ui.ExpectMessage("Delete Confirmation", "Erase The File c:\\work\\a.txt ?",
                     MB_YESNO | MB_ICONQUESTION, IDYES);
    ui.ExpectMessage("Error", "The File c:\\work\\a.txt Could Not Be Erased",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
    // This dialog is for b.txt. It comes only if the run continues after the failed erase of
    // a.txt.
    ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOk));
    RunPairNow();
    EXPECT_TRUE(windows.Exists("c:\\work\\a.txt"));
    EXPECT_EQ(Contents("c:\\work\\b.txt"), "new b");
}

// A volume on which nothing can be erased, as a share mounted read-only.
class NoEraseVolume : public HostVolume {
public:
    using HostVolume::HostVolume;
    // Erase is the one operation replaced; the others stay those of HostVolume, so the drive
    // otherwise works as usual.
    int Erase(std::string_view) override { return DOS_ACCESS_DENIED; }
};

// A CleanUp deletion that fails says so, naming the file, and the next deletion is asked.
TEST_F(ConfirmedRun, CleanUpReportsEachFileItCannotErase) {
    // MapDrive runs first because its result is what the volume is built on. MountVolume then puts
    // the refusing volume in place as drive e:.
    MountVolume('e', std::make_shared<NoEraseVolume>(windows.MapDrive('e')));
    windows.MakeDir("e:\\work");
    windows.WriteFile("e:\\work\\x.txt", "extra x", Older());
    windows.WriteFile("e:\\work\\y.txt", "extra y", Older());
    program.pair.Dir2Path = "e:\\work";
    SetMode(SynqMode::CleanUp);
    // The fixture leaves a:\work empty, so both files of e:\work would be deleted and the mass
    // deletion question comes before the first single one.
    ui.ExpectMessage("Mass Deletion Warning", MassDeletionText("All 2 Files In e:\\work"),
                     MB_YESNO | MB_ICONEXCLAMATION, IDYES);
    for (const char* file : {"e:\\work\\x.txt", "e:\\work\\y.txt"}) {
        // The script runs later, inside RunPairNow, when the loop variable is gone. It therefore
        // captures file by value, and the string literal it points to lives as long as the
        // program.
        ui.ExpectDialog("DIALOG_DELETECONF", [file](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Text(161), file);
            dialog.Press(ConfirmOk);
        });
        ui.ExpectMessage("Error", std::string("The File ") + file + " Could Not Be Erased",
                         MB_OK | MB_ICONEXCLAMATION, IDOK);
    }
    RunPairNow();
    EXPECT_EQ(Contents("e:\\work\\x.txt"), "extra x");
    EXPECT_EQ(Contents("e:\\work\\y.txt"), "extra y");
    // A deletion that fails is not a cancellation, so the run is not marked as cancelled.
    EXPECT_EQ(program.run.CancelRun, 0);
}

// The deletion status dialog's Cancel, pressed while the first file is shown: that file is
// still deleted, the others are kept.
TEST_F(ConfirmedRun, DeleteStatusCancelStopsBeforeTheNextDeletion) {
    SetMode(SynqMode::CleanUp);
    for (const char* name : {"x.txt", "y.txt", "z.txt"})
        windows.WriteFile(std::string("c:\\work\\") + name, "extra", Older());
    ui.ExpectMessage("Mass Deletion Warning", MassDeletionText("All 3 Files In c:\\work"),
                     MB_YESNO | MB_ICONEXCLAMATION, IDYES);
    // One answer releases all three deletions, so from here on the status dialog is the only place
    // left to stop them.
    ui.ExpectDialog("DIALOG_DELETECONF", Press(ConfirmOkToAllDeletes));
    ui.ExpectModeless("DIALOG_DELETESTATUS", {}, [](DialogDriver& dialog, int id) {
        // The script is called with the id of a control and acts on the source line only, which
        // ties the Cancel to the moment a file name is shown.
        if (id == StatusSourceInfo)
            dialog.Press(ConfirmCancel);
    });
    RunPairNow();
    EXPECT_FALSE(windows.Exists("c:\\work\\x.txt"));
    EXPECT_TRUE(windows.Exists("c:\\work\\y.txt"));
    EXPECT_TRUE(windows.Exists("c:\\work\\z.txt"));
    EXPECT_EQ(program.run.CancelRun, 1);
    // A cancelled run must still take its status dialog down.
    EXPECT_FALSE(StatusOpen(program));
}

// How the status dialog came: unattended, or after OK To All in the first confirmation.
enum class StatusOrigin { Unattended, AfterOkToAll };

// Unlike the other fixtures here it does not call AllowStatusDialogs, since its test scripts the
// transfer status dialog itself.
class StatusCancel : public ::testing::TestWithParam<StatusOrigin>, public EngineScenario {};

// The status dialog's Cancel, pressed while the first file is shown, stops before the next.
TEST_P(StatusCancel, StopsBeforeTheNextFile) {
    ArrangeTwoUpdatesAndANewFile();
    // For Unattended nothing is set, so ConfirmEveryFile keeps the 0 of EngineScenario and no
    // confirmation is scripted.
    if (GetParam() == StatusOrigin::AfterOkToAll) {
        program.options.ConfirmEveryFile = 1;
        ui.ExpectDialog("DIALOG_TRANSFERCONF", Press(ConfirmOkToAll));
    }
    ui.ExpectModeless("DIALOG_TRANSFERSTATUS", {}, [](DialogDriver& dialog, int id) {
        if (id == StatusTargetInfo)
            dialog.Press(ConfirmCancel);
    });
    RunPairNow();
    // Cancel does not interrupt the file in progress: a.txt arrives complete, and the check before
    // b.txt ends the pair.
    EXPECT_EQ(Contents("c:\\work\\a.txt"), "new a");
    EXPECT_EQ(Contents("c:\\work\\b.txt"), "old b");
    EXPECT_FALSE(windows.Exists("c:\\work\\n.txt"));
    EXPECT_EQ(program.run.CancelRun, 1);
    EXPECT_EQ(program.run.AbortPair, 1);
    EXPECT_FALSE(StatusOpen(program));
}

INSTANTIATE_TEST_SUITE_P(Origins, StatusCancel,
                         ::testing::Values(StatusOrigin::Unattended, StatusOrigin::AfterOkToAll),
                         [](const ::testing::TestParamInfo<StatusOrigin>& info) {
                             // GoogleTest appends this text to the test name, so it may hold only
                             // letters, digits and underscores.
                             return info.param == StatusOrigin::Unattended ? "Unattended"
                                                                           : "AfterOkToAll";
                         });

} // namespace
