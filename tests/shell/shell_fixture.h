// A whole program on a fresh Windows directory with drives c and d, shown through the
// scripted UI: the settings file as a test writes it, and helpers for the main window.
#pragma once

#include "platform/profile/profile.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The settings file's keys with the built-in defaults, in the order SaveSettings writes them.
inline std::vector<std::pair<std::string, std::string>> DefaultSettings() {
    return {{"SynqOnly", "1"},
            {"Add1To2", "0"},
            {"AddBothWays", "0"},
            {"CleanUp", "0"},
            {"ConfirmEveryFile", "1"},
            {"CreateBackup", "1"},
            {"CreateNewDir", "0"},
            {"SelectSeparate", "1"},
            {"UseDir1", "0"},
            {"UseDir1And", "0"},
            {"UseSubOnly", "0"},
            {"UseBatchFile", "0"},
            {"IgnoreOptSyq", "0"},
            {"UseBorDlg", "0"},
            {"UseLongFileNames", "0"},
            {"Incl", "0"},
            {"Excl", "1"},
            {"ArchiveFilter", "2"},
            {"ReadOnlyFilter", "0"},
            {"HiddenFilter", "0"},
            {"SystemFilter", "0"},
            {"ExclDays", "0"},
            {"ExclDaysDriveInt", "0"},
            {"InclFile", "0"},
            {"ExclFile", "1"},
            {"ExclDaysString", ""},
            {"ExclDaysDriveString", ""},
            {"ExtString", ""},
            {"FileString", ""}};
}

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
        std::map<std::string, std::string> left = changes;
        std::string text = "[DIRSYNQR]\r\n";
        for (auto [key, value] : DefaultSettings()) {
            if (auto found = left.find(key); found != left.end()) {
                value = found->second;
                left.erase(found);
            }
            text += key + "=" + value + "\r\n";
        }
        for (const auto& [key, value] : left)
            text += key + "=" + value + "\r\n";
        windows.WriteFile(SettingsPath(), text + more);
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
