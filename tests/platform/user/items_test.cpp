// Item operations on the window model: texts, limits, numbers, checks, lists and combos.
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/list_box.h"
#include "platform/user/user_input.h"
#include "platform/user/window.h"
#include "test_dialogs.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace user_test;

namespace {

// Each test gets a fresh modeless dialog whose procedure answers FALSE to everything, so what the
// tests see comes from the window model and not from program code.
class Items : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = RegisterTestDialog("ITEMS", WS_VISIBLE);
        // The scripted backend has to be told of the dialog before CreateDialog shows it, because
        // windows it does not expect fail the test.
        ui_.AllowModeless(name);
        dialog_ =
            CreateDialog(nullptr, name, [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null dialog.
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override { DestroyWindow(dialog_); }

    // The size counts the terminating null: a size of 5 returns at most 4 characters.
    std::string Text(int id, int size = 300) {
        std::string text;
        GetDlgItemText(dialog_, id, text, size);
        return text;
    }
    // Combos number their text message differently, so callers pass CB_GETLBTEXT to read a combo
    // through the same helper.
    std::string ListItem(int id, int index, UINT message = LB_GETTEXT) {
        std::string text;
        SendDlgItemMessage(dialog_, id, message, static_cast<WPARAM>(index), text);
        return text;
    }

    ScriptedUi ui_;
    HWND dialog_ = nullptr;
};

TEST_F(Items, TextIsCutToTheBufferAndTheLimitBindsOnlyTyping) {
    SetDlgItemText(dialog_, kEdit, "c:\\a long path"); // the program may exceed the limit
    EXPECT_EQ(Text(kEdit), "c:\\a long path");
    EXPECT_EQ(Text(kEdit, 5), "c:\\a");
    char buffer[4];
    // The return value leaves out the null: 3 characters and the terminator fill the 4 bytes.
    EXPECT_EQ(GetDlgItemText(dialog_, kEdit, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "c:\\");
    // Typing replaces the whole text, then stops at the template's limit of 8, so 12 digits leave
    // the first 8.
    UserTyped(GetDlgItem(dialog_, kEdit), "123456789012");
    EXPECT_EQ(Text(kEdit), "12345678");
    // The message overrides the template's limit: from here on 3 characters can be typed, not 8.
    SendDlgItemMessage(dialog_, kEdit, EM_LIMITTEXT, 3, 0);
    UserTyped(GetDlgItem(dialog_, kEdit), "abcdef");
    EXPECT_EQ(Text(kEdit), "abc");
    EXPECT_EQ(Text(999), "");
}

TEST_F(Items, NumbersReadLikeWindowsReadsThem) {
    BOOL ok = FALSE;
    SetDlgItemText(dialog_, kEdit, "  42");
    EXPECT_EQ(GetDlgItemInt(dialog_, kEdit, &ok, FALSE), 42u);
    EXPECT_TRUE(ok);
    SetDlgItemText(dialog_, kEdit, "-5");
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog_, kEdit, &ok, TRUE)), -5);
    EXPECT_TRUE(ok);
    // The text is still "-5"; read as unsigned, the sign makes the conversion fail.
    GetDlgItemInt(dialog_, kEdit, &ok, FALSE);
    EXPECT_FALSE(ok);
    // One trailing letter spoils the whole number; the leading 12 does not count as success.
    SetDlgItemText(dialog_, kEdit, "12x");
    GetDlgItemInt(dialog_, kEdit, &ok, FALSE);
    EXPECT_FALSE(ok);
    SetDlgItemInt(dialog_, kEdit, 365, FALSE);
    EXPECT_EQ(Text(kEdit), "365");
}

TEST_F(Items, ChecksThreeStatesAndRadioGroups) {
    CheckDlgButton(dialog_, kThreeState, 2);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kThreeState), 2u);
    CheckDlgButton(dialog_, kCheck, 2); // a two-state box cannot be indeterminate
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 1u);
    UserPressed(GetDlgItem(dialog_, kCheck));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 0u);
    CheckRadioButton(dialog_, kRadioA, kRadioB, kRadioA);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioA), 1u);
    // CF_GROUP on the first radio button opens the group and the second has no such flag, so
    // pressing B clears A without any help from the dialog procedure.
    UserPressed(GetDlgItem(dialog_, kRadioB));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioA), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioB), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 0u); // outside the radio group
}

