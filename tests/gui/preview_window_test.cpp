// The preview's window in real windows, in both looks: the plan line by line in a list that
// scrolls, one OK button, and the files as they were.
#include "shell/program.h"
#include "shell/startup.h"
#include "tests/gui/gui_driver.h"
#include "tests/gui/gui_scene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/listbox.h>

namespace {

// Runs the program with /L in each look and checks that the plan is shown but not carried out. The
// script's handler is registered first and runs while RunDirSynqR has the dialog open; it copies
// the list into items, and the test body judges that copy afterwards. If no display opens, SetUp
// skips the body.
class PreviewWindowTest : public ::testing::TestWithParam<SceneLook> {
protected:
    void SetUp() override {
        if (!StartGuiForTest())
            GTEST_SKIP() << "No display can be opened";
        RegisterProgramTemplates();
    }
    Program program;
};

TEST_P(PreviewWindowTest, ListsThePlanAndChangesNothing) {
    const bool styled = GetParam() == SceneLook::Styled;
    Scene scene(GetParam(), SceneLayout::Separate, 0);
    GuiScript script;
    std::vector<std::string> items;
    script.OnDialog(styled ? "DIALOG_PLAN_BWCC" : "DIALOG_PLAN", [&](HWND plan) {
        auto* list = dynamic_cast<wxListBox*>(Widget(plan, 171));
        // A failed ASSERT leaves only this handler, so the body checks items again before it calls
        // front().
        ASSERT_NE(list, nullptr);
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(list->GetString(i).utf8_string());
        EXPECT_NE(dynamic_cast<wxButton*>(Widget(plan, 1)), nullptr);
        Click(plan, 1);
    });
    RunDirSynqR(program, {"/L"});
    EXPECT_TRUE(script.Done());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "Synq Preview");
    EXPECT_NE(std::find(items.begin(), items.end(),
                        "  Copy c:\\work\\budget.xls -> d:\\work\\budget.xls (Newer)"),
              items.end());
    // Still the 1000 old bytes, although the plan names this file for copying.
    EXPECT_EQ(scene.windows.ReadFile("d:\\work\\budget.xls"), std::string(1000, 'y'));
}

INSTANTIATE_TEST_SUITE_P(Looks, PreviewWindowTest,
                         ::testing::Values(SceneLook::Plain, SceneLook::Styled),
                         [](const auto& info) {
                             // The names become the last part of the test's name, where GoogleTest
                             // takes only letters, digits and underscores.
                             return std::string(info.param == SceneLook::Plain ? "Plain"
                                                                               : "Styled");
                         });

} // namespace
