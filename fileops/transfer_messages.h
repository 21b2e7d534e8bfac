// The messages of a file transfer: each offers OK (go on with the pair) or Cancel (end it).
#pragma once

#include <initializer_list>
#include <string_view>

struct FileContext;

// Each shows its message (caption "Error", OK and Cancel, exclamation) and sets AbortPair when
// the answer is Cancel.
void ReportCannotOpenForReading(FileContext& program, std::string_view source);
void ReportCannotOpenForWriting(FileContext& program, std::string_view target);
void ReportCannotExecuteCopy(FileContext& program, std::string_view source,
                             std::string_view target);
void ReportReadOnlyWarning(FileContext& program, std::string_view target);

// Shows the pieces joined, whole, as a message of this kind (Cancel sets AbortPair); for the
// long-name messages, which have the same caption, style and answers.
void AskAboutTransfer(FileContext& program, std::initializer_list<std::string_view> pieces);
