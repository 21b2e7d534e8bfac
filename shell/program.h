// Program: the state the system keeps program-wide, owned by one object and passed by
// reference, so that tests can make as many as they like.
#pragma once

#include <cstdint>
#include <string>

#include "engine/pair_state.h"
#include "platform/types.h"
#include "settings/option_set.h"

// Set at start-up from the switches and the machine, kept for the whole run.
struct ProcessFlags {
    std::int16_t DebugMode = 0;        // /D
    std::int16_t QuietMode = 0;        // /Q or /A
    std::int16_t AutoStart = 0;        // /A, first pass only
    std::int16_t OverwriteSwitch = 0;  // /O
    std::int16_t BwccPresent = 0;      // BWCC.DLL found and loaded
    std::int16_t IsWin95 = 0;          // the system reports version 3.95
    std::int16_t ExitRequested = 0;
    std::int16_t RestartRequested = 0;
};

// The run-state flags of a Synq.
struct RunState {
    std::int16_t AbortPair = 0;  // stop work on the current pair
    std::int16_t CancelRun = 0;  // the user cancelled the run
    std::int16_t StopBatch = 0;  // go on to no further pair
    std::int16_t Busy = 0;       // the main window shows the hourglass
    std::int16_t DirsOk = 1;     // cleared when a directory of the pair stays missing
};

// Fixed names.
inline constexpr const char* SettingsSection = "DIRSYNQR";
inline constexpr const char* SettingsFile = "DIRSYNQR.INI";
inline constexpr const char* HelpFile = "DIRSYN42.HLP";

struct Program {
    ProcessFlags flags;
    RunState run;
    OptionSet options;
    PairState pair;  // the pair run and the walk around it
    HWND mainWindow = nullptr;
    HWND statusDialog = nullptr;  // the open status dialog of a pair run, at most one

    // The dialog-variant rule and LookMessage follow this.
    bool BwccLook() const { return flags.BwccPresent && options.UseBorDlg == 1; }
};
