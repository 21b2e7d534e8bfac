// Program: the state the system keeps program-wide, owned by one object and passed by
// reference, so that tests can make as many as they like.
#pragma once

#include "engine/synq_context.h"
#include "platform/types.h"
#include "settings/settings_file.h"
#include "shell/batch_lists.h"
#include "shell/program_view.h"

#include <cstdint>
#include <functional>
#include <string>

// BWCCMessageBox of the loaded BWCC module: MessageBox's arguments and results.
using BwccMessageBoxProc = int (*)(HWND owner, const char* text, const char* caption, UINT style);

// Fixed names.
// The module name that tells copies of this program apart from other programs' copies.
inline constexpr const char* kModuleName = "DIRSYN42";
inline constexpr const char* HelpFile = "DIRSYN42.HLP";

// The program above its layers: the state of a Synq (SynqContext) and what only the windows
// keep. Each layer's functions take the part they use.
struct Program : SynqContext {
    Program() { SetView(view_); }
    // The view refers to its own program.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    BatchState batch; // the batch layout's chosen list and its pairs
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

private:
    ProgramView view_{*this};
};
