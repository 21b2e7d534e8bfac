// SettingsContext: the program-wide state the settings read and set: the process and run
// flags, the option set and the international settings. The file operations, the engine and
// the program build on it.
#pragma once

#include "settings/description_format.h"
#include "settings/option_set.h"
#include "settings/run_flags.h"

struct SettingsContext {
    ProcessFlags flags;
    RunState run;
    OptionSet options;
    DescriptionFormat intl; // WIN.INI [intl], read by LoadSettings
};
