// The graphical backend: the toolkit's start, the event pumping behind PeekMessage and
// GetMessage, modal loops, the pointer, and the windows of the model mirrored as frames.
#include "platform/ui/wx/wx_backend.h"

#include "platform/bwcc/bwcc.h"
#include "platform/ui/wx/wx_dialog.h"
#include "platform/ui/wx/wx_help.h"
#include "platform/ui/wx/wx_message_box.h"
#include "platform/user/instance.h"
#include "platform/user/library.h"
#include "platform/user/window_internal.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sysopt.h>
#include <wx/utils.h>

namespace {

// A toolkit assertion is a line on standard error, never a window that stops the program.
void AssertToStderr(const wxString& file, int line, const wxString& function,
                    const wxString& condition, const wxString& message) {
    std::fprintf(stderr, "wx assertion %s failed in %s (%s:%d): %s\n",
                 condition.utf8_string().c_str(), function.utf8_string().c_str(),
                 file.utf8_string().c_str(), line, message.utf8_string().c_str());
}

class WxApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

WxDialog* FrameOf(HWND window) {
    if (window == nullptr)
        return nullptr;
    WindowObject* dialog = user_detail::DialogOf(window);
    return dialog != nullptr ? static_cast<WxDialog*>(dialog->native) : nullptr;
}

// The styled look of the loaded module, for dialogs of its classes.
const BwccLook* StyledLook(const WindowObject& dialog) {
    if (dialog.className.size() < 3 || !EqualsIgnoringCase(dialog.className.substr(0, 3), "bor")) {
        return nullptr;
    }
    const HINSTANCE module = GetModuleHandle("BWCC.DLL");
    if (module < HINSTANCE_ERROR)
        return nullptr;
    auto getLook = ProcAs<BwccGetLookProc>(GetProcAddress(module, "BWCCGETLOOK"));
    const BwccLook* look = getLook != nullptr ? getLook() : nullptr;
    return look != nullptr && look->version == kBwccLookVersion ? look : nullptr;
}

// The program's main window: the oldest live window with a system menu and no owner.
wxWindow* MainFrame(const WindowObject* besides) {
    for (HWND window : TopLevelWindows()) {
        if (window == besides || window->parent != nullptr || window->native == nullptr)
            continue;
        if ((window->style & WS_SYSMENU) != 0)
            return static_cast<WxDialog*>(window->native);
    }
    return nullptr;
}

class WxBackend final : public UiBackend {
public:
    bool Start() {
        static int argc = 1;
        static char name[] = "dirsyn42";
        static char* argv[] = {name, nullptr};
        wxSetAssertHandler(AssertToStderr);
        wxApp::SetInstance(new WxApp);
        bool started = false;
        {
            // The toolkit's own complaint about the display would be a second line.
            wxLogNull quiet;
            started = wxEntryStart(argc, argv);
        }
        if (!started) {
            wxEntryCleanup();
            return false;
        }
        wxTheApp->CallOnInit();
        wxTheApp->SetExitOnFrameDelete(false);
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        wxInitAllImageHandlers();
        loop_ = std::make_unique<wxGUIEventLoop>();
        wxEventLoopBase::SetActive(loop_.get());
        return true;
    }

    void Stop() {
        WxHelpShutdown();
        if (busy_)
            wxEndBusyCursor();
        busy_ = false;
        wxTheApp->ProcessIdle();
        wxEventLoopBase::SetActive(nullptr);
        loop_.reset();
        wxEntryCleanup();
    }

    int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                       UINT style) override {
        wxWindow* parent = FrameOf(owner);
        if (parent == nullptr)
            parent = wxGetActiveWindow();
        // The box answers while the pointer would otherwise say the program is busy.
        const bool wasBusy = busy_;
        if (wasBusy)
            SetCursor(CursorShape::Arrow);
        const int answer = ShowWxMessageBox(parent, text, caption, style, nullptr);
        if (wasBusy)
            SetCursor(CursorShape::Wait);
        return answer;
    }

    void WindowCreated(HWND dialog) override {
        wxWindow* parent = FrameOf(dialog->parent);
        // A window without owner or system menu (a status dialog) floats above the main
        // window rather than disappearing behind it, as its dialog.
        if (parent == nullptr && (dialog->style & WS_SYSMENU) == 0) {
            parent = MainFrame(dialog);
        }
        auto* frame = new WxDialog(dialog, parent, StyledLook(*dialog));
        dialog->native = frame;
        if (dialog->visible && !dialog->modal)
            frame->ShowAsModel();
    }

    void WindowChanged(HWND window, WindowChange change) override {
        if (WxDialog* frame = FrameOf(window))
            frame->Sync(window, change);
    }

    void WindowDestroyed(HWND dialog) override {
        WxDialog* frame = FrameOf(dialog);
        if (frame == nullptr)
            return;
        // A window that goes while it has the keyboard hands it to its owner.
        const bool hadKeyboard = frame->IsActive();
        frame->Detach();
        frame->Hide();
        if (hadKeyboard)
            frame->FocusOwner();
        // Deferred: the window may be inside one of its own event handlers right now.
        frame->Destroy();
    }

    void RunModal(HWND dialog) override {
        if (WxDialog* frame = FrameOf(dialog))
            frame->RunModalLoop();
    }

    void PollInput() override {
        ServeOtherCopies();
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop == nullptr)
            return;
        if (!loop->IsYielding()) {
            wxTheApp->Yield(true);
            return;
        }
        // Already inside a yield (a dialog opened from pumped input): take events directly.
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
    }

    void WaitInput() override {
        ServeOtherCopies();
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop == nullptr)
            return;
        if (!loop->Pending())
            loop->ProcessIdle();
        // A bounded wait, so that a second copy knocking on the socket is heard.
        if (!loop->Pending())
            loop->DispatchTimeout(200);
        while (loop->Pending())
            loop->Dispatch();
        // Work the toolkit queued for later (CallAfter) runs here, as its own loop would.
        wxTheApp->ProcessPendingEvents();
    }

    void SetCursor(CursorShape shape) override {
        if (shape == CursorShape::Wait && !busy_) {
            wxBeginBusyCursor();
            busy_ = true;
        } else if (shape == CursorShape::Arrow && busy_) {
            wxEndBusyCursor();
            busy_ = false;
        }
    }

    BOOL WinHelp(HWND window, std::string_view helpFile, UINT command, DWORD data) override {
        return WxWinHelp(FrameOf(window), helpFile, command, data);
    }

private:
    std::unique_ptr<wxGUIEventLoop> loop_;
    bool busy_ = false;
};

std::unique_ptr<WxBackend>& Backend() {
    static std::unique_ptr<WxBackend> backend;
    return backend;
}

} // namespace

UiBackend* MakeWxBackend() {
    auto& backend = Backend();
    if (backend)
        return backend.get();
    auto made = std::make_unique<WxBackend>();
    if (!made->Start()) {
        std::fputs("The display cannot be opened; the windows are shown on the console.\n", stderr);
        return nullptr;
    }
    backend = std::move(made);
    return backend.get();
}

void StopWxBackend() {
    auto& backend = Backend();
    if (!backend)
        return;
    if (ActiveUiBackend() == backend.get())
        SetUiBackend(nullptr);
    backend->Stop();
    backend.reset();
}

wxWindow* WxWindowOf(HWND window) {
    if (user_detail::Live(window) == nullptr)
        return nullptr;
    return static_cast<wxWindow*>(window->native);
}
