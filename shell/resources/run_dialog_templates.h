// The dialog resources of a Synq run, in the plain and the styled look.
#pragma once

// Registers DIALOG_TRANSFERCONF, DIALOG_REVERSETRANSFERCONF, DIALOG_DELETECONF,
// DIALOG_TRANSFERSTATUS, DIALOG_DELETESTATUS, DIALOG_BACKUPSTATUS and DIALOG_DONE, each also
// with "_BWCC". Called once at start-up; calling it again replaces them with equal copies.
void RegisterRunDialogTemplates();
