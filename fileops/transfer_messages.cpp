/*
 * Builds the texts of the transfer messages and turns the user's answer into a flag. Each Report
 * function lists fixed text and paths in order, Compose joins them and Ask shows the result;
 * AskAboutTransfer takes the same path with its caller's pieces. No answer is returned: callers
 * find it in the run's AbortPair.
 */
#include "fileops/transfer_messages.h"

#include "common/text_builder.h"
#include "platform/user/message_box.h"
#include "settings/run_flags.h"

#include <initializer_list>
#include <string>

namespace {

// Ends the sentence begun by the piece before it, which therefore closes with a space.
constexpr const char* kContinueOrCancel =
    "In This Directory Or Press Cancel To Terminate This Synq.";

// The builder is made exactly as large as the pieces, so that no path is ever cut.
std::string Compose(std::initializer_list<std::string_view> pieces) {
    // The sizes are summed first to give the builder its room: "Cannot Open " (12) and "C:\A.TXT"
    // (8) take 20.
    std::size_t length = 0;
    for (std::string_view piece : pieces) {
        length += piece.size();
    }
    TextBuilder text(static_cast<std::uint16_t>(length));
    for (std::string_view piece : pieces) {
        // A string_view need not end in a NUL, and AppendText gets a bare pointer, so a terminated
        // copy is passed.
        text.AppendText(std::string(piece).c_str());
    }
    return text.Text();
}

void Ask(RunState& run, const std::string& text) {
    // OK leaves AbortPair untouched, so it does not undo an earlier Cancel.
    if (MessageBox(nullptr, text, "Error", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
        run.AbortPair = 1;
    }
}

} // namespace

void AskAboutTransfer(RunState& run, std::initializer_list<std::string_view> pieces) {
    Ask(run, Compose(pieces));
}

void ReportCannotOpenForReading(RunState& run, std::string_view source) {
    Ask(run, Compose({"Cannot Open ", source,
                      " For Reading.  Press OK To Continue With The Rest Of The Files ",
                      kContinueOrCancel}));
}

void ReportCannotOpenForWriting(RunState& run, std::string_view target) {
    Ask(run, Compose({"Cannot Open ", target,
                      " For Writing.  Press OK To Continue With The Rest Of The Files ",
                      kContinueOrCancel}));
}

void ReportCannotExecuteCopy(RunState& run, std::string_view source, std::string_view target) {
    Ask(run, Compose({"Cannot Execute Copy Of ", source, " To ", target,
                      ".  Press OK To Continue With The Rest Of The Files ", kContinueOrCancel}));
}

void ReportReadOnlyWarning(RunState& run, std::string_view target) {
    Ask(run,
        Compose({"Cannot Modify The File Attributes Of ", target,
                 ".  You Are Running With The /O Switch Set Indicating The Likelihood ",
                 "That Read-Only Files May Be Encountered.  Your System Configuration Prevents ",
                 "SynqR From Modifying The Attributes Of The File Above To Clear The Read-Only ",
                 "Attribute (If It Exists).  The Synq Of This File May Fail. ",
                 "Press OK To Continue With The Rest Of The Files ", kContinueOrCancel}));
}
