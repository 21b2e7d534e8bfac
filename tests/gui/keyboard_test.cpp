// The program under a window manager with the display's real keyboard: letters typed in a
// window stay in it, the focus comes back when a nested window closes, and the windows are
// dialogs of their owners to the window manager.
#include "fileops/file_step_hook.h"
#include "platform/profile/profile.h"
#include "platform/ui/wx/wx_backend.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"
#include "shell/resources/options_templates.h"
#include "shell/startup.h"
#include "tests/gui/gui_driver.h"
#include "tests/gui/gui_scene.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <wx/html/helpfrm.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace {

class KeyboardGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!StartGuiForTest())
            GTEST_SKIP() << "No display can be opened";
        if (!WindowManagerRuns())
            GTEST_SKIP()
                << "No window manager runs on the display (tests/gui/with_wm.sh starts one)";
        RegisterProgramTemplates();
    }

    // The window of that template, once it is shown and has the keyboard.
    static std::function<bool()> Keyboard(const std::string& templateName) {
        return [templateName] {
            HWND dialog = DialogOfTemplate(templateName);
            return dialog != nullptr && HasKeyboard(dialog);
        };
    }

    // Ready once done holds. A loaded machine can let a key typed go astray (to the window
    // manager, or a window that had the keyboard a moment before): while done does not hold,
    // the keys are typed again every two seconds.
    static std::function<bool()> Retyping(const std::string& keys, std::function<bool()> done) {
        auto sent = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
        return [=] {
            if (done())
                return true;
            const auto now = std::chrono::steady_clock::now();
            if (!*sent) {
                *sent = now;
            } else if (now - **sent > std::chrono::seconds(2)) {
                TypeKeys(keys);
                *sent = now;
            }
            return false;
        };
    }

    // Ready with next once the window closing was closed from its frame (alt+F4).
    static std::function<bool()> AfterFrameClose(const std::string& closing,
                                                 std::function<bool()> next) {
        auto closed =
            Retyping("alt+F4", [closing] { return DialogOfTemplate(closing) == nullptr; });
        return [=] { return closed() && next(); };
    }

    static wxTopLevelWindow* HelpWindow() {
        for (wxWindow* window : wxTopLevelWindows) {
            if (dynamic_cast<wxHtmlHelpFrame*>(window) != nullptr && window->IsShown())
                return static_cast<wxTopLevelWindow*>(window);
        }
        return nullptr;
    }

    Program program;
};

// Options' own letters (Clean&Up, Save As &Default, &Help) typed while Include/Exclude is
// open over it; then Escape closes Include/Exclude and Enter at once ends Options with OK.
TEST_F(KeyboardGuiTest, LettersInIncludeExcludeChangeNothingInOptions) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 110); });
    script.When(
        Keyboard("DIALOG_OPTIONS"),
        [] {
            HWND options = DialogOfTemplate("DIALOG_OPTIONS");
            Click(options, kSaveDefaultsCheck);
            Click(options, kIncExcButton);
        },
        "Options with the keyboard");
    script.When(
        Keyboard("DIALOG_INCLUDE"),
        [] {
            HWND include = DialogOfTemplate("DIALOG_INCLUDE");
            Widget(include, kArchiveCheck)->SetFocus();
            TypeKeys("u d h u");
            EXPECT_TRUE(HasKeyboard(include));
            EXPECT_EQ(HelpWindow(), nullptr);
            HWND options = DialogOfTemplate("DIALOG_OPTIONS");
            EXPECT_EQ(options, nullptr) << "Options took a key while Include/Exclude was open";
            TypeKeys("Escape");
        },
        "Include/Exclude with the keyboard");
    script.When(
        Keyboard("DIALOG_OPTIONS"),
        [] {
            HWND options = DialogOfTemplate("DIALOG_OPTIONS");
            EXPECT_EQ(IsDlgButtonChecked(options, kCleanUpRadio), 0u);
            EXPECT_EQ(IsDlgButtonChecked(options, kSaveDefaultsCheck), 1u);
            TypeKeys("Return");
        },
        "Options with the keyboard again");
    script.OnMessageBox(IDOK, "New Option Settings Have Been Saved As Defaults");
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"), [] { TypeKeys("alt+d"); }, "the main window");
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(GetPrivateProfileInt(SettingsSection, "CleanUp", 7, SettingsFile), 0u);
    EXPECT_EQ(GetPrivateProfileInt(SettingsSection, "SynqOnly", 7, SettingsFile), 1u);
}

