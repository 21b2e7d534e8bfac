// The dialog-variant rule: a dialog that exists in two looks is loaded under its base name in
// the plain look and under the base name followed by "_BWCC" in the styled one.
#pragma once

#include <string>
#include <string_view>

struct Program;

std::string DialogVariant(const Program& program, std::string_view baseName);
