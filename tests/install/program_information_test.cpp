// The real programs answer --help, -h, --version and unknown options on their own streams,
// without opening a window or making the Windows directory.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One command line and what it must answer. The arguments go into a shell command unquoted, so "/A
// -h" reaches the program as two arguments.
struct ProgramCase {
    const char* name;
    const char* program;
    const char* arguments;
    int exitCode;
    const char* outStart; // the standard output begins with this
    const char* errors;   // the whole standard error
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an empty folder. The process id in its name keeps test processes running side by
// side apart, and the removal before creation clears what an earlier process with the same id
// left.
class ProgramInformationTest : public ::testing::TestWithParam<ProgramCase> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("dsq_info_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_P(ProgramInformationTest, AnswersWithoutStarting) {
    const ProgramCase& row = GetParam();
    const fs::path home = root_ / "home";
    // A program that started anyway would make its Windows directory below this home and,
    // in the console with no input, show its first window on the standard output.
    const std::string command = "cd " + root_.string() + " && env -u DIRSYNQR_WINDIR " +
                                "-u XDG_CONFIG_HOME HOME=" + home.string() +
                                " DIRSYNQR_UI=console " + row.program + " " + row.arguments +
                                " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS means something only after a normal exit,
    // so a program killed by a signal stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), row.exitCode);
    const std::string out = ReadText(root_ / "out.txt");
    // Only the beginning is compared. Output shorter than outStart is compared whole and fails,
    // and an empty outStart matches whatever was printed.
    EXPECT_EQ(out.substr(0, std::string(row.outStart).size()), row.outStart) << out;
    EXPECT_EQ(ReadText(root_ / "err.txt"), row.errors);
    EXPECT_FALSE(fs::exists(home)) << "the program made its Windows directory";
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramInformationTest,
    ::testing::Values(
        ProgramCase{"DirSynqRHelp", DSQ_DIRSYN42, "--help", 0, "Usage: dirsyn42 [/D]", ""},
        ProgramCase{"DirSynqRShortHelp", DSQ_DIRSYN42, "/A -h", 0, "Usage: dirsyn42 [/D]", ""},
        ProgramCase{"DirSynqRVersion", DSQ_DIRSYN42, "--version", 0, "dirsyn42 (DirSynqR) 4.2\n",
                    ""},
        ProgramCase{"DirSynqRUnknown", DSQ_DIRSYN42, "/Q --quiet", 2, "",
                    "dirsyn42: unknown option '--quiet' (see dirsyn42 --help)\n"},
        ProgramCase{"SetwiseHelp", DSQ_SETWISE, "-h", 0, "Usage: setwise [/D]", ""},
        ProgramCase{"SetwiseVersion", DSQ_SETWISE, "--version", 0,
                    "setwise (DirSynqR installer) 4.2\n", ""},
        ProgramCase{"SetwiseUnknown", DSQ_SETWISE, "--debug", 2, "",
                    "setwise: unknown option '--debug' (see setwise --help)\n"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// The help text goes through a temporary file, removed before the words are checked so that a
// missing word leaves nothing behind. A new switch or variable is checked only once it is added to
// this list.
TEST(ProgramInformationHelpTest, NamesEverySwitchAndVariable) {
    const fs::path out = fs::temp_directory_path() / ("dsq_help_" + std::to_string(getpid()));
    ASSERT_EQ(std::system((std::string(DSQ_DIRSYN42) + " --help >" + out.string()).c_str()), 0);
    const std::string help = ReadText(out);
    fs::remove(out);
    for (const char* word :
         {"/D", "/Q", "/A", "/O", "/L", "DIRSYNQR_WINDIR", "DIRSYNQR_UI", "DIRSYNQR.INI", "WIN.INI",
          "dirsynqr/synq.log", "Exit status", "  3  the run was cancelled"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

} // namespace
