/*
 * Runs a list of directory pairs one after another. Each entry is split into two texts and turned
 * into paths; valid paths go into the shared PairState for RunPair, while a bad entry is reported
 * and recorded and the loop moves on. The StopBatch flag in the shared run state ends the list
 * early.
 */
#include "engine/batch_run.h"

#include "engine/pair_run.h"
#include "engine/run_text.h"
#include "engine/synq_context.h"
#include "engine/synq_run.h"
#include "fileops/run_outcome.h"
#include "platform/user/message_box.h"

namespace {

void ReportBadEntry(const DirPairTexts& texts, bool valid1, bool valid2, int index) {
    std::string text = "The Directory ";
    if (!valid1)
        text += texts.Dir1Text;
    if (!valid2)
        text += texts.Dir2Text;
    // Entries are numbered from 1 for the user, so index 0 is shown as 1.
    text += " Associated With DirPair" + RightAligned(index + 1, 3) +
            " Does Not Exist.  All Top Level Entries In DirPairs Must Be Existing Directories "
            "When Using Batch File Mode In Combination With Select Each Directory Separately.";
    MessageBox(nullptr, text, "Error", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

DirPairTexts SplitDirPair(std::string_view entry) {
    std::size_t separator = entry.find('!');
    // A space separates only when there is no "!", so with "!" the directory names may contain
    // spaces.
    if (separator == std::string_view::npos)
        separator = entry.find(' ');
    if (separator == std::string_view::npos)
        return {std::string(), std::string(entry)};
    return {std::string(entry.substr(0, separator)), std::string(entry.substr(separator + 1))};
}

void RunBatch(SynqContext& program, const std::vector<std::string>& dirPairs) {
    PairState& pair = program.pair;
    // A stop left from an earlier batch would otherwise end this one after its first entry.
    program.run.StopBatch = 0;
    const int count = static_cast<int>(dirPairs.size());
    for (int i = 0; i < count; ++i) {
        const std::string& entry = dirPairs[static_cast<std::size_t>(i)];
        DirPairTexts texts = SplitDirPair(entry);
        const TypedPair paths =
            PathsFromTexts(program, texts.Dir1Text, texts.Dir2Text, Dir2Source::OwnText);
        if (paths.Valid1 && paths.Valid2) {
            pair.Dir1Path = paths.Dir1Path;
            pair.Dir2Path = paths.Dir2Path;
            // CreateDirectoryPath prefers this spelling whenever it matches the path, so one left
            // from an earlier pair must not linger.
            pair.Dir2Spelling.clear();
            RunPair(program);
        } else {
            texts.Dir1Text = AsciiLower(texts.Dir1Text);
            texts.Dir2Text = AsciiLower(texts.Dir2Text);
            ReportBadEntry(texts, paths.Valid1, paths.Valid2, i);
            NoteFailed(program, entry, "The DirPair Names A Directory That Does Not Exist");
        }
        // Set, for example, by VerifyDirectory when the user cancels its question.
        if (program.run.StopBatch)
            break;
    }
}
