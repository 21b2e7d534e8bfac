// HostVolume's services for staged writes: a second name for a file (backups) and the flush
// of the whole volume.
#include "platform/dos/dos_error.h"
#include "platform/dos/find.h"
#include "platform/dos/volume.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HostFolderOf(const std::string& host) {
    auto slash = host.find_last_of('/');
    return slash == 0 ? std::string("/") : host.substr(0, slash);
}

// Errors that say the file system keeps one name per file (FAT, exFAT and the like).
bool MeansNoLinks(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
}

} // namespace

int HostVolume::LinkOver(std::string_view path, std::string_view linkPath) {
    std::string host, linkHost;
    VolumeEntry entry;
    bool replaces = false;
    if (int err = Lookup(path, host, entry))
        return err;
    if (entry.Attr & faDirectory)
        return DOS_ACCESS_DENIED;
    switch (Resolve(linkPath, linkHost)) {
    case Resolution::FolderMissing:
    case Resolution::NotAFolder:
        return DOS_PATH_NOT_FOUND;
    case Resolution::Found: {
        VolumeEntry old;
        const std::string name = linkHost.substr(linkHost.find_last_of('/') + 1);
        if (!StatResolved(linkHost, name, old) || (old.Attr & (faDirectory | faReadOnly)))
            return DOS_ACCESS_DENIED;
        // Already a second name of the file (a run killed after its backups): a rename of one
        // name of a file over another does nothing at all.
        struct stat a, b;
        if (stat(host.c_str(), &a) == 0 && stat(linkHost.c_str(), &b) == 0 &&
            a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
            return 0;
        }
        replaces = true;
        break;
    }
    case Resolution::LastMissing:
        break;
    }
    // The link is made under a fresh temporary name and renamed into place, so that an older
    // file of the link's name stays until the new one stands. The name is taken from a new
    // temporary file, which the link then replaces.
    std::string tempHost;
    const int fd = CreateLayerTempFile(HostFolderOf(linkHost), tempHost);
    if (fd < 0)
        return DosErrorFromErrno(errno);
    close(fd);
    unlink(tempHost.c_str());
    // A link inside the drive leads to the file meant; the second name is the file's own.
    if (linkat(AT_FDCWD, host.c_str(), AT_FDCWD, tempHost.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const int err = errno;
        return MeansNoLinks(err) ? DOS_INVALID_FUNCTION : DosErrorFromErrno(err);
    }
    // Where the DOS view sees no file, an invisible entry of the name (a FIFO, a dangling
    // link) may still be there; it is not lost to the link.
    const unsigned flags = replaces ? 0 : RENAME_NOREPLACE;
    if (renameat2(AT_FDCWD, tempHost.c_str(), AT_FDCWD, linkHost.c_str(), flags) != 0) {
        const int err = errno;
        unlink(tempHost.c_str());
        return DosErrorFromErrno(err);
    }
    return 0;
}

int HostVolume::Flush() {
    const int fd = open(HostRoot().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return DosErrorFromErrno(errno);
    const int result = syncfs(fd) == 0 ? 0 : DosErrorFromErrno(errno);
    close(fd);
    return result;
}
