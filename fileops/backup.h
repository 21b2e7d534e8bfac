// BackUpFile: keeps a file that a Synq is about to overwrite under a backup name beside it.
#pragma once

#include <string_view>

struct Program;

// path is the full short DOS path of the file. Backups (".BAK", ".~xx") are not backed up
// again. A failure is reported with "Cannot Back Up File"; the caller learns nothing.
void BackUpFile(Program& program, std::string_view path);
