// The fixture of the engine's scenario tests: two mapped drives (a: and c:) in a fresh
// Windows directory, the scripted backend answering the dialogs, and a program whose options
// start as a plain unattended Synq of a:\work with c:\work.
#pragma once

#include "engine/pair_run.h"
#include "engine/synq_run.h"
#include "settings/option_set.h"
#include "shell/program.h"
#include "shell/resources/run_dialog_templates.h"
#include "shell/synq_request.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>

enum class SynqMode { SynqOnly, Add1To2, AddBothWays, CleanUp };

inline const char* ModeName(SynqMode mode) {
    switch (mode) {
    case SynqMode::SynqOnly:
        return "SynqOnly";
    case SynqMode::Add1To2:
        return "Add1To2";
    case SynqMode::AddBothWays:
        return "AddBothWays";
    case SynqMode::CleanUp:
        return "CleanUp";
    }
    return "";
}

// A local time with even seconds, as the packed stamps hold it.
inline std::time_t LocalStamp(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class EngineScenario {
public:
    EngineScenario() {
        windows.MapDrive('a');
        windows.MapDrive('c');
        windows.MakeDir("a:\\work");
        windows.MakeDir("c:\\work");
        RegisterRunDialogTemplates();
        OptionSet& options = program.options;
        options.ConfirmEveryFile = 0;
        options.CreateBackup = 0;
        options.CreateNewDir = 0;
        program.pair.Dir1Path = "a:\\work";
        program.pair.Dir2Path = "c:\\work";
        ui.AllowModeless("DIALOG_BACKUPSTATUS");
    }

    // The status dialogs come and go without a script of their own.
    void AllowStatusDialogs() {
        ui.AllowModeless("DIALOG_TRANSFERSTATUS");
        ui.AllowModeless("DIALOG_DELETESTATUS");
    }

    void SetMode(SynqMode mode) {
        OptionSet& options = program.options;
        options.SynqOnly = mode == SynqMode::SynqOnly;
        options.Add1To2 = mode == SynqMode::Add1To2;
        options.AddBothWays = mode == SynqMode::AddBothWays;
        options.CleanUp = mode == SynqMode::CleanUp;
    }

    // The working options become the session's, as the Options dialog leaves them, so that
    // the option loading at the start of each pair keeps them.
    void RunPairNow() {
        StoreSessionOptions(program.options);
        RunPair(program);
    }
    void RunSynqNow() {
        StoreSessionOptions(program.options);
        RunSynq(program, SynqRequestOf(program));
    }

    // Two updates from Dir1, in table order a then b.
    void ArrangeTwoUpdates() {
        windows.WriteFile("a:\\work\\a.txt", "new a", Newer());
        windows.WriteFile("c:\\work\\a.txt", "old a", Older());
        windows.WriteFile("a:\\work\\b.txt", "new b", Newer());
        windows.WriteFile("c:\\work\\b.txt", "old b", Older());
    }

    // The two updates and a new file n under Add1To2.
    void ArrangeTwoUpdatesAndANewFile() {
        ArrangeTwoUpdates();
        windows.WriteFile("a:\\work\\n.txt", "new n", Older());
        SetMode(SynqMode::Add1To2);
    }

    // Contents of a file, or "<none>" when it does not exist.
    std::string Contents(const std::string& dosPath) const {
        return windows.Exists(dosPath) ? windows.ReadFile(dosPath) : std::string("<none>");
    }

    static std::time_t Older() { return LocalStamp(2024, 3, 5, 10, 0, 0); }
    static std::time_t Newer() { return LocalStamp(2024, 3, 5, 10, 0, 2); }

    TempWindows windows;
    ScriptedUi ui;
    Program program;
};

// A script that checks the four texts of a transfer dialog and presses a button.
inline std::function<void(DialogDriver&)> PressWithTexts(int button, std::string source,
                                                         std::string target) {
    return [=](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(161), source);
        EXPECT_EQ(dialog.Text(163), target);
        dialog.Press(button);
    };
}

inline std::function<void(DialogDriver&)> Press(int button) {
    return [=](DialogDriver& dialog) { dialog.Press(button); };
}
