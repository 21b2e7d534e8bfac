/*
 * Pairs the files of two loaded tables by name, ignoring case, and decides for each pair which
 * side is copied. GenerateFileIndices indexes the longer table and looks up the names of the
 * shorter one; MatchPair compares the stamps and PlanUpdate records the copy. Entries that no pair
 * touched must still hold Unmatched when SumUnmatched runs, so it comes last. NothingToDo is only
 * cleared here; the caller sets it to 1 first.
 */
#include "engine/pair_matching.h"

#include "engine/run_text.h"
#include "engine/synq_context.h"
#include "fileops/run_outcome.h"
#include "platform/ascii_case.h"
#include "platform/dos/file_time.h"
#include "platform/user/message_box.h"
#include "settings/debug_alert.h"

#include <string>
#include <tuple>
#include <unordered_map>

namespace {

// -1 when the Dir1 stamp is older, 0 when equal, 1 when newer, field by field.
int CompareStamps(DWORD stamp1, DWORD stamp2) {
    DateTime d1;
    DateTime d2;
    UnpackTime(stamp1, d1);
    UnpackTime(stamp2, d2);
    // A later field counts only when the earlier ones are equal: 31 December 1995 is older than 1
    // January 1996 although its month and day are higher.
    const auto fields1 = std::tie(d1.Year, d1.Month, d1.Day, d1.Hour, d1.Min, d1.Sec);
    const auto fields2 = std::tie(d2.Year, d2.Month, d2.Day, d2.Hour, d2.Min, d2.Sec);
    if (fields1 == fields2)
        return 0;
    return fields1 > fields2 ? 1 : -1;
}

// True when the user chose to bypass the pair.
bool BypassAfterWarning(const std::string& name) {
    const std::string text = "The New Version Of The File " + name +
                             " Is More Than A Factor Of 10 Smaller Than The Old Version Of The "
                             "File.  Do You Wish To ByPass This File Pair?";
    return MessageBox(nullptr, text, "Warning", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Plans one pair whose stamps differ: newer is the table holding the newer file.
void PlanUpdate(SynqContext& program, FileTable& newer, int newIndex, FileTable& older,
                int oldIndex, std::int64_t& netGrowth, std::int64_t& replaced) {
    const std::int64_t newSize = newer.Sizes[newIndex];
    const std::int64_t oldSize = older.Sizes[oldIndex];
    // The question comes before any total is changed: a bypassed pair is marked InStep on both
    // sides, adds no bytes and leaves NothingToDo as it was.
    if (MuchSmaller(newSize, oldSize) && BypassAfterWarning(newer.Names[newIndex])) {
        newer.Actions[newIndex] = InStep;
        older.Actions[oldIndex] = InStep;
        NoteLeftAsItWas(program, newer.Names[newIndex],
                        "Bypassed: The New Version Is More Than A Factor Of 10 Smaller");
        return;
    }
    newer.Actions[newIndex] = CopySource;
    older.Actions[oldIndex] = CopyTarget;
    program.pair.NothingToDo = 0;
    // A file of 500 bytes replacing one of 300 adds 200 to the growth and 300 to the replaced
    // bytes; a smaller new file lowers the growth.
    netGrowth += newSize - oldSize;
    replaced += oldSize;
}

void MatchPair(SynqContext& program, int index1, int index2) {
    PairState& pair = program.pair;
    const int order = CompareStamps(pair.Files1.Dates[index1], pair.Files2.Dates[index2]);
    if (order == 0) {
        pair.Files1.Actions[index1] = InStep;
        pair.Files2.Actions[index2] = InStep;
    } else if (order > 0) {
        // The totals belong to the side that is written to, so a newer Dir1 file changes those of
        // Dir2.
        PlanUpdate(program, pair.Files1, index1, pair.Files2, index2, pair.NetGrowth2,
                   pair.Replaced2);
    } else {
        PlanUpdate(program, pair.Files2, index2, pair.Files1, index1, pair.NetGrowth1,
                   pair.Replaced1);
    }
}

// The first index of each name of a table by its lower-case form, so that pairing two folders
// of hundreds of files does not compare every name with every other.
std::unordered_map<std::string, int> IndexByName(const FileTable& table) {
    std::unordered_map<std::string, int> index;
    index.reserve(static_cast<std::size_t>(table.Count));
    // emplace leaves an existing key alone, so when two names differ only in case the lower index
    // stays.
    for (int i = 0; i < table.Count; ++i)
        index.emplace(AsciiLower(table.Names[i]), i);
    return index;
}

int FindByName(const std::unordered_map<std::string, int>& index, const std::string& name) {
    const auto found = index.find(AsciiLower(name));
    return found == index.end() ? -1 : found->second;
}

// Both sides are summed whatever the options say; PlanCopyBytes later picks the totals that the
// mode copies.
void SumUnmatched(SynqContext& program, const FileTable& table, std::int64_t& newBytes) {
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == Unmatched) {
            newBytes += table.Sizes[i];
            program.pair.NothingToDo = 0;
        }
    }
}

} // namespace

// With an older size of 1000 the limit is 999 / 10 = 99, so 99 warns and 100 does not; an empty
// older file gives false.
bool MuchSmaller(std::int64_t newer, std::int64_t older) {
    // For whole numbers, 10 * newer < older exactly when newer <= (older - 1) / 10.
    return older > 0 && newer <= (older - 1) / 10;
}

void GenerateFileIndices(SynqContext& program) {
    PairState& pair = program.pair;
    DebugAlert(program, RightAligned(pair.Files1.Count, 3), "NumberOfFiles1");
    DebugAlert(program, RightAligned(pair.Files2.Count, 3), "NumberOfFiles2");

    const bool outerIsDir1 = !(pair.Files1.Count > pair.Files2.Count);
    const FileTable& outer = outerIsDir1 ? pair.Files1 : pair.Files2;
    const FileTable& inner = outerIsDir1 ? pair.Files2 : pair.Files1;
    const auto innerNames = IndexByName(inner);
    for (int p = 0; p < outer.Count && program.run.AbortPair == 0; ++p) {
        if (p % 100 == 0)
            program.View().PumpMessages();
        const int q = FindByName(innerNames, outer.Names[p]);
        if (q < 0)
            continue;
        // MatchPair wants the Dir1 index first, so p and q change places when Dir2 is the outer
        // table.
        MatchPair(program, outerIsDir1 ? p : q, outerIsDir1 ? q : p);
    }
    SumUnmatched(program, pair.Files1, pair.NewBytes1);
    SumUnmatched(program, pair.Files2, pair.NewBytes2);
}