// The main window's letters (&Synq, &Options, &Help, &Done) typed in each run window; after
// the run, F1 in the main window opens the help at once.
TEST_F(KeyboardGuiTest, LettersInTheRunWindowsChangeNothingBehindThem) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    (void)WritePrivateProfileString(SettingsSection, "CreateBackup", "0", SettingsFile);
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 111); });
    script.When(
        Keyboard("DIALOG_TRANSFERCONF"),
        [] {
            HWND confirm = DialogOfTemplate("DIALOG_TRANSFERCONF");
            TypeKeys("h s o h");
            EXPECT_TRUE(HasKeyboard(confirm));
            EXPECT_EQ(HelpWindow(), nullptr);
            EXPECT_EQ(DialogOfTemplate("DIALOG_OPTIONS"), nullptr);
            // Enter is OK; the next confirmation takes all the rest.
            TypeKeys("Return");
        },
        "Synq Confirmation with the keyboard");
    script.When(
        Keyboard("DIALOG_TRANSFERCONF"), [] { TypeKeys("alt+a"); }, "the second Synq Confirmation");
    script.When(
        Keyboard("DIALOG_DONE"),
        [] {
            HWND done = DialogOfTemplate("DIALOG_DONE");
            TypeKeys("d s h o");
            EXPECT_TRUE(HasKeyboard(done));
            EXPECT_EQ(HelpWindow(), nullptr);
            TypeKeys("Return");
        },
        "Done with the keyboard");
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"), [] { TypeKeys("F1"); }, "the main window after the run");
    // The help: its window, or the message that its book is not there.
    script.When([] { return HelpWindow() != nullptr || OpenMessageBox() != nullptr; },
                [] {
                    if (wxTopLevelWindow* box = OpenMessageBox()) {
                        EXPECT_EQ(box->GetTitle(), "Help");
                        ClickMessageBox(box, MessageBoxButtons(box).front());
                    } else {
                        HelpWindow()->Close(true);
                    }
                },
                "the help");
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"), [] { TypeKeys("alt+d"); }, "the main window after the help");
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    for (const char* name : {"report.doc", "budget.xls", "notes.txt", "letter.wri"})
        EXPECT_EQ(scene.windows.ReadFile(std::string("d:\\work\\") + name).size(), 2000u) << name;
}

// A CleanUp answered from the keyboard: each confirmation comes once, in table order, and
// Enter answers it; the main window's letters typed in the CleanUp confirmations reach
// nothing. The newer Dir 2 file is replaced by the older Dir1 one, Dir2's extra file erased.
TEST_F(KeyboardGuiTest, ACleanUpAnsweredWithKeysAsksEachFileOnce) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    (void)WritePrivateProfileString(SettingsSection, "CreateBackup", "0", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "SynqOnly", "0", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "CleanUp", "1", SettingsFile);
    scene.windows.WriteFile("d:\\work\\notes.txt", std::string(3000, 'z'), 1710000000);
    scene.windows.WriteFile("d:\\work\\extra.tmp", std::string(10, 'e'), 1690000000);
    std::vector<std::string> asked;
    // Notes which file the confirmation asks about; the main window's letters typed in it
    // when given; then Enter.
    auto answer = [&](const std::string& templateName, const std::string& letters) {
        return [&asked, templateName, letters] {
            HWND confirm = DialogOfTemplate(templateName);
            asked.push_back(
                templateName + " " +
                static_cast<wxStaticText*>(Widget(confirm, 161))->GetLabel().utf8_string());
            if (!letters.empty()) {
                TypeKeys(letters);
                EXPECT_TRUE(HasKeyboard(confirm)) << templateName;
                EXPECT_EQ(HelpWindow(), nullptr) << templateName;
                EXPECT_EQ(DialogOfTemplate("DIALOG_OPTIONS"), nullptr) << templateName;
            }
            TypeKeys("Return");
        };
    };
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 111); });
    for (int file = 0; file < 3; ++file) {
        script.When(Keyboard("DIALOG_TRANSFERCONF"), answer("DIALOG_TRANSFERCONF", ""),
                    "Synq Confirmation " + std::to_string(file + 1));
    }
    script.When(Keyboard("DIALOG_REVERSETRANSFERCONF"),
                answer("DIALOG_REVERSETRANSFERCONF", "h s o h"),
                "the replacement by an older file");
    script.When(Keyboard("DIALOG_DELETECONF"), answer("DIALOG_DELETECONF", "h s o h"),
                "the deletion");
    // The run and the program are ended with clicks: a key lost here would leave them waiting.
    script.OnDialog("DIALOG_DONE", [](HWND done) { Click(done, 1); });
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, kDoneButton); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "DIALOG_TRANSFERCONF c:\\work\\budget.xls",
                         "DIALOG_TRANSFERCONF c:\\work\\letter.wri",
                         "DIALOG_TRANSFERCONF c:\\work\\report.doc",
                         "DIALOG_REVERSETRANSFERCONF c:\\work\\notes.txt",
                         "DIALOG_DELETECONF d:\\work\\extra.tmp",
                     }));
    for (const char* name : {"report.doc", "budget.xls", "notes.txt", "letter.wri"})
        EXPECT_EQ(scene.windows.ReadFile(std::string("d:\\work\\") + name), std::string(2000, 'x'))
            << name;
    EXPECT_FALSE(std::filesystem::exists(scene.windows.Root() + "/drive_d/work/extra.tmp"));
}

