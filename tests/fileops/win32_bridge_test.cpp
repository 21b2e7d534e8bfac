// The Win32 call bridge: templates and masks, failed bindings and the question they ask, the
// table's growth, the three look-up forms of a name, the 28 bindings and their release.
#include "fileops/win32_bridge.h"
#include "fileops/win32_functions.h"
#include "platform/user/message_box.h"
#include "platform/win32/generic_thunks.h"
#include "shell/program.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Declares functions in the bridge of a fresh Program and calls them by the id that comes back. A
// good id is the entry's index, counted from 0; a negative one marks a failed binding, and calling
// it brings up the question that ScriptedUi answers. Module use counts, the call count and thunk
// support are reached through free functions and not through Program, so the tests compare against
// a reading taken first, reset the count or put the setting back.
constexpr const char* kCallQuestion = "Error calling 32 bit function, continue?";
constexpr UINT kCallStyle = MB_YESNO | MB_ICONQUESTION;

// The last letter of a template is bit 0 of the masks. In "wppppi" the i is bit 0, the four p are
// bits 1 to 4 (0x1E) and the w is bit 5 (0x20), which goes to the window mask alone. Thirty-two
// letters fill the DWORD.
struct MaskCase {
    const char* name;
    const char* argumentTemplate;
    DWORD pointerMask;
    DWORD windowMask;
};
// GoogleTest finds PrintTo by argument-dependent look-up and shows the row's name where it would
// otherwise dump its bytes.
void PrintTo(const MaskCase& row, std::ostream* out) {
    *out << row.name;
}

class TemplateMasks : public testing::TestWithParam<MaskCase> {};

TEST_P(TemplateMasks, GiveMasksAndCount) {
    const MaskCase& row = GetParam();
    Program program;
    // Each row declares the same function, even with an empty template: the letters alone shape
    // the entry and are not compared with what the function really takes.
    const CallId id =
        DeclareWin32(program.bridge, "CreateProcess", "kernel32", row.argumentTemplate);
    ASSERT_GE(id, 0);
    const Win32Function* entry = program.bridge.Entry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->PointerMask, row.pointerMask);
    EXPECT_EQ(entry->WindowMask, row.windowMask);
    EXPECT_EQ(entry->ArgumentCount, std::string(row.argumentTemplate).size());
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, TemplateMasks,
    testing::Values(MaskCase{"CreateProcess", "ppppiipppp", 0x3CF, 0},
                    MaskCase{"ShellExecute", "wppppi", 0x1E, 0x20},
                    MaskCase{"NoArguments", "", 0, 0}, MaskCase{"LastIsPointer", "ip", 0x1, 0},
                    MaskCase{"ThirtyTwoLetters", "pppppppppppppppppppppppppppppppp", 0xFFFFFFFF,
                             0}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    const char* function;
    const char* library;
    const char* argumentTemplate;
};
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class FailedBinding : public testing::TestWithParam<FailureCase> {};

