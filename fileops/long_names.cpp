// Until the 32-bit find functions are bound, no file is seen with a long name, so every
// transfer and backup takes the short-name road; that is also what a system without long
// names does.
#include "fileops/long_names.h"

#include "fileops/copy_methods.h"
#include "shell/program.h"

bool LongNamesActive(const Program& program) {
    return program.flags.IsWin95 != 0 && program.options.UseLongFileNames == 1;
}

LongNameLookup LookUpLongName(Program&, std::string_view) {
    return {};
}

void CheckLongNames(Program& program, std::string_view source, std::string_view,
                    TransferState& state) {
    LongNameLookup sourceName = LookUpLongName(program, source);
    if (!sourceName.HasLongName()) {
        return;
    }
    state.SourceHasLongName = true;
    state.SourceLongName = sourceName.longName;
}

// Reached only for a source with a long name; refuses the file rather than copying it under
// a name the other side would not recognise.
void LongNameCopy(Program&, std::string_view, std::string_view, TransferState& state) {
    state.LongNameRefused = true;
}

// Like every failed long-name backup, this one reports nothing; the file stays in place.
void BackUpUnderLongName(Program&, std::string_view, std::string_view) {}
