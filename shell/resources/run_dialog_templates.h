// The dialog resources of a Synq run, in the plain and the styled look. The ids of the
// confirmations' buttons and of the status texts are the run's own (engine/run_view.h).
#pragma once

// Ids of the texts only the shell fills.
enum : int {
    DoneFigures = 165, // the Done dialog's line with the run's figures
    kPlanList = 171,   // the preview's list of what a Synq would do
};

// Registers DIALOG_TRANSFERCONF, DIALOG_REVERSETRANSFERCONF, DIALOG_DELETECONF,
// DIALOG_TRANSFERSTATUS, DIALOG_DELETESTATUS, DIALOG_BACKUPSTATUS, DIALOG_DONE and
// DIALOG_PLAN, each also with "_BWCC". Called once at start-up; calling it again replaces
// them with equal copies.
void RegisterRunDialogTemplates();
