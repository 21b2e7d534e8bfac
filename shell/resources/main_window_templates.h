// The main window's dialog resources: the separate layout (DIALOG_DIRSYNQSEP) and the batch
// layout (DIALOG_DIRSYNQBAT), each also in the styled look ("_BWCC").
#pragma once

// Control ids of the main window.
enum : int {
    kSynqButton = 111,
    kOptionsButton = 110,
    kDoneButton = 1,
    kHelpButton = 998,
    kDir1List = 105, // the directory pairs in the batch layout
    kDir2List = 106,
    kDir1Edit = 108,
    kDir2Edit = 109,
    kBatchCombo = 112,
    kEditSettingsButton = 113,
    kDir1Label = 165,
    kDir2Label = 166,
};

// The window classes of the main window in the two looks.
inline constexpr const char* kPlainMainClass = "DirSynqR";
inline constexpr const char* kStyledMainClass = "BorDlgUp";

// Registers the four templates; calling it again replaces them with equal copies.
void RegisterMainWindowTemplates();
