/*
 * Turns what happens in a run into figures, log lines and an ending. The Note functions count into
 * a tally, queue a line or do both, and those for refusals and failures raise the ending as well.
 * EndPairOutcome adds the pair's tally to the run's and flushes the queue. BeginSynqRun comes
 * first, then BeginPairOutcome and EndPairOutcome around each pair's notes, then EndSynqRun. A
 * preview takes the same path, but its lines go to the plan instead of the log.
 */
#include "fileops/run_outcome.h"

#include "fileops/file_context.h"
#include "platform/report/run_log.h"
#include "platform/report/standard_output.h"
#include "platform/user/unattended_answers.h"

#include <algorithm>

namespace {

// The ending only climbs: after Failed (2), a later LeftAsTheyWere (1) leaves it at 2. This relies
// on the enumerators standing in order of weight.
void Raise(RunOutcome& outcome, RunEnding ending) {
    outcome.Ending = std::max(outcome.Ending, ending);
}

void Log(RunOutcome& outcome, std::string line) {
    outcome.PendingLog.push_back(std::move(line));
}

// The log is the record of what was done; a preview does nothing, so it writes none and its
// lines are its plan.
void FlushLog(FileContext& program) {
    RunOutcome& outcome = program.outcome;
    if (program.flags.ListOnly) {
        outcome.Plan.insert(outcome.Plan.end(), outcome.PendingLog.begin(),
                            outcome.PendingLog.end());
    } else if (!AppendRunLog(outcome.PendingLog) && !outcome.PendingLog.empty() &&
               !outcome.LogFailureShown) {
        // BeginSynqRun does not reset this, so a log that stays unwritable is reported once, not
        // again for each pair.
        outcome.LogFailureShown = true;
        WriteStandardError("dirsyn42: the run log " + RunLogPath() + " could not be written");
    }
    // Emptied whether or not the append worked, so no line is handed on twice; a batch that failed
    // is not tried again.
    outcome.PendingLog.clear();
}

// The verb of a line: what was done, or in a preview what would be done.
std::string Verb(const ProcessFlags& flags, const char* planned, const char* done) {
    // The two leading spaces indent an action below the "Pair" line it belongs to.
    return std::string("  ") + (flags.ListOnly ? planned : done) + " ";
}

// Only exactly 1 takes the singular, so a count of 0 reads "0 Backups Made".
std::string Figure(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

// Sums field by field: a figure added to RunTally needs its line here too, or the run's summary
// would stay at 0 for it.
void RunTally::Add(const RunTally& other) {
    Copied += other.Copied;
    BackupsMade += other.BackupsMade;
    Deleted += other.Deleted;
    LeftAsTheyWere += other.LeftAsTheyWere;
    Failed += other.Failed;
    NamesLeftOut += other.NamesLeftOut;
}

// Resets the figures and the ending of the run; RunsDone, Plan and LogFailureShown carry over from
// earlier runs.
void BeginSynqRun(FileContext& program) {
    RunOutcome& outcome = program.outcome;
    outcome.Run = RunTally();
    outcome.Pair = RunTally();
    outcome.Ending = RunEnding::InStep;
    outcome.PairsRun = 0;
    // Lines still queued from before go out now, ahead of this run's opening line.
    FlushLog(program);
    // The count is not set back for a run, so EndSynqRun compares against this starting value.
    outcome.UnattendedAtStart = UnattendedAnswers();
    Log(outcome, program.flags.ListOnly ? "Synq Preview" : "Synq Started");
}

void EndSynqRun(FileContext& program) {
    RunOutcome& outcome = program.outcome;
    // A question no one answered leaves something as it was, whatever it asked.
    if (UnattendedAnswers() != outcome.UnattendedAtStart)
        Raise(outcome, RunEnding::LeftAsTheyWere);
    ++outcome.RunsDone;
    // Kept even where the line is not logged below. It is built from outcome.Run, so a
    // NoteRunFailed must come before this call to be counted.
    outcome.LastRunFigures = RunSummaryText(program);
    // A preview's summary ends its plan where the plan is shown; under /A it is the last line
    // of the output anyway.
    if (!program.flags.ListOnly || !program.flags.AutoStartSwitch)
        Log(outcome, outcome.LastRunFigures);
    FlushLog(program);
}

// Clears the pair's tally, so anything noted into it after the previous EndPairOutcome would be
// lost from the run's figures.
void BeginPairOutcome(FileContext& program) {
    RunOutcome& outcome = program.outcome;
    outcome.Pair = RunTally();
    outcome.PairCancelSeen = program.run.CancelRun != 0;
    outcome.PairStopSeen = program.run.StopBatch != 0;
    Log(outcome, "Pair " + program.pair.Dir1Path + " - " + program.pair.Dir2Path);
}

void EndPairOutcome(FileContext& program) {
    RunOutcome& outcome = program.outcome;
    // The flags outlive the pair; only what this pair set is its cancel.
    if ((program.run.CancelRun != 0 && !outcome.PairCancelSeen) ||
        (program.run.StopBatch != 0 && !outcome.PairStopSeen)) {
        // If pair 1 sets StopBatch, it raises Cancelled here; pair 2 finds the flag already set
        // and raises nothing, yet the ending stays Cancelled. A flag left by an earlier run
        // therefore does not cancel a new one.
        Raise(outcome, RunEnding::Cancelled);
    }
    ++outcome.PairsRun;
    // Must happen once per pair: the pair's tally is not cleared here, so a second call would add
    // it again.
    outcome.Run.Add(outcome.Pair);
    const std::string figures = "Pair Summary: " + TallyText(outcome.Pair);
    Log(outcome, figures);
    if (program.flags.AutoStartSwitch && !program.flags.ListOnly) {
        WriteStandardOutput("Pair " + program.pair.Dir1Path + " - " + program.pair.Dir2Path + ": " +
                            TallyText(outcome.Pair));
    }
    FlushLog(program);
}

// A copy does not raise the ending, nor does a backup or a deletion, so a run with nothing else to
// report still exits with 0. In a preview the count is of planned copies.
void NoteCopied(FileContext& program, std::string_view source, std::string_view target,
                std::string_view why) {
    ++program.outcome.Pair.Copied;
    Log(program.outcome, Verb(program.flags, "Copy", "Copied") + PathPair(source, target) + " (" +
                             std::string(why) + ")");
}

void NoteBackupMade(FileContext& program, std::string_view path, std::string_view backup) {
    ++program.outcome.Pair.BackupsMade;
    // Without a backup path the line names the file alone, with no arrow.
    Log(program.outcome, Verb(program.flags, "Back Up", "Backup Made") +
                             (backup.empty() ? std::string(path) : PathPair(path, backup)));
}

void NoteDeleted(FileContext& program, std::string_view path, std::string_view why) {
    ++program.outcome.Pair.Deleted;
    Log(program.outcome, Verb(program.flags, "Delete", "Deleted") + std::string(path) + " (" +
                             std::string(why) + ")");
}

// Raises the ending to at least 1, so a single refusal keeps an unattended run from exiting with
// 0.
void NoteLeftAsItWas(FileContext& program, std::string_view what, std::string_view why) {
    ++program.outcome.Pair.LeftAsTheyWere;
    Raise(program.outcome, RunEnding::LeftAsTheyWere);
    Log(program.outcome, Verb(program.flags, "Leave As It Is", "Left As It Was") +
                             std::string(what) + " (" + std::string(why) + ")");
}

void NoteFailed(FileContext& program, std::string_view what, std::string_view why) {
    ++program.outcome.Pair.Failed;
    Raise(program.outcome, RunEnding::Failed);
    Log(program.outcome,
        Verb(program.flags, "Fail", "Failed") + std::string(what) + ": " + std::string(why));
}

void NoteRunFailed(FileContext& program, std::string_view what, std::string_view why) {
    // Counted into the run directly, because after the last pair no EndPairOutcome follows to
    // carry the pair's tally over.
    ++program.outcome.Run.Failed;
    Raise(program.outcome, RunEnding::Failed);
    Log(program.outcome,
        Verb(program.flags, "Fail", "Failed") + std::string(what) + ": " + std::string(why));
}

// Touches neither a figure nor the ending.
void NotePlanLine(RunOutcome& outcome, std::string line) {
    Log(outcome, std::move(line));
}

// Shows up in the figures only: no line is queued and the ending is not raised, since filtered
// names are no refusal.
void NoteNamesLeftOut(RunOutcome& outcome, int count) {
    outcome.Pair.NamesLeftOut += count;
}

std::string PathPair(std::string_view source, std::string_view target) {
    return std::string(source) + " -> " + std::string(target);
}

std::string TallyText(const RunTally& tally) {
    return Figure(tally.Copied, "Copied", "Copied") + ", " +
           Figure(tally.BackupsMade, "Backup Made", "Backups Made") + ", " +
           Figure(tally.Deleted, "Deleted", "Deleted") + ", " +
           Figure(tally.LeftAsTheyWere, "Left As It Was", "Left As They Were") + ", " +
           Figure(tally.Failed, "Failed", "Failed") + ", " +
           Figure(tally.NamesLeftOut, "Name Left Out", "Names Left Out");
}

std::string RunSummaryText(const FileContext& program) {
    const RunOutcome& outcome = program.outcome;
    // Cancelled is tested first, so a cancelled preview is headed "Synq Cancelled: " as well.
    const char* head = outcome.Ending == RunEnding::Cancelled ? "Synq Cancelled: "
                       : program.flags.ListOnly               ? "Synq Preview Summary: "
                                                              : "Synq Summary: ";
    return head + TallyText(outcome.Run);
}

// Reads the run's tally, which holds a pair's figures only once EndPairOutcome has added them.
std::string DoneFiguresText(const RunOutcome& outcome) {
    const RunTally& t = outcome.Run;
    const std::string figures =
        std::to_string(t.Copied) + " Copied, " + Figure(t.BackupsMade, "Backup", "Backups") + ", " +
        std::to_string(t.Deleted) + " Deleted, " + std::to_string(t.LeftAsTheyWere) +
        " Unchanged, " + std::to_string(t.Failed) + " Failed, " + std::to_string(t.NamesLeftOut) +
        " Left Out";
    return outcome.Ending == RunEnding::Cancelled ? "Cancelled - " + figures : figures;
}

int RunExitCode(const RunOutcome& outcome) {
    // The enumerators' values are the exit codes, so renumbering them changes what a calling batch
    // file sees.
    return static_cast<int>(outcome.Ending);
}
