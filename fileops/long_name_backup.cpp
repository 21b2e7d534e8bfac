// The long-name rule of a backup: a copy of the file under a long backup name that keeps the
// file's alias number; the file itself stays in place.
#include "fileops/alias_creation.h"
#include "fileops/backup.h"
#include "fileops/file_context.h"
#include "fileops/long_names.h"
#include "fileops/run_outcome.h"
#include "fileops/win32_functions.h"
#include "platform/user/message_box.h"

namespace {

constexpr DWORD kArchiveOnly = 0x20;
constexpr std::size_t kMaxBackupExtension = 21;
constexpr std::string_view kBak = ".BAK";

struct BackupName {
    std::string name;      // B: the backup's long name
    std::string extension; // X: the extension that replaced the long name's own
    std::string stem;      // the long name before its first period
};

BackupName MakeBackupName(std::string_view longName) {
    BackupName backup;
    const std::size_t period = longName.find('.');
    backup.stem = std::string(longName.substr(0, period));
    if (period == std::string_view::npos || period + 1 == longName.size()) {
        backup.extension = std::string(kBak);
        backup.name = backup.stem + backup.extension;
        return backup;
    }
    backup.extension = ".~" + std::string(longName.substr(period + 1));
    if (backup.extension.size() > kMaxBackupExtension) {
        backup.extension.resize(kMaxBackupExtension);
    }
    // The backup name keeps the length of the long name: the extension's last character goes.
    backup.name = (backup.stem + backup.extension).substr(0, longName.size());
    return backup;
}

} // namespace

void BackUpUnderLongName(FileContext& program, std::string_view path, std::string_view longName) {
    const SplitDosPath parts = SplitPathParts(path);
    const BackupName backup = MakeBackupName(longName);
    const std::string backupPath = parts.directory + backup.name;
    const std::string source(path);

    bool copied = false;
    auto create = [&] {
        copied = CopyFile(program, source, backupPath, CopyOverwrite::Allowed) != 0;
        if (copied && !program.options.OverwriteReadOnly) {
            SetFileAttributes(program, backupPath, kArchiveOnly);
        }
    };
    const int wanted = AliasNumber(parts.name);
    if (wanted == 1) {
        create();
    } else {
        const std::size_t candidateLength =
            path.size() + (backup.extension == kBak ? kBak.size() : 0);
        AliasScheme scheme;
        scheme.candidate = [&](int number) {
            std::string candidate =
                parts.directory + WithAliasNumber(parts.name, number) + backup.extension;
            return candidate.substr(0, candidateLength);
        };
        scheme.placeholder = [&](int counter) {
            const std::string name = PlaceholderName(backup.stem, counter);
            return name.empty() ? name : parts.directory + name + backup.extension;
        };
        scheme.kind = PlaceholderKind::File;
        scheme.create = create;
        CreateWithAlias(program, wanted, scheme);
    }
    // The short-name rule reports a backup it could not make; so does this one, and the file
    // is then not overwritten without the backup the user asked for.
    if (!copied) {
        ReportBackupNotMade(program, path);
    } else {
        program.pair.BackupPaths.push_back(backupPath);
        program.pair.BackedUpFiles.emplace_back(path);
        NoteBackupMade(program, path, backupPath);
    }
}
