// RunSynq: the Synq command over the pairs of the directory selection mode.
#pragma once

#include <string_view>

struct Program;

// Reads the main window's Dir 1 / Dir 2 texts (or its DirPair list), visits the pairs of the
// selection mode with RunPair, and ends with the Done dialog or, under AutoStart, by closing
// the main window.
void RunSynq(Program& program);

// A typed directory path the run can use: not empty (which would name whatever directory is
// current) and not longer than the DOS view holds (it is refused, never cut).
bool UsablePath(std::string_view path);
