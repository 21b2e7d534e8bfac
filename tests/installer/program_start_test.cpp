// Program start: the debug switch, and Exit in the welcome window ending the installer.
#include "tests/installer/installer_fixture.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
    std::string name;
    std::vector<std::string> arguments;
    bool debug;
};

void PrintTo(const SwitchCase& row, std::ostream* out) {
    *out << row.name;
}

class DebugSwitchTable : public InstallerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DebugSwitchTable, OnlyAnUpperCaseSlashDTurnsDebugModeOn) {
    if (GetParam().debug) {
        ui_.ExpectMessage("Debug", "Debug Mode Is ON", MB_ICONINFORMATION, IDOK);
    }
    ui_.ExpectModeless("DIALOG_WELCOME", [](DialogDriver& welcome) {
        EXPECT_EQ(welcome.Caption(), WelcomeTitle);
        welcome.Press(IDCANCEL);
    });
    Installer installer;
    EXPECT_EQ(RunSetwise(installer, GetParam().arguments), 0);
    EXPECT_EQ(installer.DebugMode, GetParam().debug);
    EXPECT_EQ(ui_.Remaining(), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, DebugSwitchTable,
                         ::testing::Values(SwitchCase{"None", {}, false},
                                           SwitchCase{"UpperD", {"/D"}, true},
                                           SwitchCase{"LowerD", {"/d"}, false},
                                           SwitchCase{"Debug", {"/DEBUG"}, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
