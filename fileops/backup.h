// BackUpFile: keeps a file that a Synq is about to overwrite under a backup name beside it.
#pragma once

#include "platform/types.h"

#include <string_view>

struct FileContext;
struct PairState;

// path is the full short DOS path of the file. Backups (".BAK", ".~xx") are not backed up
// again. The file keeps its name and contents: the backup is a second name of it, or a copy
// where the volume has no second names. A backup that could not be made is reported by name,
// and the file is then left as it is for the rest of the pair.
void BackUpFile(FileContext& program, std::string_view path);

// Reports that the backup of path could not be made, and keeps the file from being
// overwritten in this pair.
void ReportBackupNotMade(FileContext& program, std::string_view path);

// A backup that is a second name of its file shares the file's attributes; when the copy
// cleared them to replace a read-only file, the backup gets the file's own back.
void KeepBackupAttributes(const PairState& pair, std::string_view file, WORD attr);

// False for a file this pair must leave as it is: a backup made in this pair (the other side's
// backup of the same name is that side's own) or a file whose backup could not be made.
bool MayOverwrite(const PairState& pair, std::string_view target);
