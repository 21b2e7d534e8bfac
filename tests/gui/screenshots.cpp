// Screenshots of the program's windows in both looks, taken from the running program under
// a virtual X server with a window manager: `ninja screenshots` writes them to
// <build>/screenshots, each window with the frame the manager drew around it.
#include "engine/describe_file.h"
#include "platform/ui/wx/wx_backend.h"
#include "platform/ui/wx/wx_message_box.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"
#include "shell/run_dialogs.h"
#include "shell/startup.h"
#include "tests/gui/gui_driver.h"
#include "tests/gui/gui_scene.h"
#include "tests/gui/screen_grab.h"
#include "tests/support/temp_windows.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/html/helpfrm.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

std::string outputFolder;

// The window as the user sees it: its frame, drawn by the window manager, and its contents.
void Shoot(wxTopLevelWindow* window, const std::string& name) {
    if (window == nullptr) {
        std::fprintf(stderr, "screenshots: no window for %s\n", name.c_str());
        return;
    }
    // The toolkit's own screen reading would stop it painting later windows.
    const wxImage shot = GrabFrame(XWindowOf(window));
    if (!shot.IsOk()) {
        std::fprintf(stderr, "screenshots: %s could not be read from the screen\n", name.c_str());
        return;
    }
    const std::string path = outputFolder + "/" + name + ".png";
    shot.SaveFile(path, wxBITMAP_TYPE_PNG);
    std::printf("%s\n", path.c_str());
}

wxTopLevelWindow* Frame(HWND window) {
    return static_cast<wxTopLevelWindow*>(WxWindowOf(window));
}

// Waits for the window of that template, lets it paint, photographs it and acts on it.
void ShotOf(GuiScript& script, const std::string& templateName, const std::string& name,
            std::function<void(HWND)> then) {
    script.OnDialog(templateName, [](HWND) {});
    script.Pause(400);
    script.OnDialog(templateName, [name, then](HWND window) {
        Shoot(Frame(window), name);
        then(window);
    });
}

// The same for the message box on screen, answered with answer once photographed.
void ShotOfMessageBox(GuiScript& script, const std::string& name, int answer) {
    auto seen = std::make_shared<wxLongLong>(0);
    script.When(
        [seen] {
            // The box has had its time to paint.
            if (OpenMessageBox() == nullptr)
                return false;
            if (*seen == 0)
                *seen = wxGetLocalTimeMillis();
            return wxGetLocalTimeMillis() - *seen > 400;
        },
        [name, answer] {
            Shoot(OpenMessageBox(), name);
            ClickMessageBox(OpenMessageBox(), answer);
        },
        "a message box that paints");
}

void Separate(const std::string& look) {
    const bool styled = look == "styled";
    Scene scene(styled ? SceneLook::Styled : SceneLook::Plain, SceneLayout::Separate, 1,
                "*.doc *.xls *.txt");
    Program program;
    GuiScript script;
    script.AnswerStrayMessageBoxes();
    const std::string suffix = styled ? "_BWCC" : "";
    ShotOf(script, "DIALOG_DIRSYNQSEP" + suffix, "main_separate_" + look,
           [](HWND main) { Click(main, 110); });
    ShotOf(script, "DIALOG_OPTIONS" + suffix, "options_" + look,
           [](HWND options) { Click(options, 144); });
    ShotOf(script, "DIALOG_INCLUDE" + suffix, "include_" + look,
           [](HWND include) { Click(include, 2); });
    script.OnDialog("DIALOG_OPTIONS" + suffix, [](HWND options) { Click(options, 2); });
    script.OnDialog("DIALOG_DIRSYNQSEP" + suffix, [&](HWND) {
        // A status dialog as the engine opens it, with the texts it gives it.
        // The descriptions are the ones the run makes of the scene's files.
        OpenTransferStatus(program);
        DescribeFile(program.pair, program.intl, "c:\\work\\report.doc", InfoSlot::A);
        DescribeFile(program.pair, program.intl, "d:\\work\\report.doc", InfoSlot::B);
        SetStatusText(program, StatusSource, "c:\\work\\report.doc");
        SetStatusText(program, StatusSourceInfo, program.pair.InfoA);
        SetStatusText(program, StatusTarget, "d:\\work\\report.doc");
        SetStatusText(program, StatusTargetInfo, program.pair.InfoB);
    });
    ShotOf(script, "DIALOG_TRANSFERSTATUS" + suffix, "status_" + look, [&](HWND) {
        CloseStatus(program);
        OpenBackupStatus(program);
    });
    ShotOf(script, "DIALOG_BACKUPSTATUS" + suffix, "backup_status_" + look,
           [&](HWND) { CloseStatus(program); });
    // A message box of the look (the module's own in the styled one), as the run asks.
    script.When([] { return true; },
                [&] {
                    LookMessage(program, program.mainWindow,
                                "The File d:\\work\\report.doc Is Read-Only - Overwrite It?",
                                "Caution!", MB_YESNO | MB_ICONQUESTION);
                },
                "a look message");
    ShotOfMessageBox(script, "look_message_" + look, IDNO);
    script.OnDialog("DIALOG_DIRSYNQSEP" + suffix, [](HWND main) { Click(main, 111); });
    ShotOf(script, "DIALOG_TRANSFERCONF" + suffix, "confirm_" + look,
           [](HWND confirm) { Click(confirm, 151); });
    ShotOf(script, "DIALOG_DONE" + suffix, "done_" + look, [](HWND done) { Click(done, 1); });
    script.OnDialog("DIALOG_DIRSYNQSEP" + suffix, [](HWND main) {
        // Done with an empty Dir 2 field gives the close sequence's message.
        Type(main, 109, "");
        Click(main, 1);
    });
    ShotOfMessageBox(script, "message_box_" + look, IDOK);
    RunDirSynqR(program, {});
}

