// BWCC.DLL: loaded from the SYSTEM folder of the Windows directory as start-up loads it, its
// entry points found by name, its look on the dialogs of the styled classes and its message
// box; a broken or missing module leaves the plain look.
#include "platform/bwcc/bwcc.h"
#include "platform/ui/wx/wx_backend.h"
#include "platform/user/dialog.h"
#include "platform/user/library.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "tests/gui/gui_driver.h"
#include "tests/gui/gui_templates.h"
#include "tests/support/temp_windows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/toplevel.h>

using namespace gui_test;

namespace {

// Loads the module through the program's own LoadLibrary and checks what it adds to dialogs and
// message boxes, then does the same with files that cannot be loaded. A test installs the file,
// loads it and only then opens a dialog, because the look depends on the module being loaded at
// that moment. The handle is kept in the fixture, so TearDown frees it even when an assertion ends
// the test early. The derived fixture swaps the real module for a missing or broken one and
// expects plain dialogs that still open.
class BwccTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!StartGuiForTest())
            GTEST_SKIP() << "No display can be opened";
        RegisterEverything(false);
        RegisterEverything(true);
        // Copying or writing the module later does not create missing folders, so SYSTEM has to
        // exist first.
        std::filesystem::create_directories(windows.WindowsDir() + "/SYSTEM");
    }
    void TearDown() override {
        const std::vector<HWND> open = TopLevelWindows();
        for (HWND window : open)
            DestroyWindow(window);
        // Values below HINSTANCE_ERROR are error codes or the initial zero, not handles, and must
        // not be freed.
        if (module >= HINSTANCE_ERROR)
            FreeLibrary(module);
        PumpUntil([] { return false; }, 30);
    }

    void InstallModule() {
        std::filesystem::copy_file(DSQ_BWCC_MODULE, windows.WindowsDir() + "/SYSTEM/BWCC.DLL");
    }
    // The module's path as start-up builds it: the Windows directory's DOS form and SYSTEM.
    std::string ModulePath() const { return "z:" + windows.WindowsDir() + "/SYSTEM/BWCC.DLL"; }

    HWND OpenStyled() {
        HWND dialog = CreateDialog(nullptr, "GUI_EVERYTHING_BWCC", recorder.Proc());
        ShowWindow(dialog, SW_SHOW);
        return dialog;
    }

    TempWindows windows;
    Recorder recorder;
    // Holds whatever LoadLibrary returned, which may be an error code; zero means nothing to free.
    HINSTANCE module = 0;
};

TEST_F(BwccTest, LoadsAndExportsItsEntryPoints) {
    InstallModule();
    module = LoadLibrary(ModulePath());
    ASSERT_GE(module, HINSTANCE_ERROR);
    // The bare file name must find the same handle that the full path gave.
    EXPECT_EQ(GetModuleHandle("BWCC.DLL"), module);
    EXPECT_NE(GetProcAddress(module, "BWCCMESSAGEBOX"), nullptr);
    EXPECT_NE(GetProcAddress(module, "BWCCDEFDLGPROC"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "NOSUCHENTRY"), nullptr);
}

TEST_F(BwccTest, StyledDialogsTakeTheModulesLook) {
    InstallModule();
    module = LoadLibrary(ModulePath());
    ASSERT_GE(module, HINSTANCE_ERROR);
    HWND dialog = OpenStyled();
    // The panel inside the frame carries the colour and font, so it is examined rather than the
    // frame.
    wxWindow* panel = WxWindowOf(dialog)->GetChildren().front();
    EXPECT_EQ(panel->GetBackgroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(panel->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The standard buttons carry their glyphs; the others do not.
    EXPECT_TRUE(static_cast<wxButton*>(Widget(dialog, 1))->GetBitmap().IsOk());
    EXPECT_TRUE(static_cast<wxButton*>(Widget(dialog, kHelp))->GetBitmap().IsOk());

    // The same template without the module is drawn plain.
    FreeLibrary(module);
    // Cleared so that TearDown does not free the same handle a second time.
    module = 0;
    // The first dialog stays open; this is a second one from the same template, created after the
    // module has gone.
    HWND plain = OpenStyled();
    EXPECT_NE(WxWindowOf(plain)->GetChildren().front()->GetBackgroundColour(),
              wxColour(192, 192, 192));
    EXPECT_FALSE(static_cast<wxButton*>(Widget(plain, 1))->GetBitmap().IsOk());
}

TEST_F(BwccTest, ModuleMessageBoxAnswersWithTheButtonsId) {
    InstallModule();
    module = LoadLibrary(ModulePath());
    ASSERT_GE(module, HINSTANCE_ERROR);
    // The cast gives the raw address a signature that the compiler cannot check, so it has to
    // match the exported function.
    auto box = ProcAs<int (*)(HWND, const char*, const char*, UINT)>(
        GetProcAddress(module, "BWCCMESSAGEBOX"));
    // Calling a null pointer would crash the whole run, so a missing entry stops the test here.
    ASSERT_NE(box, nullptr);
    GuiScript script;
    // The module's box blocks like the plain one, so its answer is queued before the call.
    script.When([] { return OpenMessageBox() != nullptr; },
                [] {
                    wxTopLevelWindow* shown = OpenMessageBox();
                    EXPECT_EQ(MessageBoxButtons(shown), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
                    EXPECT_EQ(shown->GetChildren().front()->GetBackgroundColour(),
                              wxColour(192, 192, 192));
                    ClickMessageBox(shown, IDNO);
                },
                "styled message box");
    EXPECT_EQ(box(nullptr, "Replace The File?", "Question", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
}

// A file that LoadLibrary must refuse, with the error code it returns in place of a handle.
struct BadModule {
    const char* name;
    const char* contents; // null: no file at all
    UINT expected;
};

void PrintTo(const BadModule& row, std::ostream* out) {
    *out << row.name;
}

class BadBwccTest : public BwccTest, public ::testing::WithParamInterface<BadModule> {};

TEST_P(BadBwccTest, LeavesThePlainLook) {
    const BadModule& bad = GetParam();
    // A null pointer writes no file, which tells the missing module from one that exists but
    // cannot be loaded.
    if (bad.contents != nullptr)
        windows.WriteFile(windows.WindowsDir() + "/SYSTEM/BWCC.DLL", bad.contents);
    module = LoadLibrary(ModulePath());
    EXPECT_EQ(module, bad.expected);
    EXPECT_EQ(GetProcAddress(module, "BWCCMESSAGEBOX"), nullptr);
    // A failed load must leave no entry under the module's name, or later lookups would take it
    // for loaded.
    EXPECT_EQ(GetModuleHandle("BWCC.DLL"), 0u);
    HWND dialog = OpenStyled();
    // The styled dialog must still be created, with its buttons lacking the glyphs.
    ASSERT_NE(WxWindowOf(dialog), nullptr);
    EXPECT_FALSE(static_cast<wxButton*>(Widget(dialog, 1))->GetBitmap().IsOk());
}

// A missing file and an unreadable one give different codes, so a caller can tell them apart.
INSTANTIATE_TEST_SUITE_P(Modules, BadBwccTest,
                         ::testing::Values(BadModule{"Missing", nullptr, LOAD_FILE_NOT_FOUND},
                                           BadModule{"NotAModule", "MZ this is no shared library",
                                                     LOAD_INVALID_FORMAT},
                                           BadModule{"Empty", "", LOAD_INVALID_FORMAT}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