// The status window takes no keys and passes none to the main window below it.
TEST_F(KeyboardGuiTest, LettersInTheStatusWindowReachNothing) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate, 0);
    const std::string contents(4 << 20, 'n');
    for (int i = 0; i < 60; ++i)
        scene.windows.WriteFile("c:\\work\\big" + std::to_string(100 + i) + ".dat", contents,
                                1700000000);
    (void)WritePrivateProfileString(SettingsSection, "Add1To2", "1", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "SynqOnly", "0", SettingsFile);
    GuiScript script;
    script.AnswerStrayMessageBoxes();
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 111); });
    script.When(
        Keyboard("DIALOG_TRANSFERSTATUS"),
        [] {
            TypeKeys("o h Escape");
            EXPECT_EQ(HelpWindow(), nullptr);
            EXPECT_EQ(DialogOfTemplate("DIALOG_OPTIONS"), nullptr);
        },
        "Synq Status with the keyboard");
    script.When(
        Keyboard("DIALOG_DONE"), [] { TypeKeys("Return"); }, "Done");
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"), [] { TypeKeys("alt+d"); }, "the main window");
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
}

// The window of that template, shown or not, enabled or not.
HWND FindTemplateWindow(const std::string& templateName) {
    for (HWND window : TopLevelWindows()) {
        if (window->templateName == templateName)
            return window;
    }
    return nullptr;
}

