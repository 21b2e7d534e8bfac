// The flags of the process and of a Synq run, which every layer of the program reads.
#pragma once

#include <cstdint>

// Set at start-up from the switches and the machine, kept for the whole run.
struct ProcessFlags {
    std::int16_t DebugMode = 0;       // /D
    std::int16_t QuietMode = 0;       // /Q or /A
    std::int16_t AutoStart = 0;       // /A, first pass only
    std::int16_t AutoStartSwitch = 0; // /A was given: the run's ending is the exit code
    std::int16_t ListOnly = 0;        // /L: the plan is listed, nothing is written
    std::int16_t OverwriteSwitch = 0; // /O
    std::int16_t BwccPresent = 0;     // BWCC.DLL found and loaded
    std::int16_t IsWin95 = 0;         // the system reports version 3.95
    std::int16_t ExitRequested = 0;
    std::int16_t RestartRequested = 0;
};

// The run-state flags of a Synq.
struct RunState {
    std::int16_t AbortPair = 0; // stop work on the current pair
    std::int16_t CancelRun = 0; // the user cancelled the run
    std::int16_t StopBatch = 0; // go on to no further pair
    std::int16_t Busy = 0;      // the main window shows the hourglass
    std::int16_t DirsOk = 1;    // cleared when a directory of the pair stays missing
};
