/*
 * Keeps a table of numbered handles over the copying functions, each handle standing for either a
 * source being read or a staged target. LZOpenFile turns a DOS path into a host path and fills an
 * entry, CopyLZFile joins a source entry to a target entry, and LZClose releases what the entry
 * still holds. Failures to open are reported both in the OFSTRUCT and as the current DOS error.
 */
#include "platform/lz/lzexpand.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/lz/lz_copy.h"

#include <cerrno>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

struct LzFile {
    int fd = -1;         // the source's descriptor (OF_READ)
    StagedTarget staged; // the target's temporary file (OF_CREATE)
    bool isTarget = false;
};

// The open LZ handles of this process, as LZEXPAND keeps them for a task.
std::map<HFILE, LzFile>& Files() {
    static std::map<HFILE, LzFile> files;
    return files;
}

// Counts up from 1 without reusing closed numbers, and so stays apart from the negative error
// codes.
HFILE NextHandle() {
    static HFILE next = 1;
    return next++;
}

HFILE Refuse(OFSTRUCT& reOpen, int dosError) {
    reOpen.nErrCode = static_cast<WORD>(dosError);
    SetDosError(dosError);
    return LZERROR_BADINHANDLE;
}

// The pointer stays good while other handles come and go, since a std::map does not move its
// elements.
LzFile* Find(HFILE handle) {
    auto it = Files().find(handle);
    return it == Files().end() ? nullptr : &it->second;
}

} // namespace

int LZStart() {
    return 1;
}

void LZDone() {}

HFILE LZOpenFile(std::string_view fileName, OFSTRUCT& reOpen, WORD style) {
    reOpen.nErrCode = 0;
    std::optional<std::string> dosPath = FullDosPath(fileName);
    std::optional<std::string> hostPath = HostPathOf(fileName);
    if (!dosPath || !hostPath) {
        return Refuse(reOpen, DOS_PATH_NOT_FOUND);
    }
    // Filled in before the file is opened, so a refused open still reports the full path.
    reOpen.szPathName = *dosPath;

    LzFile file;
    // A style without the OF_CREATE bit opens a source for reading.
    if ((style & OF_CREATE) != 0) {
        int error = StageTarget(*hostPath, file.staged);
        if (error != 0) {
            return Refuse(reOpen, error == EISDIR ? DOS_ACCESS_DENIED : DosErrorFromErrno(error));
        }
        file.isTarget = true;
    } else {
        file.fd = OpenSourceFile(*hostPath);
        if (file.fd < 0) {
            int error = errno;
            return Refuse(reOpen, error == EISDIR || error == EINVAL ? DOS_ACCESS_DENIED
                                                                     : DosErrorFromErrno(error));
        }
    }
    HFILE handle = NextHandle();
    Files().emplace(handle, std::move(file));
    SetDosError(DOS_OK);
    return handle;
}

// One source may feed several targets, as each copy reads from its start. A target handle takes
// one copy: success or failure empties its staged record, and a second call gets
// LZERROR_BADOUTHANDLE.
long CopyLZFile(HFILE source, HFILE target) {
    LzFile* in = Find(source);
    LzFile* out = Find(target);
    if (in == nullptr || in->isTarget) {
        return LZERROR_BADINHANDLE;
    }
    if (out == nullptr || !out->isTarget || out->staged.fd < 0) {
        return LZERROR_BADOUTHANDLE;
    }
    long result = ExpandOrCopyFd(in->fd, out->staged.fd);
    if (result < 0) {
        DiscardStagedTarget(out->staged);
    } else if (CommitStagedTarget(out->staged, in->fd) != 0) {
        result = LZERROR_WRITE;
    }
    return result;
}

void LZClose(HFILE file) {
    auto it = Files().find(file);
    if (it == Files().end()) {
        return;
    }
    // After a successful copy the staged record is already empty, so the discard does nothing and
    // the new target stays.
    if (it->second.isTarget) {
        DiscardStagedTarget(it->second.staged);
    } else if (it->second.fd >= 0) {
        close(it->second.fd);
    }
    Files().erase(it);
}
