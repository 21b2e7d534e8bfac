// The preview (/L): a Synq over the pairs of the chosen mode that copies, backs up, deletes
// and creates nothing, takes the unattended answer at every question, and lists instead what
// it would do, file by file. It writes nothing at all: no settings or option file repair, no
// stored directories, no log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct RunOutcome;
struct SynqContext;

// Holds every profile write back and answers every message box as no one could, listing it;
// EndPreview lets them go again.
void BeginPreview(RunOutcome& outcome);
void EndPreview();

// A question the preview answered as no one could: it and its answer go into the plan.
void NotePreviewQuestion(RunOutcome& outcome, std::string_view caption, std::string_view text,
                         std::string_view answer);

// A directory the preview would create: it is listed and then read as an empty one.
void NotePlannedDirectory(RunOutcome& outcome, std::string_view path);
bool IsPlannedDirectory(const RunOutcome& outcome, std::string_view path);

// The plan, on standard output under /A, otherwise in its own window (DIALOG_PLAN).
void ShowPlan(SynqContext& program);
