// The messages of a file transfer: each offers OK (go on with the pair) or Cancel (end it).
#pragma once

#include <initializer_list>
#include <string_view>

struct RunState;

// Each shows its message (caption "Error", OK and Cancel, exclamation) and sets AbortPair when
// the answer is Cancel.
void ReportCannotOpenForReading(RunState& run, std::string_view source);
void ReportCannotOpenForWriting(RunState& run, std::string_view target);
void ReportCannotExecuteCopy(RunState& run, std::string_view source, std::string_view target);
void ReportReadOnlyWarning(RunState& run, std::string_view target);

// Shows the pieces joined, whole, as a message of this kind (Cancel sets AbortPair); for the
// long-name messages, which have the same caption, style and answers.
void AskAboutTransfer(RunState& run, std::initializer_list<std::string_view> pieces);