bool IsDialogOf(wxWindow* window, wxWindow* owner) {
    const std::string type = WindowProperty(window, "_NET_WM_WINDOW_TYPE");
    const std::string transient = WindowProperty(window, "WM_TRANSIENT_FOR");
    const std::string actions = WindowProperty(window, "_NET_WM_ALLOWED_ACTIONS");
    char ownerId[32];
    std::snprintf(ownerId, sizeof ownerId, "0x%lx", XWindowOf(owner));
    EXPECT_NE(type.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << type;
    EXPECT_NE(transient.find(ownerId), std::string::npos) << transient << " owner " << ownerId;
    // The decorations asked of the manager carry no minimise (0x20) or maximise (0x40) box.
    const std::string hints = WindowProperty(window, "_MOTIF_WM_HINTS");
    unsigned flags = 0, functions = 0, decorations = 0;
    EXPECT_EQ(std::sscanf(hints.c_str(), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = %x, %x, %x", &flags,
                          &functions, &decorations),
              3)
        << hints;
    EXPECT_EQ(decorations & 0x60u, 0u) << hints;
    EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
    return type.find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos;
}

// Every window but the main one is a dialog transient for its owner; a message box over the
// main window shows it disabled; closing Include/Exclude and Options from the frame cancels.
TEST_F(KeyboardGuiTest, WindowsAreDialogsOfTheirOwners) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    (void)WritePrivateProfileString(SettingsSection, "CreateBackup", "0", SettingsFile);
    GuiScript script;
    wxWindow* mainFrame = nullptr;
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"),
        [&] {
            HWND main = DialogOfTemplate("DIALOG_DIRSYNQSEP");
            mainFrame = WxWindowOf(main);
            const std::string type = WindowProperty(mainFrame, "_NET_WM_WINDOW_TYPE");
            EXPECT_NE(type.find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos) << type;
            Click(main, 110);
        },
        "the main window");
    script.When(
        Keyboard("DIALOG_OPTIONS"),
        [&] {
            HWND options = DialogOfTemplate("DIALOG_OPTIONS");
            EXPECT_TRUE(IsDialogOf(WxWindowOf(options), mainFrame));
            Click(options, kIncExcButton);
        },
        "Options");
    script.When(
        Keyboard("DIALOG_INCLUDE"),
        [] {
            HWND include = DialogOfTemplate("DIALOG_INCLUDE");
            EXPECT_TRUE(
                IsDialogOf(WxWindowOf(include), WxWindowOf(FindTemplateWindow("DIALOG_OPTIONS"))));
            Click(include, kArchiveCheck);
            // The window manager's close: the change made is dropped, as Cancel drops it.
            TypeKeys("alt+F4");
        },
        "Include/Exclude");
    script.When(
        AfterFrameClose("DIALOG_INCLUDE", Keyboard("DIALOG_OPTIONS")), [] { TypeKeys("alt+F4"); },
        "Options after Include/Exclude");
    script.When(
        AfterFrameClose("DIALOG_OPTIONS", Keyboard("DIALOG_DIRSYNQSEP")),
        []() {
            HWND main = DialogOfTemplate("DIALOG_DIRSYNQSEP");
            Click(main, 111);
        },
        "the main window after Options");
    script.When(
        Keyboard("DIALOG_TRANSFERCONF"),
        [&] {
            HWND confirm = DialogOfTemplate("DIALOG_TRANSFERCONF");
            EXPECT_TRUE(IsDialogOf(WxWindowOf(confirm), mainFrame));
            Click(confirm, 153);
        },
        "Synq Confirmation");
    script.When(
        Keyboard("DIALOG_DONE"),
        [&] {
            HWND done = DialogOfTemplate("DIALOG_DONE");
            EXPECT_TRUE(IsDialogOf(WxWindowOf(done), mainFrame));
            TypeKeys("Return");
        },
        "Done");
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"),
        [] {
            HWND main = DialogOfTemplate("DIALOG_DIRSYNQSEP");
            // A directory that does not exist: the main window answers with a message box.
            Type(main, 108, "c:\\nowhere");
            Click(main, 111);
        },
        "the main window after the run");
    script.When([] { return OpenMessageBox() != nullptr; },
                [&] {
                    wxTopLevelWindow* box = OpenMessageBox();
                    PumpUntil([&] { return box->IsActive(); }, 2000);
                    const std::string type = WindowProperty(box, "_NET_WM_WINDOW_TYPE");
                    EXPECT_NE(type.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << type;
                    EXPECT_FALSE(mainFrame->IsEnabled());
                    ClickMessageBox(box, MessageBoxButtons(box).front());
                },
                "a message box over the main window");
    script.AnswerStrayMessageBoxes();
    script.When(
        Keyboard("DIALOG_DONE"), [] { TypeKeys("Return"); }, "Done after the message");
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"),
        [&] {
            EXPECT_TRUE(mainFrame->IsEnabled());
            TypeKeys("alt+d");
        },
        "the main window after the message");
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
}

// In the layout that chooses one directory, Dir 2 shows Dir1's path on its drive at every
// key typed in Dir 1, and the run works where Dir 2 says.
TEST_F(KeyboardGuiTest, DirTwoFollowsDirOneAsItIsTyped) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    (void)WritePrivateProfileString(SettingsSection, "SelectSeparate", "0", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "UseDir1", "1", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "ConfirmEveryFile", "0", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "CreateBackup", "0", SettingsFile);
    (void)WritePrivateProfileString(SettingsSection, "Path1", "c:\\work\\drafts", SettingsFile);
    auto field = [](int id) {
        return static_cast<wxTextCtrl*>(Widget(DialogOfTemplate("DIALOG_DIRSYNQSEP"), id))
            ->GetValue()
            .utf8_string();
    };
    GuiScript script;
    script.When(
        Keyboard("DIALOG_DIRSYNQSEP"),
        [&] {
            EXPECT_EQ(field(109), "d:\\work\\drafts");
            Widget(DialogOfTemplate("DIALOG_DIRSYNQSEP"), 108)->SetFocus();
            TypeKeys("ctrl+a BackSpace");
            TypeText("a:\\photos");
            EXPECT_EQ(field(108), "a:\\photos");
            EXPECT_EQ(field(109), "d:\\photos");
            TypeKeys("ctrl+a BackSpace");
            TypeText("c:\\work");
            EXPECT_EQ(field(109), "d:\\work");
            Click(DialogOfTemplate("DIALOG_DIRSYNQSEP"), 111);
        },
        "the main window");
    script.AnswerStrayMessageBoxes();
    script.OnDialog("DIALOG_DONE", [](HWND done) { Click(done, 1); });
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    for (const char* name : {"report.doc", "budget.xls", "notes.txt", "letter.wri"})
        EXPECT_EQ(scene.windows.ReadFile(std::string("d:\\work\\") + name).size(), 2000u) << name;
}

