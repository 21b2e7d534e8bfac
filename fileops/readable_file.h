// The one test of whether a file can be read.
#pragma once

#include <string_view>

// True exactly when the file opens read-only and closes again; leaves no DOS error pending.
bool CanOpenForReading(std::string_view path);
