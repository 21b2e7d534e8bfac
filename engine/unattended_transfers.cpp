// The unattended phase of a pair run: every planned copy behind one status dialog, the copies
// that replace files gathered into groups and placed together.
#include "common/dos_names.h"
#include "engine/pair_run_steps.h"
#include "engine/synq_context.h"
#include "fileops/backup.h"
#include "fileops/transfer.h"
#include "fileops/transfer_group.h"
#include "platform/dos/copies_ahead.h"
#include "platform/dos/resolution_hold.h"

#include <string>
#include <vector>

namespace {

bool HasCode(const FileTable& table, ActionCode code) {
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == code)
            return true;
    }
    return false;
}

bool SomethingToTransfer(const PairState& pair, const OptionSet& options) {
    if (HasCode(pair.Files1, CopySource) || HasCode(pair.Files2, CopySource))
        return true;
    if ((options.Add1To2 || options.AddBothWays) && HasCode(pair.Files1, Unmatched))
        return true;
    return options.AddBothWays && HasCode(pair.Files2, Unmatched);
}

// The files of the loop below that copies made ahead of their turn can stand for: their names
// in the loop's order, each entry's place among them in at (-1 for the others).
std::vector<std::string> CopiedAhead(SynqContext& program, const FileTable& table, ActionCode code,
                                     PairSide source, std::vector<int>& at) {
    std::vector<std::string> names;
    at.assign(static_cast<std::size_t>(table.Count), -1);
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] != code)
            continue;
        const std::string& folder =
            source == PairSide::Dir1 ? program.pair.Dir1Path : program.pair.Dir2Path;
        if (CopiedPlainly(program, DirPlusName(folder, table.Names[i]))) {
            at[static_cast<std::size_t>(i)] = static_cast<int>(names.size());
            names.push_back(table.Names[i]);
        }
    }
    return names;
}

// One unattended loop over the entries of table with code, copying from source's side.
void TransferAll(SynqContext& program, const FileTable& table, ActionCode code, PairSide source,
                 TransferGroup& group) {
    PairState& pair = program.pair;
    std::vector<int> at;
    std::vector<std::string> names = CopiedAhead(program, table, code, source, at);
    const bool fromDir1 = source == PairSide::Dir1;
    CopiesAhead ahead(fromDir1 ? pair.Dir1Path : pair.Dir2Path,
                      fromDir1 ? pair.Dir2Path : pair.Dir1Path, std::move(names));
    for (int i = 0; i < table.Count && program.run.AbortPair == 0; ++i) {
        if (table.Actions[i] != code)
            continue;
        const int turn = at[static_cast<std::size_t>(i)];
        AheadCopy copy = turn >= 0 ? ahead.Take(static_cast<std::size_t>(turn)) : AheadCopy{};
        BuildPairPaths(pair, table.Names[i]);
        const std::string& sourceFile = source == PairSide::Dir1 ? pair.Dir1File : pair.Dir2File;
        const std::string& targetFile = source == PairSide::Dir1 ? pair.Dir2File : pair.Dir1File;
        if (!MayOverwrite(pair, targetFile))
            continue;
        // The file is resolved once from its description to its placing, and described as the
        // transfer's own opens find it.
        const ResolutionHold hold;
        TransferFile(
            program, sourceFile, targetFile, group,
            [&](const OpenedFile* sourceOpened, const OpenedFile* targetOpened) {
                DescribeForTransfer(pair, program.intl, code, source, sourceOpened, targetOpened);
                ShowTransferStatus(program.View(), pair, source);
            },
            std::move(copy));
        if (group.Full())
            group.Place(program);
        DrainAfterFile();
    }
}

} // namespace

void RunUnattendedTransfers(SynqContext& program) {
    PairState& pair = program.pair;
    const OptionSet& options = program.options;
    if (!SomethingToTransfer(pair, options)) {
        program.run.AbortPair = 1;
        return;
    }
    program.View().OpenTransferStatus();
    // A Cancel keeps the copies complete by then: the group is placed on every way out.
    TransferGroup group;
    TransferAll(program, pair.Files1, CopySource, PairSide::Dir1, group);
    TransferAll(program, pair.Files2, CopySource, PairSide::Dir2, group);
    if (options.Add1To2 || options.AddBothWays) {
        TransferAll(program, pair.Files1, Unmatched, PairSide::Dir1, group);
    }
    if (options.AddBothWays)
        TransferAll(program, pair.Files2, Unmatched, PairSide::Dir2, group);
    {
        const ResolutionHold hold;
        group.Place(program);
    }
    program.View().CloseStatus();
}