TEST_F(Items, DisabledItemsIgnoreTheUser) {
    EnableWindow(GetDlgItem(dialog_, kCheck), FALSE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, kCheck)));
    UserPressed(GetDlgItem(dialog_, kCheck));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 0u);
    // EnableWindow returns the earlier disabled state, not whether the call worked.
    EXPECT_TRUE(EnableWindow(GetDlgItem(dialog_, kCheck), TRUE)); // it was disabled
}

TEST_F(Items, SortedListKeepsOrderIgnoringCaseAndFindsPrefixes) {
    // Ignoring case puts "[alpha]" before "[Beta]"; by plain byte values the capital B would come
    // first. The signs '-' and '.' sort ahead of the letters.
    for (const char* item : {"[work]", "[-c-]", "[..]", "[Beta]", "[alpha]"}) {
        SendDlgItemMessage(dialog_, kList, LB_ADDSTRING, 0, item);
    }
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(ListItem(kList, 0), "[-c-]");
    EXPECT_EQ(ListItem(kList, 1), "[..]");
    EXPECT_EQ(ListItem(kList, 2), "[alpha]");
    EXPECT_EQ(ListItem(kList, 3), "[Beta]");
    EXPECT_EQ(ListItem(kList, 4), "[work]");
    // A start index of -1 searches from the top, and the prefix "[B" first fits item 3, "[Beta]".
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_FINDSTRING, static_cast<WPARAM>(-1), "[B"), 3);
    // The exact search needs the whole string, so a prefix that differs only in case from the
    // start of "[Beta]" finds nothing.
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "[b"),
              LB_ERR);
    // This both selects the match and returns its index, which the next check reads back.
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_SELECTSTRING, static_cast<WPARAM>(-1), "[w"),
              4);
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETCURSEL, 0, 0), 4);
    // Removing "[-c-]" moves the selected "[work]" from index 4 to 3.
    SendDlgItemMessage(dialog_, kList, LB_DELETESTRING, 0, 0); // the selection follows its item
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETCURSEL, 0, 0), 3);
    // Four items remain, so index 9 is refused, and the refused call also drops the selection held
    // until now.
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETTEXT, 9, 0), LB_ERR);
    char buffer[16];
    // With a plain buffer the result is the length without the null. Item 0 is now "[..]", as
    // "[-c-]" was deleted above.
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)),
              4);
    EXPECT_STREQ(buffer, "[..]");
    SendDlgItemMessage(dialog_, kList, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendDlgItemMessage(dialog_, kList, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Items, ComboSelectionSetsItsTextAndUnsortedKeepsInsertionOrder) {
    SendDlgItemMessage(dialog_, kCombo, CB_ADDSTRING, 0, "Batch2");
    SendDlgItemMessage(dialog_, kCombo, CB_ADDSTRING, 0, "Batch1");
    // Inserting at 0 shifts the two added items, giving First, Batch2, Batch1.
    SendDlgItemMessage(dialog_, kCombo, CB_INSERTSTRING, 0, "First");
    EXPECT_EQ(ListItem(kCombo, 0, CB_GETLBTEXT), "First");
    EXPECT_EQ(ListItem(kCombo, 2, CB_GETLBTEXT), "Batch1");
    // The search ignores case and takes the first hit from the top, Batch2 at index 1, although
    // Batch1 fits as well.
    EXPECT_EQ(SendDlgItemMessage(dialog_, kCombo, CB_FINDSTRING, static_cast<WPARAM>(-1), "batch"),
              1);
    SendDlgItemMessage(dialog_, kCombo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(Text(kCombo), "Batch1");
    EXPECT_EQ(SendDlgItemMessage(dialog_, kCombo, CB_GETCURSEL, 0, 0), 2);
    SendDlgItemMessage(dialog_, kCombo, CB_LIMITTEXT, 4, 0);
    UserTyped(GetDlgItem(dialog_, kCombo), "Typed long");
    EXPECT_EQ(Text(kCombo), "Type");
    // Index -1 removes the selection and also empties the edit part, even though its text had been
    // typed and not selected.
    SendDlgItemMessage(dialog_, kCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Text(kCombo), "");
}

TEST_F(Items, MessagesToMissingItemsFail) {
    // An empty list would answer 0, so LB_ERR tells a missing item from one without entries.
    EXPECT_EQ(SendDlgItemMessage(dialog_, 999, LB_GETCOUNT, 0, 0), LB_ERR);
    EXPECT_FALSE(SetDlgItemText(dialog_, 999, "x"));
    EXPECT_EQ(GetDlgItem(dialog_, 999), nullptr);
}

} // namespace
