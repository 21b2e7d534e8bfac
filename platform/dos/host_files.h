// Helpers the DOS families share over host files (platform/dos only).
#pragma once

#include "platform/ascii_case.h"
#include "platform/dos/volume_kind.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// The DOS attributes of a host file whose stat is st and whose host name is name.
// folderFd, when not -1, is the file's folder open, and name its entry there; folderKind, when
// given, the kind of that folder's file system (a listing tells it once for all its entries).
WORD HostAttributes(const std::string& host, std::string_view name, const struct stat& st,
                    int folderFd = -1, std::optional<VolumeKind> folderKind = std::nullopt);
// Whether a file time lies far enough back that any later change must give the file another
// one: past the clock's coarse tick (a few milliseconds), or two seconds where stamps have no
// fraction (FAT). A change time cannot be set by anyone, so a file whose settled change time
// is the same as before has not been changed since.
bool IsSettledTime(const timespec& time);
// Sets the DOS attributes of an existing host file; 0 or the DOS code.
[[nodiscard]] int SetHostAttributes(int heldFd, const struct stat& st, std::string_view name,
                                    WORD attr);

// The permission bits a copy of a file with mode sourceMode is given: the source's, the owner
// keeping the right to write (read-only is the attribute step's to settle).
inline unsigned CopyModeOf(unsigned sourceMode) {
    return (sourceMode & 0777) | S_IWUSR;
}

// The state of the open file of handle as the layer last looked at it, when nothing was written
// through the handle since (a staged copy once its time is set); nullptr otherwise. made tells
// whether it is a file the layer has just made for itself.
const struct stat* KeptStateOf(int handle, bool& made);

// While one lives on this thread, a Replace on a local disk keeps the file it replaces open
// and hands it over here, so that the file is freed only when the holder closes it (on a
// thread of its own) instead of within the rename. A descriptor not taken is closed.
class ReplacedFileHold {
public:
    ReplacedFileHold();
    ~ReplacedFileHold();
    ReplacedFileHold(const ReplacedFileHold&) = delete;
    ReplacedFileHold& operator=(const ReplacedFileHold&) = delete;

    // The descriptor of the replaced file, or -1; the caller closes it.
    int Take();
    // The hold of this thread, or nullptr.
    static ReplacedFileHold* Current();
    void Keep(int fd);

private:
    int fd_ = -1;
    ReplacedFileHold* outer_;
};

// The components of a volume path ("\a\b" gives a, b; "\" gives none).
std::vector<std::string_view> SplitVolumePath(std::string_view path);
// The volume path of folder joined with name.
std::string JoinVolumePath(std::string_view folder, std::string_view name);
