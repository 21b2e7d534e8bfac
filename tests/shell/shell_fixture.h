// A whole program on a fresh Windows directory with drives c and d, shown through the
// scripted UI: the settings file as a test writes it, and helpers for the main window.
#pragma once

#include "platform/profile/profile.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/settings_text.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramTemplates();
        windows.MapDrive('c');
        windows.MapDrive('d');
        program.endProgram = [this](int code) { endedWith = code; };
    }

    // DIRSYNQR.INI with the defaults, the given keys changed or added, and more text after
    // the section (batch sections).
    void WriteSettings(const std::map<std::string, std::string>& changes,
                       const std::string& more = "") {
        windows.WriteFile(SettingsPath(), SettingsFileText(changes, more));
    }

    std::string SettingsPath() const { return windows.WindowsDir() + "/DIRSYNQR.INI"; }

    std::string Setting(const std::string& key, const std::string& section = "DIRSYNQR") {
        return GetPrivateProfileString(section, key, "(missing)", 300, SettingsFile);
    }

    DialogDriver& Main() {
        DialogDriver* driver = ui.DriverOf(program.mainWindow);
        if (driver == nullptr)
            throw std::runtime_error("no main window");
        return *driver;
    }

    int Run(const std::vector<std::string>& arguments = {}) {
        return RunDirSynqR(program, arguments);
    }

    TempWindows windows;
    ScriptedUi ui;
    Program program;
    int endedWith = -1;
};
