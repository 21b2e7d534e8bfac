// --help, -h, --version and unknown long options, answered before a program starts.
#include "common/information_switches.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Short names keep the expected texts readable; the help text is expected back unchanged, with its
// own line end.
constexpr ProgramInformation kProgram{"prog", "Product", "Usage: prog\n"};

struct InformationCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode; // -1: the program starts
    const char* out;
    const char* errors;
};

class InformationSwitchesTest : public ::testing::TestWithParam<InformationCase> {};

// An empty result is turned into -1, so one number covers both outcomes. Both streams are compared
// whole, so a message sent to the wrong one fails the row.
TEST_P(InformationSwitchesTest, AnswersOrLetsTheProgramStart) {
    const InformationCase& row = GetParam();
    std::ostringstream out, errors;
    const std::optional<int> answered =
        AnswerInformationSwitches(kProgram, row.arguments, out, errors);
    EXPECT_EQ(answered.value_or(-1), row.exitCode);
    EXPECT_EQ(out.str(), row.out);
    EXPECT_EQ(errors.str(), row.errors);
}

// The rows keep only a pointer to these characters, so the string has to outlive them; hence the
// namespace scope.
const std::string kVersion = std::string("prog (Product) ") + std::string(ProductVersion()) + "\n";
constexpr const char* kUnknown = "prog: unknown option '--quiet' (see prog --help)\n";

// An unknown long option wins wherever it stands: "--help", "--quiet" gives 2 and no help text, so
// the answer cannot be printed before all arguments are looked at. Among known ones the first
// wins. A bare "--" and "-Q" are not taken for long options. The row names become test names and
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    Arguments, InformationSwitchesTest,
    ::testing::Values(
        InformationCase{"None", {}, -1, "", ""},
        InformationCase{"OwnSwitchesOnly", {"/Q", "/o", "-Q", "/QUIET"}, -1, "", ""},
        InformationCase{"DoubleDashAlone", {"--"}, -1, "", ""},
        InformationCase{"Help", {"--help"}, 0, "Usage: prog\n", ""},
        InformationCase{"ShortHelp", {"-h"}, 0, "Usage: prog\n", ""},
        InformationCase{"HelpAfterASwitch", {"/A", "--help"}, 0, "Usage: prog\n", ""},
        InformationCase{"Version", {"--version"}, 0, kVersion.c_str(), ""},
        InformationCase{"FirstAskedWins", {"--version", "-h"}, 0, kVersion.c_str(), ""},
        InformationCase{"HelpIsCaseSensitive",
                        {"--HELP"},
                        2,
                        "",
                        "prog: unknown option '--HELP' (see prog --help)\n"},
        InformationCase{"Unknown", {"--quiet"}, 2, "", kUnknown},
        InformationCase{"UnknownBeatsHelp", {"--help", "--quiet"}, 2, "", kUnknown},
        InformationCase{"UnknownAmongSwitches", {"/A", "--quiet", "/O"}, 2, "", kUnknown}),
    [](const ::testing::TestParamInfo<InformationCase>& info) { return info.param.name; });

// The release is written out here on purpose, so a new one needs this line changed too; the rows
// above take it from ProductVersion().
TEST(ProductVersionTest, MatchesTheReleaseInTheProgramsName) {
    EXPECT_EQ(ProductVersion(), "4.2");
}

} // namespace
