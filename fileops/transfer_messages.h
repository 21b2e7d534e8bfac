// The messages of a file transfer: each offers OK (go on with the pair) or Cancel (end it).
#pragma once

#include <string_view>

struct Program;

// Each shows its message (caption "Error", OK and Cancel, exclamation) and sets AbortPair when
// the answer is Cancel.
void ReportCannotOpenForReading(Program& program, std::string_view source);
void ReportCannotOpenForWriting(Program& program, std::string_view target);
void ReportCannotExecuteCopy(Program& program, std::string_view source, std::string_view target);
void ReportReadOnlyWarning(Program& program, std::string_view target);
