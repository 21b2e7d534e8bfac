// FileContext: what the file operations of a run read and set, on top of the settings' state:
// the pair at hand, the run's record, the 32-bit bridge and the windows they report to.
#pragma once

#include "fileops/file_view.h"
#include "fileops/pair_state.h"
#include "fileops/run_outcome.h"
#include "fileops/win32_bridge.h"
#include "fileops/win32_functions.h"
#include "settings/settings_context.h"

struct FileContext : SettingsContext {
    PairState pair;      // the pair run and the walk around it
    RunOutcome outcome;  // what the latest Synq run did
    Win32Bridge bridge;  // the bound 32-bit functions, released when the program ends
    Win32Bindings win32; // the CallIds of the 28 bindings made at start-up

    FileView& View() { return *fileView_; }

protected:
    FileView* fileView_ = nullptr; // set by whoever builds the windows
};