void Batch(const std::string& look) {
    const bool styled = look == "styled";
    Scene scene(styled ? SceneLook::Styled : SceneLook::Plain, SceneLayout::Batch);
    Program program;
    GuiScript script;
    script.AnswerStrayMessageBoxes();
    const std::string mainTemplate = styled ? "DIALOG_DIRSYNQBAT_BWCC" : "DIALOG_DIRSYNQBAT";
    // The list of batches dropped down from the keyboard, with the window below it.
    ShotOf(script, mainTemplate, "main_batch_" + look, [](HWND main) {
        Widget(main, kBatchCombo)->SetFocus();
        TypeKeys("alt+Down");
    });
    script.Pause(400);
    script.OnDialog(mainTemplate, [look](HWND main) {
        const wxRect frame = Frame(main)->GetScreenRect();
        const wxImage shot = GrabScreen(frame.x, frame.y, frame.width, frame.height);
        if (shot.IsOk()) {
            const std::string path = outputFolder + "/batch_list_" + look + ".png";
            shot.SaveFile(path, wxBITMAP_TYPE_PNG);
            std::printf("%s\n", path.c_str());
        }
        TypeKeys("Escape");
    });
    script.OnDialog(mainTemplate, [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
}

// The help viewer on the book's contents, asked for with F1 in the main window.
void Help() {
    Scene scene(SceneLook::Plain, SceneLayout::Separate);
    std::filesystem::copy_file(DSQ_HELP_BOOK, scene.windows.WindowsDir() + "/DIRSYN42.HLP");
    Program program;
    GuiScript script;
    script.AnswerStrayMessageBoxes();
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND) { TypeKeys("F1"); });
    auto viewer = [] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (dynamic_cast<wxHtmlHelpFrame*>(window) != nullptr && window->IsShown())
                return static_cast<wxTopLevelWindow*>(window);
        }
        return static_cast<wxTopLevelWindow*>(nullptr);
    };
    script.When([viewer] { return viewer() != nullptr; }, [] {}, "the help viewer");
    script.Pause(600);
    script.When([viewer] { return viewer() != nullptr; },
                [viewer] {
                    Shoot(viewer(), "help");
                    viewer()->Close(true);
                },
                "the help viewer painted");
    script.OnDialog("DIALOG_DIRSYNQSEP", [](HWND main) { Click(main, 1); });
    RunDirSynqR(program, {});
}

// The preview's window (/L) over the same pair.
void Preview(const std::string& look) {
    const bool styled = look == "styled";
    Scene scene(styled ? SceneLook::Styled : SceneLook::Plain, SceneLayout::Separate, 0);
    Program program;
    GuiScript script;
    script.AnswerStrayMessageBoxes();
    ShotOf(script, styled ? "DIALOG_PLAN_BWCC" : "DIALOG_PLAN", "preview_" + look,
           [](HWND plan) { Click(plan, 1); });
    RunDirSynqR(program, {"/L"});
}

} // namespace

int main(int argc, char** argv) {
    outputFolder = argc > 1 ? argv[1] : "screenshots";
    std::filesystem::create_directories(outputFolder);
    if (!StartGuiForTest())
        return 1;
    if (!WindowManagerRuns())
        std::fprintf(stderr, "screenshots: no window manager, so the pictures have no frames\n");
    RegisterProgramTemplates();
    for (const char* look : {"plain", "styled"}) {
        Separate(look);
        Batch(look);
        Preview(look);
    }
    Help();
    StopWxBackend();
    return 0;
}
