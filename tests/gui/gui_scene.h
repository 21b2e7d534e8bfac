// A scene for the program's GUI tests and screenshots: a fresh Windows directory with a
// settings file the program wrote, and a pair of directories with a few files.
#pragma once

#include "platform/profile/profile.h"
#include "settings/settings_file.h"
#include "shell/program.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <string>
#include <utility>

enum class SceneLook { Plain, Styled };
enum class SceneLayout { Separate, Batch };

// A settings file and a pair of directories with a few files, in a fresh Windows directory.
struct Scene {
    Scene(SceneLook look, SceneLayout layout, int confirm = 1, const std::string& extensions = "") {
        const bool styled = look == SceneLook::Styled;
        const bool batch = layout == SceneLayout::Batch;
        windows.MapDrive('c');
        windows.MapDrive('d');
        for (const char* name : {"report.doc", "budget.xls", "notes.txt", "letter.wri"}) {
            windows.WriteFile(std::string("c:\\work\\") + name, std::string(2000, 'x'), 1700000000);
            windows.WriteFile(std::string("d:\\work\\") + name, std::string(1000, 'y'), 1690000000);
        }
        windows.MakeDir("c:\\work\\drafts");
        windows.MakeDir("c:\\work\\letters");
        windows.MakeDir("d:\\work\\drafts");
        // The program writes its own settings file; the scene then sets what it shows.
        Program seed;
        seed.options.UseBorDlg = styled ? 1 : 0;
        seed.options.UseBatchFile = batch ? 1 : 0;
        seed.options.SelectSeparate = batch ? 0 : 1;
        seed.options.ConfirmEveryFile = static_cast<std::int16_t>(confirm);
        seed.options.ExtString = extensions;
        seed.options.ExclDaysDriveString = "none";
        SaveSettings(seed.options);
        const std::pair<const char*, const char*> keys[] = {
            {"Path1", "c:\\work"}, {"Path2", "d:\\work"}, {"LastBatch", "1"}};
        for (const auto& [key, value] : keys)
            (void)WritePrivateProfileString(SettingsSection, key, value, SettingsFile);
        const char* batch1[][2] = {{"Description", "Laptop To Office"},
                                   {"DirPair1", "c:\\work!d:\\work"},
                                   {"DirPair2", "c:\\work\\drafts!d:\\work\\drafts"},
                                   {"DirPair3", "c:\\letters d:\\letters"}};
        for (const auto& pair : batch1)
            (void)WritePrivateProfileString("Batch1", pair[0], pair[1], SettingsFile);
        (void)WritePrivateProfileString("Batch2", "Description", "Floppy Backup", SettingsFile);
        (void)WritePrivateProfileString("Batch2", "DirPair1", "c:\\work!a:\\work", SettingsFile);
        if (styled) {
            std::filesystem::create_directories(windows.WindowsDir() + "/SYSTEM");
            std::filesystem::copy_file(DSQ_BWCC_MODULE, windows.WindowsDir() + "/SYSTEM/BWCC.DLL");
        }
    }
    TempWindows windows;
};
