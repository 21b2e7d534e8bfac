// OPTIONS.SYQ and DIRSYNQR.INI holding binary garbage and very long lines: the loaders read
// what can be read, report what is missing with their messages, cut texts to their limits,
// and never lose a line of the file that they did not mean to replace.
#include "platform/user/message_box.h"
#include "settings/option_files.h"
#include "settings/settings_file.h"
#include "tests/faults/fault_fixture.h"
#include "tests/support/scripted_ui.h"

#include <random>
#include <string>

namespace faults {
namespace {

constexpr UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kInformation = MB_OK | MB_ICONINFORMATION;
constexpr std::size_t kLongLine = 1 << 20;
// An option file larger than 64 KiB is refused whole, so its long lines are shorter, still
// far past every buffer.
constexpr std::size_t kLongOptionLine = 12 * 1024;

// Bytes of every value, NUL and line breaks included; the same for every run.
std::string BinaryGarbage(std::size_t size) {
    std::mt19937 random(20261224);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    bytes[0] = '\0'; // never by chance a header or a key line
    return bytes;
}

// A whole, valid file with garbage between its lines: a binary line, a line far longer than
// any buffer, and a key of that length that nothing asks for.
std::string WithGarbageLines(const std::string& valid, std::size_t longLine = kLongLine) {
    std::string text;
    std::size_t pos = 0;
    bool first = true;
    while (pos < valid.size()) {
        auto end = valid.find('\n', pos);
        end = end == std::string::npos ? valid.size() : end + 1;
        text += valid.substr(pos, end - pos);
        if (first) {
            text += std::string("\x01\x02\0\xff\xfe", 5) + "\r\n";
            text += std::string(longLine, 'g') + "\r\n";
            text += "Unasked=" + std::string(longLine, 'v') + "\r\n";
            first = false;
        }
        pos = end;
    }
    return text;
}

// The valid file with its four texts replaced by ones far past their limits.
std::string WithLongTexts(const std::string& valid, std::size_t longLine = kLongLine) {
    std::string text;
    std::size_t pos = 0;
    while (pos < valid.size()) {
        auto end = valid.find('\n', pos);
        end = end == std::string::npos ? valid.size() : end + 1;
        std::string line = valid.substr(pos, end - pos);
        for (const char* key :
             {"ExclDaysString=", "ExclDaysDriveString=", "ExtString=", "FileString="}) {
            if (line.rfind(key, 0) == 0)
                line = key + std::string(longLine, 'x') + "\r\n";
        }
        text += line;
        pos = end;
    }
    return text;
}

void ExpectTextsCut(const OptionSet& options) {
    EXPECT_EQ(options.ExclDaysString, std::string(4, 'x'));
    EXPECT_EQ(options.ExclDaysDriveString, std::string(6, 'x'));
    EXPECT_EQ(options.ExtString, std::string(kExtStringMax, 'x'));
    EXPECT_EQ(options.FileString, std::string(kFileStringMax, 'x'));
}

// The option file: one message for each key whose loss the loader reports, in table order.
constexpr int kReportedOptionKeys = 13;
const std::string kOptionPath = "d:\\work\\OPTIONS.SYQ";
const std::string kOptionError = "There Is An Error In File d:\\work\\OPTIONS.SYQ - Please "
                                 "Reselect And Resave The Options For This File.";

class GarbageOptionFileTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        windows.MakeDir("d:\\work");
        program.pair.Dir1Path = "d:\\work";
        program.options.CleanUp = 1;
        program.options.ExtString = "doc,txt";
        {
            ScriptedUi ui;
            ui.ExpectMessage("Creating/Updating OPTIONS.SYQ",
                             "Current Options Have Been Set In File OPTIONS.SYQ In Directory "
                             "d:\\work.    SynqR Will Now Use These Settings Whenever This "
                             "Disk's Dir1 Is d:\\work.",
                             kInformation, IDOK);
            WriteOptionFile(program, program.pair.Dir1Path);
        }
        valid = windows.ReadFile(kOptionPath);
        program.options = OptionSet{};
    }

    std::string valid;
};

TEST_F(GarbageOptionFileTest, BinaryFileIsReportedRepairedAndKept) {
    const std::string garbage = BinaryGarbage(64 * 1024);
    windows.WriteFile(kOptionPath, garbage);
    ScriptedUi ui;
    for (int i = 0; i < kReportedOptionKeys; ++i) {
        ui.ExpectMessage("Error", kOptionError, kExclamation, IDOK);
    }
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_EQ(ui.Remaining(), 0);
    EXPECT_EQ(program.options.SynqOnly, 2);
    EXPECT_EQ(program.options.ArchiveFilter, 2);
    EXPECT_EQ(program.options.ExtString, "*");
    // The repairs are added; not a byte of what the file held is lost.
    std::string after = windows.ReadFile(kOptionPath);
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_NE(after.find("ArchiveFilter=2\r\n", garbage.size()), std::string::npos);
}

