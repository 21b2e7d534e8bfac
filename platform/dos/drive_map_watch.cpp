#include "platform/dos/drive_map_watch.h"

#include "platform/ascii_case.h"
#include "platform/dos/volume_kind.h"
#include "platform/dos/watch_release.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFileEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                 IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_UNMOUNT | IN_ONLYDIR | IN_DONT_FOLLOW;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A forked child shares the parent's descriptors, and a report one of them reads the other
// never sees; so a child watches afresh.
bool& Forked() {
    static bool forked = [] {
        pthread_atfork(nullptr, nullptr, [] { Forked() = true; });
        return false;
    }();
    return forked;
}

// Only a real folder of this machine's disks reports every change to its names and files, and
// only a file that is no link is watched through its folder.
bool Watchable(const std::string& file) {
    struct stat st {};
    const std::string folder = FolderOf(file);
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return false;
    return ChangesAreReported(VolumeKindAt(folder));
}

} // namespace

DriveMapWatch::~DriveMapWatch() {
    if (notify_ >= 0 && !Forked()) {
        CloseWatchAsTheProgramEnds(notify_);
        notify_ = -1;
    }
    Close();
}

void DriveMapWatch::Close() {
    if (notify_ >= 0)
        close(notify_);
    if (mountInfo_ >= 0)
        close(mountInfo_);
    notify_ = mountInfo_ = -1;
}

void DriveMapWatch::Arm(const std::string& winIni, const std::string& fstab,
                        const std::string& mountInfo) {
    Close();
    Forked() = false;
    // Another table than the kernel's (a test's) tells of no change: it is read at every look.
    if (mountInfo.rfind("/proc/", 0) != 0 || !Watchable(winIni) || !Watchable(fstab))
        return;
    winIniName_ = NameOf(winIni);
    fstabName_ = NameOf(fstab);
    notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    mountInfo_ = open(mountInfo.c_str(), O_RDONLY | O_CLOEXEC);
    if (notify_ < 0 || mountInfo_ < 0 ||
        inotify_add_watch(notify_, FolderOf(winIni).c_str(), kFileEvents) < 0 ||
        inotify_add_watch(notify_, FolderOf(fstab).c_str(), kFileEvents) < 0) {
        Close();
    }
}

bool DriveMapWatch::Relevant(const char* name) const {
    // WIN.INI is found ignoring case; a report of another file of either folder is no change.
    return EqualsIgnoringCase(name, winIniName_) || EqualsIgnoringCase(name, fstabName_);
}

bool DriveMapWatch::Quiet() {
    if (notify_ < 0 || Forked())
        return false;
    // The mount table's condition is cleared as it is reported, so it is taken only once.
    pollfd watched[2] = {{notify_, POLLIN, 0}, {mountInfo_, POLLPRI, 0}};
    const int ready = poll(watched, 2, 0);
    if (ready == 0)
        return true;
    bool quiet = ready > 0 && watched[1].revents == 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(notify_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A lost report, a folder gone or moved, or a report on the file itself.
            if ((event->mask &
                 (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0 ||
                event->len == 0 || Relevant(event->name)) {
                quiet = false;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // A folder that is gone or moved cannot report any more: the next build watches anew.
    if (!quiet)
        Close();
    return quiet;
}
