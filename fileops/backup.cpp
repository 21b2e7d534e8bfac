#include "fileops/backup.h"

#include "fileops/long_names.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/user/message_box.h"
#include "shell/messages.h"
#include "shell/program.h"

#include <array>
#include <optional>
#include <string>

namespace {

// The extension of a DOS path: from the first period of its last component, period included.
// It is not cut to DOS's four characters, so that "notes.bakery" is no backup.
std::string_view ExtensionOf(std::string_view path) {
    std::size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::size_t period = path.find('.', nameStart);
    return period == std::string_view::npos ? std::string_view() : path.substr(period);
}

// Where each of the last three characters of the name part of path begins, or nothing when
// the name has fewer. Host names are UTF-8, so a character is a lead byte and the
// continuation bytes after it; none is cut in two.
std::optional<std::array<std::size_t, 3>> LastThreeCharacters(std::string_view path) {
    std::size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    std::array<std::size_t, 3> starts{};
    int found = 0;
    for (std::size_t i = path.size(); i > nameStart && found < 3;) {
        --i;
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80) {
            starts[2 - found] = i;
            ++found;
        }
    }
    if (found < 3) {
        return std::nullopt;
    }
    return starts;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsBackupName(std::string_view path) {
    std::string_view extension = ExtensionOf(path);
    return EqualsIgnoringCase(extension, ".bak") || extension.starts_with(".~");
}

void ReportCannotBackUp() {
    PlainMessage(nullptr, "Cannot Back Up File", "Error", MB_OK | MB_ICONEXCLAMATION);
}

// The short-name rule: the last three characters XYZ become ~XY, and the file is renamed.
bool MadeInThisPair(const Program& program, const std::string& backup) {
    for (const std::string& made : program.pair.BackupPaths) {
        if (EqualsIgnoringCase(made, backup)) {
            return true;
        }
    }
    return false;
}

void BackUpUnderShortName(Program& program, std::string_view path) {
    // A name of fewer than three characters would make the rule reach into the directory part
    // and move the file into another folder.
    const auto last = LastThreeCharacters(path);
    if (!last) {
        ReportCannotBackUp();
        return;
    }
    const std::size_t tail = (*last)[0];
    if (path[tail] == '~') {
        return;
    }
    std::string backup(path.substr(0, tail));
    backup += '~';
    backup += path.substr(tail, (*last)[2] - tail);
    // That backup keeps another file of this pair; deleting it would lose that file's old
    // contents without a word.
    if (MadeInThisPair(program, backup)) {
        ReportCannotBackUp();
        return;
    }

    bool failed = false;
    if (CanOpenForReading(backup) && DosErase(backup) != DOS_OK) {
        failed = true;
    }
    if (DosRename(path, backup) != DOS_OK) {
        failed = true;
    }
    SetDosError(DOS_OK);
    if (failed) {
        ReportCannotBackUp();
    } else {
        program.pair.BackupPaths.push_back(backup);
    }
}

} // namespace

void BackUpFile(Program& program, std::string_view path) {
    PumpMessages(program);
    if (IsBackupName(path)) {
        return;
    }
    if (LongNamesActive(program)) {
        LongNameLookup lookup = LookUpLongName(program, path);
        if (lookup.HasLongName()) {
            BackUpUnderLongName(program, path, lookup.longName);
            return;
        }
    }
    BackUpUnderShortName(program, path);
}
