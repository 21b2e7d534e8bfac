// LoadBatchLists / SelectBatchList: the batch lists of the settings file in the main window's
// batch layout (combo box 112 for the lists, list box 105 for the pairs of the chosen one).
#pragma once

#include <cstdint>

struct Program;

// The most batch sections and pairs per section that are read, and the cuts of the values.
constexpr int kMaxBatchLists = 10;
constexpr int kMaxDirPairs = 10;
constexpr int kDescriptionMax = 55;
constexpr int kDirPairMax = 160;

struct BatchState {
    std::int16_t LastBatch = 1;    // the number of the chosen batch list (combo index + 1)
    std::int16_t DirPairCount = 0; // the pairs in list box 105
};

// Fills combo box 112 with the batch lists, reads LastBatch and loads its pairs into list
// box 105 of program.mainWindow.
void LoadBatchLists(Program& program);

// For the combo box's selection change: loads the pairs of the list now selected.
void SelectBatchList(Program& program);