// The list of batches dropped down from the keyboard in the styled look draws its items in
// the bold face of the box, not in the desktop's regular one.
TEST_F(KeyboardGuiTest, TheBatchListDropsDownInTheFaceOfItsBox) {
    Scene scene(SceneLook::Styled, SceneLayout::Batch);
    std::vector<int> weights;
    int boxWeight = 0;
    GuiScript script;
    script.When(
        Keyboard("DIALOG_DIRSYNQBAT_BWCC"),
        [&] {
            wxWindow* box = Widget(DialogOfTemplate("DIALOG_DIRSYNQBAT_BWCC"), kBatchCombo);
            boxWeight = box->GetFont().GetNumericWeight();
            box->SetFocus();
            TypeKeys("alt+Down");
        },
        "the main window");
    auto box = [] { return Widget(FindTemplateWindow("DIALOG_DIRSYNQBAT_BWCC"), kBatchCombo); };
    script.When(
        Retyping("alt+Down", [&] { return !DroppedDownItemWeights(box()).empty(); }),
        [&] {
            weights = DroppedDownItemWeights(box());
            TypeKeys("Escape");
        },
        "the dropped-down list");
    script.When(
        Retyping("Escape", [&] { return DroppedDownItemWeights(box()).empty(); }), [] {},
        "the list closed again");
    // The program is ended with a click: a key lost here would leave it waiting.
    script.OnDialog("DIALOG_DIRSYNQBAT_BWCC", [](HWND main) { Click(main, kDoneButton); });
    RunDirSynqR(program, {});
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(boxWeight, 700);
    EXPECT_EQ(weights, std::vector<int>(2, 700)) << "Laptop To Office, Floppy Backup";
}

// One large file copied over an older one, slowed down by the file step hook: the windows
// are served meanwhile, the status shows the copy's progress, and Cancel stops it within a
// second, with the staged file gone and the old target whole.
TEST_F(KeyboardGuiTest, ALongCopyKeepsTheWindowsAliveAndCancelsAtOnce) {
    Scene scene(SceneLook::Plain, SceneLayout::Separate, 0);
    (void)WritePrivateProfileString(SettingsSection, "CreateBackup", "0", SettingsFile);
    const std::string old(3 << 20, 'o');
    scene.windows.WriteFile("c:\\work\\big.dat", std::string(64 << 20, 'n'), 1700000000);
    scene.windows.WriteFile("d:\\work\\big.dat", old, 1690000000);
    // 64 KiB pieces, 3 ms each: the whole copy would take about three seconds.
    SetFileStepHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
    std::string line;
    int ticks = 0;
    std::chrono::steady_clock::time_point cancelled;
    std::chrono::steady_clock::time_point ended;
    GuiScript script;
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 111); });
    script.When(
        [&] {
            HWND status = DialogOfTemplate("DIALOG_TRANSFERSTATUS");
            if (status == nullptr)
                return false;
            ++ticks;
            line = static_cast<wxStaticText*>(Widget(status, 165))->GetLabel().utf8_string();
            return line.find(" of 67 MB") != std::string::npos;
        },
        [&] {
            HWND status = DialogOfTemplate("DIALOG_TRANSFERSTATUS");
            SetFileStepHook([&] {
                ended = std::chrono::steady_clock::now();
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            });
            cancelled = std::chrono::steady_clock::now();
            Click(status, 151);
        },
        "the progress line of the copy");
    script.AnswerStrayMessageBoxes();
    script.OnDialog("DIALOG_DONE", [](HWND done) { Click(done, 1); });
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
    SetFileStepHook({});
    EXPECT_TRUE(script.Done());
    // The script's own timers ran while the file was being copied: the windows were served.
    EXPECT_GT(ticks, 3);
    EXPECT_NE(line.find("MB/s, about "), std::string::npos) << line;
    EXPECT_LT(ended - cancelled, std::chrono::seconds(1));
    EXPECT_EQ(scene.windows.ReadFile("d:\\work\\big.dat"), old);
    // Nothing staged is left beside it.
    std::set<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(scene.windows.Root() + "/drive_d/work")) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"big.dat", "budget.xls", "drafts", "letter.wri",
                                            "notes.txt", "report.doc"}));
}

} // namespace
