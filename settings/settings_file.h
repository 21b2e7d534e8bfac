// LoadSettings / SaveSettings: the option set in DIRSYNQR.INI in the Windows directory.
#pragma once

struct Program;

// Reads the settings file into the working values (creating, repairing or upgrading it as
// needed), the international settings, the session and dialog copies and the filter lists.
void LoadSettings(Program& program);

// Writes the 29 option keys from the working values. True when every key was written; each
// failed write has been reported.
bool SaveSettings(Program& program);
