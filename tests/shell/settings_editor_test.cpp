// "Edit DIRSYNQR.INI...": the editor missing, failing to start, and ending with the restart
// that reads the edited file; and the wait that keeps windows working.
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "shell/settings_editor.h"
#include "tests/shell/shell_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr UINT kInfo = MB_OK | MB_ICONINFORMATION;

// The editor the system offers, chosen through the environment the test sets.
class EditorEnvironment {
public:
    EditorEnvironment() {
        for (const char* name : {"PATH", "VISUAL", "EDITOR", "DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
            if (std::string(name) != "PATH")
                unsetenv(name);
        }
    }
    ~EditorEnvironment() {
        for (const Saved& saved : saved_) {
            if (saved.present) {
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            } else {
                unsetenv(saved.name.c_str());
            }
        }
    }
    void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

private:
    struct Saved {
        std::string name;
        bool present;
        std::string value;
    };
    std::vector<Saved> saved_;
};

class SettingsEditorTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        windows.MakeDir("c:\\one");
        windows.MakeDir("d:\\two");
        WriteSettings({{"SelectSeparate", "0"}, {"UseBatchFile", "1"}},
                      "[Batch1]\r\nDescription=Before\r\nDirPair1=c:\\one d:\\two\r\n");
    }

    // The system's editor becomes a script of that body, whichever variable it is read from.
    void UseEditor(const std::string& name, const std::string& body) {
        const std::string path = windows.Root() + "/" + name;
        windows.WriteFile(path, body);
        chmod(path.c_str(), 0755);
        environment.Set("VISUAL", path);
        environment.Set("EDITOR", path);
    }

    void ExpectRestartMessage() {
        ui.ExpectMessage("Edit DIRSYNQR.INI", "SynqR Will Restart To Load Changes To DIRSYNQR.INI",
                         kInfo, IDOK);
    }

    // The batch window presses "Edit DIRSYNQR.INI..." once it waits.
    void PressEdit() {
        ui.ExpectModeless("DIALOG_DIRSYNQBAT");
        ui.WhenIdle([this] { Main().Press(113); });
    }

    // No editor that could be used: the not-found message, and the window stays without a
    // restart.
    void ExpectNoEditorAndNoRestart() {
        ui.ExpectMessage("No Editor", "NOTEPAD.EXE Not Found - Cannot Edit From Inside SynqR",
                         kInfo, IDOK);
        ui.WhenIdle([this] {
            EXPECT_EQ(program.flags.RestartRequested, 0);
            Main().Press(1);
        });
        EXPECT_EQ(Run(), 0);
    }

    EditorEnvironment environment;
};

TEST_F(SettingsEditorTest, MissingEditorKeepsTheWindow) {
    environment.Set("PATH", windows.Root() + "/no-programs-here");
    PressEdit();
    ExpectNoEditorAndNoRestart();
}

TEST_F(SettingsEditorTest, EditorThatCannotStartIsReported) {
    UseEditor("broken-editor", "not a program at all\n");
    PressEdit();
    ui.ExpectMessage("No Editor", "Error Executing NOTEPAD.EXE - Cannot Edit From Inside SynqR",
                     kInfo, IDOK);
    ui.WhenIdle([this] { Main().Press(1); });
    EXPECT_EQ(Run(), 0);
}

// An editor that ends in failure (no display for it, a file it cannot open) is no editor:
// the window stays and nothing restarts.
TEST_F(SettingsEditorTest, EditorThatEndsInFailureIsNoEditor) {
    UseEditor("failing-editor", "#!/bin/sh\nexit 1\n");
    PressEdit();
    ExpectNoEditorAndNoRestart();
}

// WIN.INI edited meanwhile so that no drive holds the Windows directory: the editor would
// be handed \DIRSYNQR.INI on the current drive, some other file, and the edits would be lost.
TEST_F(SettingsEditorTest, WithoutWindowsDirectoryNoEditorIsStarted) {
    const std::string marker = windows.Root() + "/editor-ran";
    UseEditor("editor", "#!/bin/sh\necho \"$1\" > " + marker + "\n");
    ui.ExpectModeless("DIALOG_DIRSYNQBAT");
    ui.WhenIdle([this] {
        windows.SetDrivesEntry("z", "");
        Main().Press(113);
    });
    ui.ExpectMessage("Error", "Could Not Find Windows Directory", MB_OK | MB_ICONEXCLAMATION, IDOK);
    ui.WhenIdle([this] {
        EXPECT_EQ(program.flags.RestartRequested, 0);
        Main().Press(1);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(windows.Exists(marker));
}

TEST_F(SettingsEditorTest, EditedFileIsReadByTheRestartedWindow) {
    UseEditor("editor", "#!/bin/sh\nprintf '[Batch2]\\r\\nDescription=Edited\\r\\n"
                        "DirPair1=c:\\\\one d:\\\\two\\r\\n' >> \"$1\"\n");
    PressEdit();
    ExpectRestartMessage();
    ui.ExpectModeless("DIALOG_DIRSYNQBAT");
    ui.WhenIdle([this] {
        EXPECT_EQ(Main().Items(112), (std::vector<std::string>{"Before", "Edited"}));
        Main().Press(1);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SettingsEditorTest, SettingsEditedIntoNonsenseAreRepairedByTheRestart) {
    UseEditor("wrecking-editor", "#!/bin/sh\necho 'nonsense' > \"$1\"\n");
    PressEdit();
    ExpectRestartMessage();
    for (int i = 0; i < 5; ++i) {
        ui.ExpectMessage("Error", "Error in DIRSYNQR.INI - ReSelect Options",
                         MB_OK | MB_ICONEXCLAMATION, IDOK);
    }
    ui.ExpectMessage(
        "Error", "Replacing DIRSYNQR.INI with upgraded DIRSYNQR.INI - please reset your Options",
        kInfo, IDOK);
    ui.ExpectMessage("Error",
                     "There Are No DirPair Entries In DIRSYNQR.INI - See \"Use Batch File "
                     "Method\" in Help",
                     MB_OK | MB_ICONSTOP, IDOK);
    ui.ExpectModeless("DIALOG_DIRSYNQBAT");
    ui.WhenIdle([this] { Main().Press(1); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Setting("UseBatchFile"), "1");
    EXPECT_EQ(Setting("CreateNewDir"), "0");
}

TEST_F(SettingsEditorTest, QuitWhileWaitingEndsTheProgramAtOnce) {
    UseEditor("slow-editor", "#!/bin/sh\nsleep 0.2\n");
    PostQuitMessage(3);
    EXPECT_EQ(RunAndWait(program, "NOTEPAD.EXE c:\\one\\x.txt", 3), kProgramEnded);
    EXPECT_EQ(endedWith, 3);
}

} // namespace
