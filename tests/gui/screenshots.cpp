// Screenshots of the program's windows in both looks, taken from the running program under
// a virtual X server: `ninja screenshots` writes them to <build>/screenshots. The X server
// there has no window manager, so the title bar above each picture is drawn here, from the
// window's caption; everything below it is the window as the server shows it.
#include "platform/ui/wx/wx_backend.h"
#include "platform/ui/wx/wx_message_box.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "shell/messages.h"
#include "shell/program.h"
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
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

std::string outputFolder;

// The window as the X server shows it, under a title bar with its caption.
void Shoot(wxTopLevelWindow* window, const std::string& name) {
    if (window == nullptr) {
        std::fprintf(stderr, "screenshots: no window for %s\n", name.c_str());
        return;
    }
    const wxRect area = window->GetScreenRect();
    const int bar = window->GetCharHeight() * 2;
    wxBitmap picture(area.width + 2, area.height + bar + 1);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(wxColour(60, 60, 60)));
        dc.Clear();
        dc.SetBrush(wxBrush(wxColour(48, 62, 96)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, area.width + 2, bar);
        dc.SetFont(window->GetFont().Bold());
        dc.SetTextForeground(*wxWHITE);
        const wxString caption = window->GetTitle();
        const wxSize extent = dc.GetTextExtent(caption);
        dc.DrawText(caption, (area.width - extent.x) / 2, (bar - extent.y) / 2);
        // The toolkit's own screen reading would stop it painting later windows.
        const wxImage shot = GrabScreen(area.x, area.y, area.width, area.height);
        if (shot.IsOk())
            dc.DrawBitmap(wxBitmap(shot), 1, bar);
    }
    const std::string path = outputFolder + "/" + name + ".png";
    picture.SaveFile(path, wxBITMAP_TYPE_PNG);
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
        OpenTransferStatus(program);
        SetStatusText(program, StatusSource, "c:\\work\\report.doc");
        SetStatusText(program, StatusSourceInfo, "2,000 Bytes  11-14-23  10:13p");
        SetStatusText(program, StatusTarget, "d:\\work\\report.doc");
        SetStatusText(program, StatusTargetInfo, "1,000 Bytes  07-21-23   5:26p");
    });
    ShotOf(script, "DIALOG_TRANSFERSTATUS" + suffix, "status_" + look,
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
    ShotOf(script, styled ? "DIALOG_DIRSYNQBAT_BWCC" : "DIALOG_DIRSYNQBAT", "main_batch_" + look,
           [](HWND main) { Click(main, 1); });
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
    RegisterProgramTemplates();
    for (const char* look : {"plain", "styled"}) {
        Separate(look);
        Batch(look);
        Preview(look);
    }
    StopWxBackend();
    return 0;
}
