// RunOutcome: what a Synq run did, pair by pair, as the engine reports it at the moment each
// copy, backup, deletion, refusal or failure happens. It gives the figures of the summaries,
// the lines of the run log and the exit code of an unattended run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FileContext;

// The figures of one pair or of a whole run.
struct RunTally {
    int Copied = 0;
    int BackupsMade = 0;
    int Deleted = 0;
    int LeftAsTheyWere = 0; // by a choice, a refusal or a question taken unattended
    int Failed = 0;
    int NamesLeftOut = 0; // names the filters kept out of the tables

    void Add(const RunTally& other);
};

// How an unattended run ended, its exit code; where several apply, the highest.
enum class RunEnding : int { InStep = 0, LeftAsTheyWere = 1, Failed = 2, Cancelled = 3 };

struct RunOutcome {
    RunTally Pair;
    RunTally Run;
    RunEnding Ending = RunEnding::InStep;
    int PairsRun = 0;
    int RunsDone = 0;
    // The log lines of the pair under way, written when it ends.
    std::vector<std::string> PendingLog;
    // The run flags and the count of unattended answers as the pair or run found them, so
    // that what is set during it can be told from what an earlier run left.
    bool PairCancelSeen = false;
    bool PairStopSeen = false;
    int UnattendedAtStart = 0;
    // The last line the summaries wrote for the run, for the Done dialog.
    std::string LastRunFigures;
    bool LogFailureShown = false;
    // In a preview (/L): the lines that would have gone to the log, the plan it lists, and
    // the directories it would have created.
    std::vector<std::string> Plan;
    std::vector<std::string> PlannedDirectories;
};

// Marks of the run and of each pair; EndSynqRun writes the log and sets the ending.
void BeginSynqRun(FileContext& program);
void EndSynqRun(FileContext& program);
void BeginPairOutcome(FileContext& program);
void EndPairOutcome(FileContext& program);

// The actions, each with the paths it concerns; why is a short reason for the log.
void NoteCopied(FileContext& program, std::string_view source, std::string_view target,
                std::string_view why);
void NoteBackupMade(FileContext& program, std::string_view path, std::string_view backup);
void NoteDeleted(FileContext& program, std::string_view path, std::string_view why);
void NoteLeftAsItWas(FileContext& program, std::string_view what, std::string_view why);
void NoteFailed(FileContext& program, std::string_view what, std::string_view why);
// A failure of the run as a whole, after its last pair (the flush of the drives written).
void NoteRunFailed(FileContext& program, std::string_view what, std::string_view why);
void NoteNamesLeftOut(RunOutcome& outcome, int count);
// A line of the run's record as it stands (a preview's question, say).
void NotePlanLine(RunOutcome& outcome, std::string line);

// "source -> target", the form the log gives a pair of paths.
std::string PathPair(std::string_view source, std::string_view target);

// "3 Copied, 1 Backup Made, 0 Deleted, 2 Left As They Were, 0 Failed, 4 Names Left Out".
std::string TallyText(const RunTally& tally);
// The run's summary line, "Synq Summary: " and the figures, or "Synq Cancelled: ...".
std::string RunSummaryText(const FileContext& program);

// The run's figures as the Done dialog's one line holds them: "3 Copied, 1 Backup, 0 Deleted,
// 2 Unchanged, 0 Failed, 4 Left Out", after "Cancelled - " when the run was cancelled.
std::string DoneFiguresText(const RunOutcome& outcome);

// The exit code of an unattended run.
int RunExitCode(const RunOutcome& outcome);
