// The Options dialog (DIALOG_OPTIONS) and the Include/Exclude Files dialog (DIALOG_INCLUDE),
// each also in the styled look ("_BWCC").
#pragma once

// Control ids of the Options dialog.
enum : int {
    kSynqOnlyRadio = 130,
    kAdd1To2Radio = 131,
    kAddBothWaysRadio = 132,
    kCleanUpRadio = 133,
    kSelectSeparateRadio = 134,
    kUseDir1Radio = 135,
    kUseDir1AndRadio = 136,
    kUseSubOnlyRadio = 137,
    kUseBatchFileRadio = 138,
    kConfirmCheck = 140,
    kBackupCheck = 141,
    kNewDirCheck = 142,
    kSaveDefaultsCheck = 143,
    kIncExcButton = 144,
    kSaveOptionFileCheck = 148,
    kBorlandLookCheck = 149,
    kLongNamesCheck = 150,
    kIgnoreOptSyqCheck = 180,
    kOptionsHelpButton = 998,
};

// Control ids of the Include/Exclude dialog.
enum : int {
    kInclRadio = 145,
    kExclRadio = 146,
    kExtensionsEdit = 147,
    kSpecificFilesEdit = 157,
    kInclFileRadio = 178,
    kExclFileRadio = 179,
    kExclDaysCheck = 181,
    kExclDaysEdit = 182,
    kArchiveCheck = 200,
    kReadOnlyCheck = 201,
    kHiddenCheck = 202,
    kSystemCheck = 203,
    kDriveList = 204,
};

// Registers the four templates; calling it again replaces them with equal copies.
void RegisterOptionsTemplates();
