#include "engine/synq_run.h"

#include "engine/batch_run.h"
#include "engine/file_tables.h"
#include "engine/pair_run.h"
#include "engine/preview.h"
#include "engine/subdir_walk.h"
#include "engine/synq_context.h"
#include "fileops/long_names.h"
#include "fileops/run_outcome.h"
#include "platform/ascii_case.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/early_writeback.h"
#include "platform/dos/staged_write.h"
#include "platform/user/message_box.h"

namespace {

// Step 2: the two paths from the typed texts; false when one is refused.
bool TakeTypedPaths(SynqContext& program, const std::string& dir1Text,
                    const std::string& dir2Text) {
    PairState& pair = program.pair;
    const TypedPair paths = PathsFromTexts(
        program, dir1Text, dir2Text,
        program.options.SelectSeparate ? Dir2Source::OwnText : Dir2Source::Dir1OnItsDrive);
    pair.Dir1Path = paths.Dir1Path;
    pair.Dir2Path = paths.Dir2Path;
    pair.Dir2Spelling.clear();

    const bool valid1 = paths.Valid1;
    const bool valid2 = paths.Valid2;
    if (!valid1) {
        ReportInvalidPath(PairSide::Dir1);
        NoteFailed(program, dir1Text, "Directory Path 1 Is Invalid");
    }
    if (!valid2) {
        ReportInvalidPath(PairSide::Dir2);
        NoteFailed(program, dir2Text, "Directory Path 2 Is Invalid");
    }
    return valid1 && valid2;
}

// A relative path means what DOS makes of it, a folder below the current directory of its
// drive; taken as typed, its first character would pass for a drive letter. Empty (so
// refused) when the text is empty or no DOS path.
std::string FullTypedPath(std::string_view text) {
    const std::string dosText = DosPathFromUserText(text);
    if (dosText.empty())
        return dosText;
    return FullDosPath(dosText).value_or(std::string());
}

} // namespace

TypedPair PathsFromTexts(SynqContext& program, std::string_view dir1Text, std::string_view dir2Text,
                         Dir2Source dir2Source) {
    const std::string text1 = FullTypedPath(dir1Text);
    const std::string text2 = FullTypedPath(dir2Text);
    TypedPair paths;
    if (LongNamesActive(program)) {
        const DerivedPaths derived = DerivePairPaths(program, text1, text2, dir2Source);
        paths = {derived.dir1Path, derived.dir2Path, derived.valid1, derived.valid2};
    } else {
        std::string dir2 = AsciiLower(text2);
        // Dir2 is Dir1's path on Dir2's drive: only the drive of the Dir 2 text counts, so that
        // a field the main window has not brought in line with Dir 1 names no other folder.
        if (dir2Source == Dir2Source::Dir1OnItsDrive && !text1.empty() && !dir2.empty())
            dir2 = OnDrive(AsciiLower(text1), dir2[0]);
        paths = {AsciiLower(text1), dir2, true, true};
    }
    // A text the DOS view cannot hold is refused before it is made short, never cut.
    paths.Valid1 = paths.Valid1 && UsablePath(text1) && UsablePath(paths.Dir1Path);
    paths.Valid2 = paths.Valid2 && UsablePath(text2) && UsablePath(paths.Dir2Path);
    return paths;
}

bool UsablePath(std::string_view path) {
    return !path.empty() && path.size() <= static_cast<std::size_t>(kMaxPath);
}

void RunSynq(SynqContext& program, const SynqRequest& request) {
    const OptionSet& options = program.options;
    PairState& pair = program.pair;
    pair.Dir1Path.clear();
    pair.Dir2Path.clear();
    pair.Dir2Spelling.clear();
    BeginSynqRun(program);
    const EarlyWriteback writeback;
    const bool valid =
        options.UseBatchFile ? true : TakeTypedPaths(program, request.Dir1Text, request.Dir2Text);

    if ((options.SelectSeparate || options.UseDir1) && !options.UseBatchFile) {
        if (valid) {
            // Dir2 mirrors Dir1 under UseDir1, so a folder made for it takes Dir1's spelling.
            if (options.UseDir1 &&
                EqualsIgnoringCase(pair.Dir1Path.substr(1), pair.Dir2Path.substr(1))) {
                pair.Dir2Spelling = OnDrive(SpellingOnDisk(pair.Dir1Path), pair.Dir2Path[0]);
            }
            RunPair(program);
            pair.Dir2Spelling.clear();
        }
    } else if ((options.UseDir1And || options.UseSubOnly) && !options.UseBatchFile) {
        if (valid)
            RunSubdirWalk(program);
    } else if (options.UseBatchFile && !options.UseDir1 && !options.UseDir1And &&
               !options.UseSubOnly) {
        RunBatch(program, request.DirPairs);
    }
    // Done, or the end of an unattended run, means on the disk: a stick pulled then loses
    // nothing. A disk that would not take its data is no Done to be trusted.
    if (FlushWrittenDrives() != DOS_OK) {
        MessageBox(nullptr,
                   "The Files Of This Synq Could Not All Be Written Through To Their Disks - "
                   "Check A Disk Before You Remove It",
                   "Error", MB_OK | MB_ICONEXCLAMATION);
        NoteRunFailed(program, "the drives written in this Synq", "could not be flushed");
    }
    EndSynqRun(program);
    if (program.flags.ListOnly)
        ShowPlan(program);

    if (program.flags.AutoStart) {
        program.View().CloseMainWindow();
    } else {
        program.View().ShowDone();
    }
}
