// The Delete Pair action and the report of an erase that failed.
#include "engine/pair_run.h"
#include "engine/pair_run_steps.h"
#include "engine/synq_context.h"
#include "fileops/readable_file.h"
#include "fileops/run_outcome.h"
#include "platform/dos/file_io.h"
#include "platform/user/cursor.h"
#include "platform/user/message_box.h"
#include "settings/debug_alert.h"

namespace {

void OfferErase(SynqContext& program, const std::string& path) {
    // Being openable for reading stands for existence here, so a file that is present but cannot
    // be opened is also reported as not located.
    if (!CanOpenForReading(path)) {
        MessageBox(nullptr,
                   "The File " + path + " Cannot Be Located - It May Not Have Been Created Yet",
                   "Cannot Locate Delete Target", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int answer = MessageBox(nullptr, "Erase The File " + path + " ?", "Delete Confirmation",
                                  MB_YESNO | MB_ICONQUESTION);
    DebugAlert(program, path, "ThisPassPath");
    if (answer != IDYES) {
        NoteLeftAsItWas(program, path, "Delete Pair, Not Confirmed");
        return;
    }
    // A listing run still asks the question, then records the deletion without touching the disk.
    if (program.flags.ListOnly) {
        NoteDeleted(program, path, "Delete Pair");
        return;
    }
    // Whether the file went is seen by looking for it, as the report does.
    (void)DosErase(path);
    ReportFileNotErased(path);
    // The report above only shows a message; this second look decides what the run's record says.
    if (CanOpenForReading(path)) {
        NoteFailed(program, path, "The File Could Not Be Erased");
    } else {
        NoteDeleted(program, path, "Delete Pair");
    }
    DebugAlert(program, path, "ThisPassPath");
}

} // namespace

// Silent when the file can no longer be opened, so it is meant to be called after the erase.
void ReportFileNotErased(const std::string& path) {
    if (!CanOpenForReading(path))
        return;
    MessageBox(nullptr, "The File " + path + " Could Not Be Erased", "Error",
               MB_OK | MB_ICONEXCLAMATION);
}

void DeletePairFiles(SynqContext& program, std::string_view dir1File, std::string_view dir2File) {
    const bool confirming = program.options.ConfirmEveryFile != 0;
    HCURSOR previous = nullptr;
    // The wait cursor and Busy span both questions and are put back afterwards; without
    // ConfirmEveryFile neither is touched.
    if (confirming) {
        previous = SetCursor(LoadCursor(0, IDC_WAIT));
        program.run.Busy = 1;
    }
    OfferErase(program, std::string(dir1File));
    // Asked whatever became of the first file, so the user may erase either one, both or neither.
    OfferErase(program, std::string(dir2File));
    if (confirming) {
        SetCursor(previous);
        program.run.Busy = 0;
    }
}
