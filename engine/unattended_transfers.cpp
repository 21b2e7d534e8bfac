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

#include <memory>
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

// One unattended loop: the entries of table with code, copied from source's side, and the
// copies of them made ahead of their turn, with each entry's place among those (-1 where the
// copy made ahead could not stand for the entry's own).
struct Way {
    const FileTable& Table;
    ActionCode Code;
    PairSide Source;
    std::vector<int> At;
    std::unique_ptr<CopiesAhead> Ahead;
};

// The ways are set going before the first file is shown, so that the first copies of each
// are made while the status comes up and the ways before it run.
Way SetGoing(SynqContext& program, const FileTable& table, ActionCode code, PairSide source) {
    const PairState& pair = program.pair;
    const bool fromDir1 = source == PairSide::Dir1;
    const std::string& sourceDir = fromDir1 ? pair.Dir1Path : pair.Dir2Path;
    const std::string& targetDir = fromDir1 ? pair.Dir2Path : pair.Dir1Path;
    Way way{table, code, source, std::vector<int>(static_cast<std::size_t>(table.Count), -1), {}};
    std::vector<std::string> names;
    for (int i = 0; i < table.Count; ++i) {
        if (table.Actions[i] == code &&
            CopiedPlainly(program, DirPlusName(sourceDir, table.Names[i]))) {
            way.At[static_cast<std::size_t>(i)] = static_cast<int>(names.size());
            names.push_back(table.Names[i]);
        }
    }
    way.Ahead = std::make_unique<CopiesAhead>(sourceDir, targetDir, std::move(names));
    return way;
}

void TransferAll(SynqContext& program, Way& way, TransferGroup& group) {
    PairState& pair = program.pair;
    const FileTable& table = way.Table;
    const PairSide source = way.Source;
    for (int i = 0; i < table.Count && program.run.AbortPair == 0; ++i) {
        if (table.Actions[i] != way.Code)
            continue;
        const int turn = way.At[static_cast<std::size_t>(i)];
        AheadCopy copy = turn >= 0 ? way.Ahead->Take(static_cast<std::size_t>(turn)) : AheadCopy{};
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
                DescribeForTransfer(pair, program.intl, way.Code, source, sourceOpened,
                                    targetOpened);
                ShowTransferStatus(program.View(), pair, source);
            },
            std::move(copy));
        if (group.Full())
            group.Place(program);
        DrainAfterFile();
    }
    // What was copied ahead and not taken goes now, not with the last way.
    way.Ahead.reset();
}

} // namespace

void RunUnattendedTransfers(SynqContext& program) {
    PairState& pair = program.pair;
    const OptionSet& options = program.options;
    if (!SomethingToTransfer(pair, options)) {
        program.run.AbortPair = 1;
        return;
    }
    std::vector<Way> ways;
    ways.push_back(SetGoing(program, pair.Files1, CopySource, PairSide::Dir1));
    ways.push_back(SetGoing(program, pair.Files2, CopySource, PairSide::Dir2));
    if (options.Add1To2 || options.AddBothWays)
        ways.push_back(SetGoing(program, pair.Files1, Unmatched, PairSide::Dir1));
    if (options.AddBothWays)
        ways.push_back(SetGoing(program, pair.Files2, Unmatched, PairSide::Dir2));
    program.View().OpenTransferStatus();
    // A Cancel keeps the copies complete by then: the group is placed on every way out.
    TransferGroup group;
    for (Way& way : ways)
        TransferAll(program, way, group);
    {
        const ResolutionHold hold;
        group.Place(program);
    }
    program.View().CloseStatus();
}
