// RunSynq: the Synq command over the pairs of the directory selection mode.
#pragma once

#include "fileops/long_name_paths.h"

#include <string>
#include <string_view>
#include <vector>

struct SynqContext;

// What the main window hands the Synq command: the texts of its Dir 1 and Dir 2 fields, and
// the entries of its DirPair list in the batch layout.
struct SynqRequest {
    std::string Dir1Text;
    std::string Dir2Text;
    std::vector<std::string> DirPairs;
};

// Takes the pair of the typed texts (or the DirPairs), visits the pairs of the selection mode
// with RunPair, and ends with the Done dialog or, under AutoStart, by closing the main window.
void RunSynq(SynqContext& program, const SynqRequest& request);

// A pair's paths made from two typed texts.
struct TypedPair {
    std::string Dir1Path;
    std::string Dir2Path;
    bool Valid1 = false;
    bool Valid2 = false;
};

// Host paths become their DOS form and relative ones full; Dir2 is its own text, or Dir1's
// path on the drive of its text; with long names active the texts are made short; the paths
// are lower case. A path the run cannot use is invalid.
TypedPair PathsFromTexts(SynqContext& program, std::string_view dir1Text, std::string_view dir2Text,
                         Dir2Source dir2Source);

// A typed directory path the run can use: not empty (which would name whatever directory is
// current) and not longer than the DOS view holds (it is refused, never cut).
bool UsablePath(std::string_view path);
