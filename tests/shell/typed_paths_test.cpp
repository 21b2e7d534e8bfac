// Paths typed into the Dir fields in any case, with a trailing backslash or as host paths
// reach their directory; a missing one is offered for creation.
#include "platform/user/message_box.h"
#include "tests/shell/shell_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Copied expects "new" in the target at the end, Missing expects the "old" text to be still there.
enum class Outcome { Copied, Missing };

struct TypedCase {
    const char* name;
    std::string dir1; // "@" stands for the host path of c:\src
    Outcome outcome;
};

// The parameter comes from WithParamInterface rather than TestWithParam, since ShellTest already
// brings the gtest base class and a second one would make it ambiguous.
class TypedPathTest : public ShellTest, public ::testing::WithParamInterface<TypedCase> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        windows.WriteFile("c:\\src\\a.txt", "new");
        // The old stamp, the start of 2020, makes the target the older file, so a pair whose path
        // is found has something to copy.
        windows.WriteFile("d:\\dst\\a.txt", "old", 1577836800);
        // With confirmation and backups off, the script needs no answers for them.
        WriteSettings({{"ConfirmEveryFile", "0"}, {"CreateBackup", "0"}});
    }
};

TEST_P(TypedPathTest, SynqsOrReportsTheInvalidPath) {
    const TypedCase& row = GetParam();
    // The host path depends on the fixture's folder, so "@" can be replaced only here and not in
    // the table of cases.
    const std::string dir1 = row.dir1 == "@" ? windows.Host("c:\\src") : row.dir1;
    ui.ExpectModeless("DIALOG_DIRSYNQSEP");
    ui.AllowModeless("DIALOG_TRANSFERSTATUS");
    // The idle steps act during Run, in two stages: the first fills both fields and presses 111,
    // the second presses 1. They capture by reference, so dir1 has to live until Run returns.
    ui.WhenIdle([&] {
        Main().SetText(108, dir1);
        Main().SetText(109, "d:\\dst");
        Main().Press(111);
    });
    // The question quotes the path as typed. Answering No leaves the directory missing, which
    // leads to the second message; DIALOG_DONE is expected in both outcomes.
    if (row.outcome == Outcome::Missing) {
        ui.ExpectMessage("Directory Path Invalid",
                         "The Directory Path " + dir1 +
                             " Does Not Exist.  Do You Wish To Create This Directory?",
                         MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
        ui.ExpectMessage(
            "Directory Path Invalid",
            "Cannot Synq This Directory Pair Since One of The Directories Does Not Exist",
            MB_OK | MB_ICONINFORMATION, IDOK);
    }
    ui.ExpectDialog("DIALOG_DONE", [](DialogDriver& d) { d.Press(1); });
    ui.WhenIdle([&] { Main().Press(1); });
    Run();
    EXPECT_EQ(windows.ReadFile("d:\\dst\\a.txt"), row.outcome == Outcome::Copied ? "new" : "old");
}

INSTANTIATE_TEST_SUITE_P(Dir1, TypedPathTest,
                         ::testing::Values(TypedCase{"LowerCase", "c:\\src", Outcome::Copied},
                                           TypedCase{"UpperCase", "C:\\SRC", Outcome::Copied},
                                           TypedCase{"TrailingBackslash", "c:\\src\\",
                                                     Outcome::Copied},
                                           TypedCase{"HostPath", "@", Outcome::Copied},
                                           TypedCase{"Missing", "c:\\nowhere", Outcome::Missing}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
