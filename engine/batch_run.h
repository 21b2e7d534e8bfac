// The batch loop: every DirPair entry of the chosen batch, in list order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SynqContext;

struct DirPairTexts {
    std::string Dir1Text;
    std::string Dir2Text;
};

// Splits an entry at its first "!", or, without one, at its first space. With neither, Dir1
// is empty and the whole entry is Dir2.
DirPairTexts SplitDirPair(std::string_view entry);

// Runs RunPair for each DirPair entry, in order.
void RunBatch(SynqContext& program, const std::vector<std::string>& dirPairs);
