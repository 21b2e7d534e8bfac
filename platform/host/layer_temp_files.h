// The layer's own temporary files: a staged copy or settings write lives beside its target
// under a name no directory search reports, until it replaces the target or is erased.
#pragma once

#include "platform/host/held_folder.h"

#include <string>
#include <string_view>
#include <sys/types.h>

// True for the names of the layer's own temporary files, which no search reports.
bool IsLayerTempName(std::string_view name);

// A new file in the host folder under a name IsLayerTempName knows, opened for reading and
// writing and locked until it is closed: its descriptor, with its host path in hostPath; -1
// with errno set on failure. Such files of the folder that nobody holds (left by a killed
// run) are removed first.
[[nodiscard]] int CreateLayerTempFile(const std::string& hostFolder, std::string& hostPath);

// As CreateLayerTempFile, in a held folder; the new file's name is returned in name.
[[nodiscard]] int CreateLayerTempFileIn(const HeldFolder& folder, std::string& name);

// A new file in the held folder that has no name yet (O_TMPFILE), opened for reading and
// writing: it takes a name only through LinkUnnamedFile, so a killed writer leaves nothing
// behind. -1 with errno set where the folder's file system offers no such files (EOPNOTSUPP,
// EISDIR, EINVAL) or on failure. The folder is cleared of abandoned temporary files as above.
[[nodiscard]] int CreateUnnamedFileIn(const HeldFolder& folder);

// Gives the unnamed file open as fd the name in the folder open as folderFd; an entry of that
// name is never replaced (EEXIST). 0, or -1 with errno set.
[[nodiscard]] int LinkUnnamedFile(int fd, int folderFd, const std::string& name);

// The bare creation of CreateUnnamedFileIn, safe on any thread: the folder is neither cleared
// nor its new file's bits noted.
[[nodiscard]] int OpenUnnamedFileIn(int folderFd);
// Clears the held folder of abandoned temporary files, once per process, as the creations
// above do, for files that are made by OpenUnnamedFileIn.
void ClearAbandonedTemps(const HeldFolder& folder);
// Gives the unnamed file open as fd a temporary name of the layer's own in the held folder,
// in name, and locks it as CreateLayerTempFileIn locks its files: fd, or -1 with errno set.
[[nodiscard]] int NameUnnamedAsTemp(int fd, const HeldFolder& folder, std::string& name);

// The permission bits the file just made as fd by CreateUnnamedFileIn was given at its
// creation, where they are known without a look at the file: 0666 less the process's umask, in
// a folder without a default ACL (which gives new files bits of its own). Told once, for the
// last file made on this thread; false otherwise, and always for a file made with a name.
[[nodiscard]] bool TakeCreationMode(int fd, mode_t& mode);
