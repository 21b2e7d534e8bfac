#include "platform/dos/staged_replace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The rename's entry must reach the disk too, or a crash can bring back the old name. A
// failure here is not reported: the new contents are already in place.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

int CommitStagedReplace(int fd, const std::string& tempHost, const std::string& targetHost) {
    // The whole file, its mode and times included, so that the name never leads to a file
    // without its contents after a power loss.
    int error = fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(tempHost.c_str(), targetHost.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(tempHost.c_str());
        return error;
    }
    SyncFolder(FolderOf(targetHost));
    return 0;
}
