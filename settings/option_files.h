// LoadDirectoryOptions / WriteOptionFile: EXCLUDE.SYQ and OPTIONS.SYQ in Dir1.
#pragma once

#include <string_view>

struct SettingsContext;

// For the pair whose Dir1 is dir1Path: sets AbortPair when Dir1 holds EXCLUDE.SYQ, else takes
// the overridable options from Dir1's OPTIONS.SYQ or from SessionOptions.
void LoadDirectoryOptions(SettingsContext& program, std::string_view dir1Path);

// Writes the overridable working values into OPTIONS.SYQ of Dir1 (dir1Path); true when every
// key was written (and the user told so), false when the failures have been reported.
bool WriteOptionFile(const SettingsContext& program, std::string_view dir1Path);
