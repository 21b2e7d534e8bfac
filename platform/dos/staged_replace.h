// The one way a file of the host is replaced in the tree (settings, option files, the
// installer's expansion, menu files): its new contents, complete in a temporary file beside it,
// reach the medium before the rename that puts them in the target's place, and the folder's
// entry follows. Copies and backups of a Synq keep the same rule through the DOS layer
// (DosCommit before ReplaceFile).
#pragma once

#include <string>

// Flushes and closes fd (the open temporary file tempHost), then renames it over targetHost
// and flushes the folder. On any failure the temporary file is removed and the target is as
// it was. 0 or the errno value.
int CommitStagedReplace(int fd, const std::string& tempHost, const std::string& targetHost);
