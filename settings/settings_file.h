// LoadSettings / SaveSettings: the option set in DIRSYNQR.INI in the Windows directory.
#pragma once

#include <string>

// The settings file and its section.
inline constexpr const char* SettingsSection = "DIRSYNQR";
inline constexpr const char* SettingsFile = "DIRSYNQR.INI";

struct OptionSet;
struct SettingsContext;

// Reads the settings file into the working values (creating, repairing or upgrading it as
// needed), the international settings, the session and dialog copies and the filter lists;
// the stored directories (Path1, Path2) go into dir1Path and dir2Path as well.
void LoadSettings(SettingsContext& program, std::string& dir1Path, std::string& dir2Path);

// Writes the 29 option keys from the working values. True when every key was written; each
// failed write has been reported.
bool SaveSettings(const OptionSet& options);