// A failed binding is silent and gives -(letters + 1); a call through it asks, and Yes
// returns 0 without calling anything.
TEST_P(FailedBinding, IsSilentAndItsCallAsks) {
    const FailureCase& row = GetParam();
    ScriptedUi ui;
    Program program;
    // The count outlives a single Program, so calls made by earlier tests would otherwise spoil
    // the check for 0.
    ResetWin32CallCount();
    const CallId id = DeclareWin32(program.bridge, row.function, row.library, row.argumentTemplate);
    // Every letter counts, the bad one too: "px" gives -(2 + 1) = -3. The added 1 keeps an empty
    // template's failure at -1, apart from the valid id 0.
    const auto letters = static_cast<CallId>(std::string(row.argumentTemplate).size());
    EXPECT_EQ(id, -(letters + 1));
    EXPECT_TRUE(ui.Shown().empty());

    ui.ExpectMessage("Call32", kCallQuestion, kCallStyle, IDYES);
    std::vector<Win32Arg> args(static_cast<std::size_t>(letters), 0);
    EXPECT_EQ(CallWin32(program, args, id), 0u);
    EXPECT_EQ(Win32CallCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, FailedBinding,
    testing::Values(FailureCase{"BadLetter", "FindFirstFile", "kernel32", "px"},
                    FailureCase{"TooLong", "CreateProcess", "kernel32",
                                "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"},
                    FailureCase{"UnknownLibrary", "FindClose", "nosuchlib", "i"},
                    FailureCase{"UnknownFunction", "NoSuchFunction", "kernel32", "pp"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Bridge, NoToAFailedCallEndsTheProgramWithCode1AfterTheRelease) {
    ScriptedUi ui;
    Program program;
    std::optional<int> exitCode;
    // No use count is negative, so -1 would show that endProgram never ran.
    int kernel32UsesAtExit = -1;
    // Replacing endProgram keeps the test process alive and reads the use count at the moment of
    // the exit. A release that came later would still show the use held by the good binding.
    program.endProgram = [&](int code) {
        exitCode = code;
        kernel32UsesAtExit = Win32ModuleUses("kernel32");
    };
    const int before = Win32ModuleUses("kernel32");
    ASSERT_GE(DeclareWin32(program.bridge, "FindClose", "kernel32", "i"), 0);
    const CallId bad = DeclareWin32(program.bridge, "FindClose", "kernel32", "q");
    ui.ExpectMessage("Call32", kCallQuestion, kCallStyle, IDNO);
    const Win32Arg arg = 0;
    CallWin32(program, std::span<const Win32Arg>(&arg, 1), bad);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(kernel32UsesAtExit, before);
    EXPECT_EQ(program.bridge.Count(), 0);
}

TEST(Bridge, TheEleventhDeclarationGrowsTheTableAndKeepsEarlierIds) {
    Program program;
    std::vector<CallId> ids;
    for (int i = 0; i < 10; ++i) {
        ids.push_back(DeclareWin32(program.bridge, "GetLastError", "kernel32", ""));
    }
    EXPECT_EQ(program.bridge.Capacity(), 10);
    const CallId eleventh = DeclareWin32(program.bridge, "FindClose", "kernel32", "i");
    // Ten entries have the ids 0 to 9 and fill the first table, so the next id is 10 and the
    // capacity goes from 10 to 20.
    EXPECT_EQ(eleventh, 10);
    EXPECT_EQ(program.bridge.Capacity(), 20);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ids[static_cast<std::size_t>(i)], i);
        ASSERT_NE(program.bridge.Entry(i), nullptr);
        EXPECT_EQ(program.bridge.Entry(i)->ArgumentCount, 0u);
    }
    // The first binding still calls GetLastError: FindClose of no search leaves error 6.
    const Win32Arg noSearch = 12345;
    CallWin32(program, std::span<const Win32Arg>(&noSearch, 1), eleventh);
    EXPECT_EQ(CallWin32(program, {}, ids[0]), 6u);
}

TEST(Bridge, DeclaringTwiceGivesTwoEntriesEachWithItsOwnReference) {
    Program program;
    const int before = Win32ModuleUses("kernel32");
    const CallId first = DeclareWin32(program.bridge, "FindClose", "kernel32", "i");
    const CallId second = DeclareWin32(program.bridge, "FindClose", "kernel32", "i");
    EXPECT_NE(first, second);
    // Both ids lead to the same function, yet each holds its own use of the module, so the release
    // has to give back two.
    EXPECT_EQ(program.bridge.Entry(first)->EntryAddress,
              program.bridge.Entry(second)->EntryAddress);
    EXPECT_EQ(Win32ModuleUses("kernel32"), before + 2);
    program.bridge.Release();
    EXPECT_EQ(Win32ModuleUses("kernel32"), before);
    EXPECT_EQ(program.bridge.Capacity(), 0);
}

DWORD ReturnSeven(const Win32Arg*) {
    return 7;
}
DWORD ReturnEight(const Win32Arg*) {
    return 8;
}
// Reads two arguments, so it may be called only with a template of two letters. With 3 and 5 it
// gives 8, which shows that both arrived.
DWORD Sum(const Win32Arg* args) {
    return static_cast<DWORD>(args[0] + args[1]);
}

struct LookupCase {
    const char* name;
    const char* declared;
    DWORD result;
};
void PrintTo(const LookupCase& row, std::ostream* out) {
    *out << row.name;
}

class NameLookup : public testing::TestWithParam<LookupCase> {};

// The library exports one name plainly, one decorated and one only in its ANSI form; the
// plain name wins over the other two.
TEST_P(NameLookup, FindsTheNameInItsThreeForms) {
    // In the decorated form the number after @ is the size of the arguments in bytes: two of 4
    // bytes make 8. PlainA returns 8 where Plain returns 7, so a wrong preference shows in the
    // result.
    RegisterWin32Module("lookuptest", {{"Plain", ReturnSeven, 0},
                                       {"PlainA", ReturnEight, 0},
                                       {"_Decorated@8", Sum, 2},
                                       {"AnsiOnlyA", ReturnEight, 0}});
    Program program;
    const std::string argumentTemplate =
        std::string(GetParam().declared) == "Decorated" ? "ii" : "";
    // The module was registered as "lookuptest"; finding it here shows that neither case nor the
    // .DLL ending matters.
    const CallId id =
        DeclareWin32(program.bridge, GetParam().declared, "LOOKUPTEST.DLL", argumentTemplate);
    ASSERT_GE(id, 0);
    const Win32Arg args[2] = {3, 5};
    // The span is as long as the template, so the undecorated names are called with no arguments
    // although the array holds two.
    EXPECT_EQ(CallWin32(program, std::span<const Win32Arg>(args, argumentTemplate.size()), id),
              GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Bridge, NameLookup,
                         testing::Values(LookupCase{"NameItself", "Plain", 7},
                                         LookupCase{"Decorated", "Decorated", 8},
                                         LookupCase{"AnsiOnly", "AnsiOnly", 8}),
                         [](const testing::TestParamInfo<LookupCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Bridge, WithoutThunksEveryBindingFailsUntilTheyAppear) {
    Program program;
    SetThunkSupport(ThunkSupport::Absent);
    // One letter gives -(1 + 1) = -2. The failure uses up no entry and leaves the bridge
    // uninitialised, so the same declaration can succeed later with id 0.
    EXPECT_EQ(DeclareWin32(program.bridge, "FindClose", "kernel32", "i"), -2);
    EXPECT_FALSE(program.bridge.Initialised());
    // Also needed by the tests that follow, because the setting does not end with this Program.
    SetThunkSupport(ThunkSupport::Present);
    EXPECT_EQ(DeclareWin32(program.bridge, "FindClose", "kernel32", "i"), 0);
    EXPECT_TRUE(program.bridge.Initialised());
}

TEST(Bridge, StartUpBindsAll28InOrderAndTheEndReleasesThem) {
    const int kernel32 = Win32ModuleUses("kernel32");
    {
        // The inner block ends the Program's life before the last two checks, which see what its
        // destruction released.
        Program program;
        program.bridge.Start();
        BindWin32Functions(program);
        for (std::size_t i = 0; i < kWin32BindingCount; ++i) {
            EXPECT_EQ(program.win32.ids[i], static_cast<CallId>(i)) << "binding " << i + 1;
        }
        EXPECT_EQ(program.bridge.Entry(program.win32[Win32Fn::ShellExecute])->WindowMask, 0x20u);
        // Of the 28 bindings 27 hold kernel32 and one, ShellExecute, holds shell32. The shell32
        // counts are absolute, so nothing else in the process may hold that module here.
        EXPECT_EQ(Win32ModuleUses("kernel32"), kernel32 + 27);
        EXPECT_EQ(Win32ModuleUses("shell32"), 1);
    }
    EXPECT_EQ(Win32ModuleUses("kernel32"), kernel32);
    EXPECT_EQ(Win32ModuleUses("shell32"), 0);
}

} // namespace
