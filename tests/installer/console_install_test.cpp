// Setwise in the console, started from the distribution the build made, against directories a
// user meets: a read-only one, a disk too small, paths with a space or of 60 characters, and
// the installer's own folder under another drive's name.
#include "tests/installer/setwise_run.h"
#include "tests/installer/test_mounts.h"
#include "tests/platform/dde/menu_home.h"
#include "tests/support/temp_windows.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Lists the applications menu as GMenu loads it: "menu<TAB>name" ... "end" around each
// submenu, and "item<TAB>name<TAB>program found on PATH<TAB>arguments..." for each entry.
// Run by the system's own Python, where python3-gi lives; exits with 77 when GMenu is not
// installed.
constexpr const char* kListMenu = R"(
import sys
try:
    import gi
    gi.require_version("GMenu", "3.0")
    from gi.repository import GLib, GMenu
except (ImportError, ValueError) as error:
    print(error)
    sys.exit(77)
tree = GMenu.Tree.new("applications.menu", GMenu.TreeFlags.NONE)
tree.load_sync()
def walk(directory):
    it = directory.iter()
    while True:
        kind = it.next()
        if kind == GMenu.TreeItemType.INVALID:
            return
        if kind == GMenu.TreeItemType.DIRECTORY:
            sub = it.get_directory()
            print("menu\t" + sub.get_name())
            walk(sub)
            print("end")
        elif kind == GMenu.TreeItemType.ENTRY:
            info = it.get_entry().get_app_info()
            ok, argv = GLib.shell_parse_argv(info.get_commandline())
            program = GLib.find_program_in_path(argv[0]) or ""
            print("\t".join(["item", info.get_name(), program] + argv[1:]))
walk(tree.get_root_directory())
)";

const std::string kGroup = "Larkfield - DirSynqR v4.2";
// The names are in upper case because they are looked up on the host's file system, where case can
// matter.
const std::vector<std::string> kInstalledNames = {"FILE_ID.DIZ",  "HELPFILE.WRI", "README.TXT",
                                                  "REGISTER.TXT", "VENDINFO.DIZ", "VENDOR.TXT",
                                                  "DIRSYN42.EXE", "DIRSYN42.HLP"};

// Empty fields between separators are kept, but a separator at the end adds none:
// "item<TAB>name<TAB><TAB>file" gives four fields with the third empty, while "item<TAB>name<TAB>"
// gives only two.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Runs setwise from a copy of the built distribution on a temporary drive A:, with C: as an empty
// target. HOME lies below the same temporary root, which keeps the menu files out of the real
// home.
class ConsoleInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are inherited by the programs the tests start. Without DISPLAY and
        // WAYLAND_DISPLAY they have no desktop to open a window on, and the menu prefix makes
        // GMenu read gnome-applications.menu for the name applications.menu.
        setenv("DIRSYNQR_UI", "console", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        setenv("XDG_MENU_PREFIX", "gnome-", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("HOME", (windows_.Root() + "/home").c_str(), 1);
        fs::create_directories(windows_.Root() + "/home");
        dist_ = BuildFolder() / "installer" / "dist";
        ASSERT_TRUE(fs::exists(dist_ / "setwise")) << dist_;
        a_ = windows_.MapDrive('a');
        c_ = windows_.MapDrive('c');
        // dist_ itself stays as the reference that DistributionUntouched compares A: with.
        for (const auto& entry : fs::directory_iterator(dist_)) {
            fs::copy(entry.path(), fs::path(a_) / entry.path().filename());
        }
    }
    void TearDown() override { unsetenv("XDG_MENU_PREFIX"); }

    // Setwise from A:, given Continue, the directory, Continue and then answers.
    Outcome Install(const std::string& directory, const std::string& answers) {
        // Each line of input answers one prompt: a button by its caption, or control 112 by the
        // text it gets. The answers must end with a newline, or the closing Exit would run into
        // the last of them.
        return RunProgram({a_ + "/setwise"}, a_,
                          "Continue\n112=" + directory + "\nContinue\n" + answers + "Exit\n");
    }

    bool MenuFilesWritten() const {
        return fs::exists(home_.Config() + "/menus/applications-merged");
    }

    // The files of the distribution that were expanded into the A: folder itself.
    bool DistributionUntouched() const {
        // Looks for names on A: that the distribution lacks, which is how files expanded there
        // would show. Contents are not compared.
        for (const auto& entry : fs::directory_iterator(a_)) {
            if (!fs::exists(dist_ / entry.path().filename()))
                return false;
        }
        return true;
    }

    // windows_ must stay declared before home_, whose initializer calls windows_.Root(). Members
    // are destroyed in reverse order, so home_ also goes first.
    TempWindows windows_;
    MenuHome home_{windows_.Root()};
    fs::path dist_;
    std::string a_;
    std::string c_;
};

