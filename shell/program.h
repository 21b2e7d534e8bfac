// Program: the state the system keeps program-wide, owned by one object and passed by
// reference, so that tests can make as many as they like.
#pragma once

#include "engine/describe_file.h"
#include "engine/file_filters.h"
#include "engine/pair_state.h"
#include "engine/run_outcome.h"
#include "fileops/win32_bridge.h"
#include "fileops/win32_functions.h"
#include "platform/types.h"
#include "settings/option_set.h"
#include "shell/batch_lists.h"
#include "shell/program_view.h"

#include <cstdint>
#include <functional>
#include <string>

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

// BWCCMessageBox of the loaded BWCC module: MessageBox's arguments and results.
using BwccMessageBoxProc = int (*)(HWND owner, const char* text, const char* caption, UINT style);

// Fixed names.
// The module name that tells copies of this program apart from other programs' copies.
inline constexpr const char* kModuleName = "DIRSYN42";
inline constexpr const char* SettingsSection = "DIRSYNQR";
inline constexpr const char* SettingsFile = "DIRSYNQR.INI";
inline constexpr const char* HelpFile = "DIRSYN42.HLP";

struct Program {
    Program() = default;
    // The view refers to its own program.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ProcessFlags flags;
    RunState run;
    OptionSet options;
    PairState pair;         // the pair run and the walk around it
    RunOutcome outcome;     // what the latest Synq run did
    FilterState filters;    // the filters' state for the directory being read
    DescriptionFormat intl; // WIN.INI [intl], read by LoadSettings
    BatchState batch;       // the batch layout's chosen list and its pairs
    Win32Bridge bridge;     // the bound 32-bit functions, released when the program ends
    Win32Bindings win32;    // the CallIds of the 28 bindings made at start-up
    HWND mainWindow = nullptr;
    // Dir2's drive letter when Dir2 is Dir1's path on another drive (not chosen separately).
    char Dir2Drive = 'c';
    // The long-name option was changed and saved: the next main window starts at c:\.
    std::int16_t LongNamesChanged = 0;
    // The texts of the main window's Dir 1 and Dir 2 fields as the Options command last read
    // them; the batch layout has no fields, so they keep what they held.
    std::string Dir1FieldText;
    std::string Dir2FieldText;
    // The BWCC module (32 or more when loaded) and its default dialog procedure.
    UINT bwccModule = 0;
    void (*bwccDefDlgProc)() = nullptr;
    HWND statusDialog = nullptr; // the open status dialog of a pair run, at most one
    // Set by start-up once the module is loaded; LookMessage calls it in the styled look.
    BwccMessageBoxProc bwccMessageBox = nullptr;
    // Ends the program at once with an exit code (a quit message met by PumpMessages);
    // std::exit when unset, so that tests can set their own and see it called.
    std::function<void(int exitCode)> endProgram;

    // The dialog-variant rule and LookMessage follow this.
    bool BwccLook() const { return flags.BwccPresent && options.UseBorDlg == 1; }

    // The run's windows.
    RunView& View() { return view_; }

private:
    ProgramView view_{*this};
};
