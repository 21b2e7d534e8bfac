// The installer's dialog resources.
#pragma once

// Registers DIALOG_WELCOME, DIALOG_SELECTDIRECTORY and DIALOG_WAITUNZIP. Called once at
// start-up; calling it again replaces them with equal copies.
void RegisterInstallerDialogs();

// Control ids of the directory dialog.
enum : int { IDC_PRODUCTNAME = 111, IDC_DIRECTORY = 112 };