// A refused installation claims nothing and ends with the exit code of a failure.
void ExpectNoSuccessClaimed(const Outcome& outcome) {
    EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
    EXPECT_EQ(outcome.output.find("Have Been Placed"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("--- Create Group?"), std::string::npos) << outcome.output;
    // A copy error would mean that copying had begun, whereas a refusal has to come before it.
    EXPECT_EQ(outcome.output.find("Cannot Copy File"), std::string::npos) << outcome.output;
}

TEST_F(ConsoleInstallTest, ReadOnlyInstallationDirectoryIsRefusedBeforeAnyCopy) {
    windows_.MakeDir("c:\\ROINST");
    // The directory is made before the mount because a bind needs an existing target. If the mount
    // cannot be made, the test is skipped with the reason instead of failing.
    TestMount mount = TestMount::ReadOnlyBind(windows_.Host("c:\\ROINST"));
    if (!mount.Ready()) {
        GTEST_SKIP() << mount.Why();
    }
    Outcome outcome = Install("C:\\ROINST", "OK\n");
    EXPECT_NE(outcome.output.find("--- Read-Only Disk Warning\nThe Path C:\\ROINST Points To A "
                                  "Write-Protected Or Read-Only Disk"),
              std::string::npos)
        << outcome.output;
    ExpectNoSuccessClaimed(outcome);
    EXPECT_TRUE(fs::is_empty(windows_.Host("c:\\ROINST")));
    EXPECT_FALSE(MenuFilesWritten());
}

TEST_F(ConsoleInstallTest, DiskTooSmallForTheExpandedFilesIsRefused) {
    // More than the 200,000 bytes of old, less than the product takes once expanded.
    const long long size = 1 << 20;
    // The disk holds 1,048,576 bytes. As the program alone is larger, the set cannot fit whatever
    // the other files weigh, and a build that shrank below this size stops the test here.
    ASSERT_GT(fs::file_size(BuildFolder() / "shell" / "dirsyn42"),
              static_cast<std::uintmax_t>(size));
    const std::string small = windows_.Root() + "/small";
    TestMount mount = TestMount::Tmpfs(small, size);
    if (!mount.Ready()) {
        GTEST_SKIP() << mount.Why();
    }
    windows_.MapDriveTo('d', small);
    Outcome outcome = Install("D:\\DIRSYNQR", "OK\n");
    EXPECT_NE(outcome.output.find("--- Insufficient Disk Space\nThere Is Not Enough Space On The "
                                  "Disk To Add The Required Files To D:\\DIRSYNQR."),
              std::string::npos)
        << outcome.output;
    ExpectNoSuccessClaimed(outcome);
    // A refusal must not leave part of the files behind either.
    EXPECT_TRUE(fs::is_empty(small));
}

TEST_F(ConsoleInstallTest, InstallersOwnFolderTypedThroughDriveZIsRefused) {
    // Drive Z: stands for the host's root, so a folder /tmp/x/a is typed as Z:\tmp\x\a. It is the
    // folder setwise runs from under another drive letter, so comparing the typed paths as text
    // would miss it.
    std::string typed = "Z:" + a_;
    std::replace(typed.begin(), typed.end(), '/', '\\');
    Outcome outcome = Install(typed, "OK\n");
    EXPECT_NE(outcome.output.find("Setwise Cannot Install To The Same Directory In Which It Is "
                                  "Located"),
              std::string::npos)
        << outcome.output;
    ExpectNoSuccessClaimed(outcome);
    EXPECT_TRUE(DistributionUntouched());
}

// A directory a user may type, and the host folder it becomes (the installer upper-cases it).
struct PlaceCase {
    std::string name;
    std::string typed;
    std::string hostBelowC;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaceCase. Failures then show the row's name instead of its raw bytes.
void PrintTo(const PlaceCase& row, std::ostream* out) {
    *out << row.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class InstalledGroupTable : public ConsoleInstallTest,
                            public ::testing::WithParamInterface<PlaceCase> {};

// Installs with a group, then checks the result in three stages: the files on disk, the desktop
// files through the validator, and the menu as GMenu loads it. A missing tool skips the rest of
// the test, so without the validator the menu is not looked at, but failures recorded before the
// skip still count.
TEST_P(InstalledGroupTable, GroupAndItemsAreValidAndNameExistingFiles) {
    const PlaceCase& row = GetParam();
    Outcome outcome = Install(row.typed, "Yes\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("--- Installing....\nPlease Wait While We Create"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("--- Create Group?"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("Cannot Copy File"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("Could Not"), std::string::npos) << outcome.output;
    const fs::path installed = fs::path(c_) / row.hostBelowC;
    for (const std::string& name : kInstalledNames) {
        EXPECT_TRUE(fs::is_regular_file(installed / name)) << installed / name;
    }

    // What desktop-file-validate says of every file the group wrote.
    std::vector<std::string> validate = {"desktop-file-validate",
                                         home_.Data() + "/desktop-directories/"
                                                        "larkfield-dirsynqr-v4-2.directory"};
    for (const auto& entry : fs::directory_iterator(home_.Data() + "/applications")) {
        validate.push_back(entry.path().string());
    }
    // Six is the validator's own name, the group's .directory file and one desktop file for each
    // of the four entries expected in the menu below.
    ASSERT_EQ(validate.size(), 6u) << outcome.output;
    Outcome validated = RunProgram(validate, c_, "");
    // An exit code of -1 is taken to mean that the tool could not be run, here and for Python
    // below.
    if (validated.exitCode == -1) {
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    }
    EXPECT_EQ(validated.exitCode, 0) << validated.output;
    EXPECT_EQ(validated.output.find("error"), std::string::npos) << validated.output;

    // The applications menu as GNOME's menu library reads it.
    Outcome menu = RunProgram({"/usr/bin/python3", "-c", kListMenu}, c_, "");
    // 77 is the code kListMenu exits with when GMenu cannot be imported.
    if (menu.exitCode == 77 || menu.exitCode == -1) {
        GTEST_SKIP() << "GMenu cannot be loaded from Python (gir1.2-gmenu-3.0, python3-gi): "
                     << menu.output;
    }
    ASSERT_EQ(menu.exitCode, 0) << menu.output;
    std::vector<std::string> names;
    // This is a flag and not a depth: a menu line sets it by name and the next end line clears it,
    // whichever menu that closes. Entries are therefore counted only while the group has no
    // submenu before them.
    bool inGroup = false;
    for (const std::string& line : Split(menu.output, '\n')) {
        std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() == 2 && fields[0] == "menu") {
            inGroup = fields[1] == kGroup;
        } else if (fields.size() == 1 && fields[0] == "end") {
            inGroup = false;
        } else if (inGroup && fields.size() >= 3 && fields[0] == "item") {
            names.push_back(fields[1]);
            EXPECT_FALSE(fields[2].empty()) << "the program of " << line << " is not there";
            // Fields from the fourth on are the entry's arguments, and each must be an existing
            // file. A path with a space that was badly quoted in the desktop file would arrive
            // here in pieces and fail.
            for (std::size_t i = 3; i < fields.size(); ++i) {
                EXPECT_TRUE(fs::is_regular_file(fields[i])) << line;
            }
            if (fields[1] == "DirSynqR v4.2") {
                // equivalent compares the files themselves and not their paths, so a link to the
                // installed program passes too.
                EXPECT_TRUE(fs::equivalent(fields[2], installed / "DIRSYN42.EXE")) << line;
            } else {
                // A document entry is a viewer and exactly one file: item, name, program, path.
                ASSERT_EQ(fields.size(), 4u) << line;
            }
        }
    }
    // Sorting makes the menu's own order irrelevant. Capitals sort before small letters, so the
    // program comes first, and a missing or doubled entry fails the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DirSynqR v4.2", "helpfile.wri", "readme.txt",
                                               "register.txt"}))
        << menu.output;
}

// "C:\" and 57 letters make the 60 characters. The other row has a space, which must survive the
// quoting in the desktop files, and small letters, which must become capitals on the host.
INSTANTIATE_TEST_SUITE_P(
    Directories, InstalledGroupTable,
    ::testing::Values(PlaceCase{"WithASpace", "C:\\My Apps\\DirSynqR", "MY APPS/DIRSYNQR"},
                      PlaceCase{"SixtyCharacters", "C:\\" + std::string(57, 'S'),
                                std::string(57, 'S')}),
    [](const auto& info) { return info.param.name; });

} // namespace
