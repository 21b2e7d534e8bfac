/*
 * Lists the sections Batch1, Batch2 and so on from the settings file in a combo box, and the
 * directory pairs of one section in a list box. LoadBatchLists fills both at set-up;
 * SelectBatchList refills the pairs when the selection changes, and both go through LoadPairs. A
 * section's number is its combo index plus one, so the items must stay in the order in which they
 * are added.
 */
#include "shell/batch_lists.h"

#include "platform/ascii_case.h"
#include "platform/profile/profile.h"
#include "platform/user/cursor.h"
#include "platform/user/list_box.h"
#include "platform/user/message_box.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "shell/resources/main_window_templates.h"

#include <string>

namespace {

std::string BatchSection(int number) {
    return "Batch" + std::to_string(number);
}

// The pairs of section into list box 105, in key order, up to the first missing one.
void LoadPairs(Program& program, const std::string& section) {
    // Callers clear StopBatch and DirPairCount first: a StopBatch left set would end the loop
    // before the first pair, and the count only grows here.
    for (int m = 1; m <= kMaxDirPairs && program.run.StopBatch == 0; ++m) {
        const std::string pair = GetPrivateProfileString(section, "DirPair" + std::to_string(m), "",
                                                         kDirPairMax + 1, SettingsFile);
        if (pair.empty())
            break;
        SendDlgItemMessage(program.mainWindow, kDir1List, LB_ADDSTRING, 0,
                           std::string_view(AsciiLower(pair)));
        ++program.batch.DirPairCount;
    }
}

} // namespace

void LoadBatchLists(Program& program) {
    int found = 0;
    while (found < kMaxBatchLists) {
        const std::string section = BatchSection(found + 1);
        // A section without keys ends the scan: with Batch1, Batch2 and Batch4 in the file, found
        // stays 2.
        if (GetPrivateProfileKeyNames(section, SettingsFile).empty())
            break;
        std::string description =
            GetPrivateProfileString(section, "Description", "", kDescriptionMax + 1, SettingsFile);
        // The section name stands in for a missing description, so that each section found still
        // gets its item and the numbering holds.
        if (description.empty())
            description = section;
        SendDlgItemMessage(program.mainWindow, kBatchCombo, CB_ADDSTRING, 0,
                           std::string_view(description));
        ++found;
    }
    if (found == 0) {
        LookMessage(program, nullptr,
                    "There Are No DirPair Entries In DIRSYNQR.INI - See \"Use Batch File "
                    "Method\" in Help",
                    "Error", MB_OK | MB_ICONSTOP);
    }
    program.batch.DirPairCount = 0;
    program.run.StopBatch = 0;
    BatchState& batch = program.batch;
    // The value is cut to 16 bits before the range check: 65535 becomes -1 and loads no pairs.
    batch.LastBatch = static_cast<std::int16_t>(static_cast<std::uint16_t>(
        GetPrivateProfileInt(SettingsSection, "LastBatch", 1, SettingsFile)));
    // Only a list the combo box shows is loaded: a section hidden behind a gap, or one that
    // is gone, must not lend its pairs to a Synq the user cannot see the list of.
    if (found > 0 && batch.LastBatch >= 1 && batch.LastBatch <= found) {
        LoadPairs(program, BatchSection(batch.LastBatch));
    }
    // The combo box counts from 0, so LastBatch 3 selects item 2.
    const int item = found > 0 && batch.LastBatch > 0 ? batch.LastBatch - 1 : 0;
    SendDlgItemMessage(program.mainWindow, kBatchCombo, CB_SETCURSEL, static_cast<WPARAM>(item),
                       LPARAM{0});
}

void SelectBatchList(Program& program) {
    const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    program.run.Busy = 1;

    const LRESULT index =
        SendDlgItemMessage(program.mainWindow, kBatchCombo, CB_GETCURSEL, 0, LPARAM{0});
    SendDlgItemMessage(program.mainWindow, kDir1List, LB_RESETCONTENT, 0, LPARAM{0});
    program.batch.DirPairCount = 0;
    SendDlgItemMessage(program.mainWindow, kBatchCombo, CB_SETCURSEL, static_cast<WPARAM>(index),
                       LPARAM{0});
    program.batch.LastBatch = static_cast<std::int16_t>(index + 1);

    program.run.StopBatch = 0;
    // Without a selection the index is negative, and the pair list stays empty.
    if (index >= 0)
        LoadPairs(program, BatchSection(program.batch.LastBatch));

    SetCursor(previous);
    program.run.Busy = 0;
}
