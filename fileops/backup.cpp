#include "fileops/backup.h"

#include "fileops/file_context.h"
#include "fileops/file_step_hook.h"
#include "fileops/long_names.h"
#include "fileops/run_outcome.h"
#include "platform/ascii_case.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/staged_write.h"
#include "platform/user/message_box.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBackupCopyBlock = 64 * 1024;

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

bool IsBackupName(std::string_view path) {
    std::string_view extension = ExtensionOf(path);
    return EqualsIgnoringCase(extension, ".bak") || extension.starts_with(".~");
}

bool MadeInThisPair(const PairState& pair, std::string_view backup) {
    for (const std::string& made : pair.BackupPaths) {
        if (EqualsIgnoringCase(made, backup)) {
            return true;
        }
    }
    return false;
}

// Where the volume keeps one name per file, the backup is a whole copy of the file, staged
// beside it and renamed into place only when complete; the file itself is not touched.
int StageBackupCopy(std::string_view path, std::string_view backup) {
    DosHandle source = kNoHandle;
    if (int err = DosOpen(path, OpenAccess::Read, source)) {
        return err;
    }
    std::string tempPath;
    DosHandle temp = kNoHandle;
    int err = CreateTempBeside(backup, tempPath, temp);
    if (err == DOS_OK) {
        std::vector<char> buffer(kBackupCopyBlock);
        for (;;) {
            std::size_t got = 0, put = 0;
            err = DosRead(source, buffer.data(), buffer.size(), got);
            if (err != DOS_OK || got == 0) {
                break;
            }
            err = DosWrite(temp, buffer.data(), got, put);
            if (err != DOS_OK) {
                break;
            }
        }
        if (err == DOS_OK) {
            err = CopyFTime(source, temp);
        }
        if (err == DOS_OK) {
            StagedFile staged = StageDosReplace(temp, tempPath, backup);
            err = DosPlaceStaged(staged);
        } else {
            // The staged copy is dropped; the backup's error stands.
            (void)DosClose(temp);
            (void)DosErase(tempPath);
        }
    }
    // The source was only read.
    (void)DosClose(source);
    return err;
}

// The short-name rule: the last three characters XYZ become ~XY. The backup is a second name
// of the file (or a copy of it), so that the file's own name always holds it whole.
void BackUpUnderShortName(FileContext& program, std::string_view path) {
    // A name of fewer than three characters would make the rule reach into the directory part
    // and put the backup into another folder.
    const auto last = LastThreeCharacters(path);
    if (!last) {
        ReportBackupNotMade(program, path);
        return;
    }
    const std::size_t tail = (*last)[0];
    if (path[tail] == '~') {
        return;
    }
    std::string backup(path.substr(0, tail));
    backup += '~';
    backup += path.substr(tail, (*last)[2] - tail);
    // That backup keeps another file of this pair; replacing it would lose that file's old
    // contents without a word.
    if (MadeInThisPair(program.pair, backup)) {
        ReportBackupNotMade(program, path);
        return;
    }
    int err = DosLinkOver(path, backup);
    if (err == DOS_INVALID_FUNCTION) {
        err = StageBackupCopy(path, backup);
    }
    SetDosError(DOS_OK);
    if (err != DOS_OK) {
        ReportBackupNotMade(program, path);
        return;
    }
    program.pair.BackupPaths.push_back(backup);
    program.pair.BackedUpFiles.emplace_back(path);
    NoteBackupMade(program, path, backup);
    RunFileStepHook();
}

} // namespace

void ReportBackupNotMade(FileContext& program, std::string_view path) {
    program.pair.NotBackedUp.emplace_back(path);
    MessageBox(nullptr,
               "Cannot Back Up File " + std::string(path) + ".  The File Is Left As It Is.",
               "Error", MB_OK | MB_ICONEXCLAMATION);
    NoteFailed(program, path, "Cannot Back Up File");
}

bool MayOverwrite(const PairState& pair, std::string_view target) {
    for (const std::string& kept : pair.NotBackedUp) {
        if (EqualsIgnoringCase(kept, target)) {
            return false;
        }
    }
    return !MadeInThisPair(pair, target);
}

void KeepBackupAttributes(const PairState& pair, std::string_view file, WORD attr) {
    for (std::size_t i = 0; i < pair.BackedUpFiles.size(); ++i) {
        if (EqualsIgnoringCase(pair.BackedUpFiles[i], file)) {
            // The backup is whole; its attributes follow where the volume lets them.
            (void)SetFAttr(pair.BackupPaths[i], attr);
            SetDosError(DOS_OK);
        }
    }
}

void BackUpFile(FileContext& program, std::string_view path) {
    program.View().PumpMessages();
    if (IsBackupName(path)) {
        return;
    }
    if (program.flags.ListOnly) {
        NoteBackupMade(program, path, "");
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