TEST_F(GarbageOptionFileTest, GarbageLinesBetweenTheKeysAreIgnoredAndKept) {
    const std::string text = WithGarbageLines(valid, kLongOptionLine);
    windows.WriteFile(kOptionPath, text);
    ScriptedUi ui;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(program.options.CleanUp, 1);
    EXPECT_EQ(program.options.ExtString, "doc,txt");
    EXPECT_EQ(windows.ReadFile(kOptionPath), text);
}

TEST_F(GarbageOptionFileTest, VeryLongTextsAreCutToTheirLimits) {
    windows.WriteFile(kOptionPath, WithLongTexts(valid, kLongOptionLine));
    ScriptedUi ui;
    LoadDirectoryOptions(program, program.pair.Dir1Path);
    EXPECT_TRUE(ui.Shown().empty());
    ExpectTextsCut(program.options);
    EXPECT_LE(static_cast<std::size_t>(program.options.NumExtensions), kMaxExtensions);
}

// The settings file.
const std::string kReadError = "Error in DIRSYNQR.INI - ReSelect Options";
const std::string kUpgradeText =
    "Replacing DIRSYNQR.INI with upgraded DIRSYNQR.INI - please reset your Options";

class GarbageSettingsFileTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        program.options.CleanUp = 1;
        program.options.ExtString = "doc,txt";
        {
            ScriptedUi ui;
            SaveSettings(program.options);
        }
        valid = windows.ReadFile(SettingsPath()) + "[Batch1]\r\nDirPair1=c:\\one!d:\\two\r\n";
        program.options = OptionSet{};
    }
    std::string SettingsPath() const { return windows.WindowsDir() + "/DIRSYNQR.INI"; }

    std::string valid;
};

// A file without one readable key is the old layout to the loader: the keys before
// CreateNewDir are reported, and the file is made anew.
TEST_F(GarbageSettingsFileTest, BinaryFileIsReportedAndMadeAnew) {
    windows.WriteFile(SettingsPath(), BinaryGarbage(64 * 1024));
    ScriptedUi ui;
    for (const char* key :
         {"SynqOnly", "Add1To2", "AddBothWays", "ConfirmEveryFile", "CreateBackup"}) {
        ui.ExpectMessage("Error", kReadError, kExclamation, IDOK);
        (void)key;
    }
    ui.ExpectMessage("Error", kUpgradeText, kInformation, IDOK);
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_EQ(ui.Remaining(), 0);
    std::string after = windows.ReadFile(SettingsPath());
    EXPECT_EQ(after.rfind("[DIRSYNQR]\r\n", 0), 0u) << "the new file holds nothing else";
    EXPECT_EQ(after.find('\0'), std::string::npos);
    EXPECT_NE(after.find("FileString=\r\n"), std::string::npos);
}

TEST_F(GarbageSettingsFileTest, GarbageLinesBetweenTheKeysAreIgnoredAndKept) {
    const std::string text = WithGarbageLines(valid);
    windows.WriteFile(SettingsPath(), text);
    ScriptedUi ui;
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(program.options.CleanUp, 1);
    EXPECT_EQ(program.options.ExtString, "doc,txt");
    EXPECT_EQ(windows.ReadFile(SettingsPath()), text);
    // A save keeps every line it does not own.
    program.options.CleanUp = 0;
    SaveSettings(program.options);
    std::string saved = windows.ReadFile(SettingsPath());
    EXPECT_NE(saved.find(std::string(kLongLine, 'g') + "\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[Batch1]\r\nDirPair1=c:\\one!d:\\two\r\n"), std::string::npos);
    EXPECT_NE(saved.find("CleanUp=0\r\n"), std::string::npos);
}

TEST_F(GarbageSettingsFileTest, VeryLongTextsAreCutToTheirLimits) {
    windows.WriteFile(SettingsPath(), WithLongTexts(valid));
    ScriptedUi ui;
    LoadSettings(program, program.pair.Dir1Path, program.pair.Dir2Path);
    EXPECT_TRUE(ui.Shown().empty());
    ExpectTextsCut(program.options);
}

} // namespace
} // namespace faults
