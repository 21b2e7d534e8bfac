// A line on the program's standard output, after whatever the console backend wrote there.
#pragma once

#include <string_view>

void WriteStandardOutput(std::string_view line);

// A line on standard error, for what the user of an unattended run must hear of.
void WriteStandardError(std::string_view line);
