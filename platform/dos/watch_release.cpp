#include "platform/dos/watch_release.h"

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Closes every descriptor but keep and gone.
void CloseAllBut(int keep, int gone) {
    const unsigned low = static_cast<unsigned>(keep < gone ? keep : gone);
    const unsigned high = static_cast<unsigned>(keep < gone ? gone : keep);
    if (low > 0)
        syscall(SYS_close_range, 0u, low - 1, 0u);
    if (high > low + 1)
        syscall(SYS_close_range, low + 1, high - 1, 0u);
    syscall(SYS_close_range, high + 1, ~0u, 0u);
}

// A fork that runs none of the handlers registered for forks: the program is ending and what
// they would touch may be gone. The child makes only system calls.
pid_t BareFork() {
    return static_cast<pid_t>(syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
}

} // namespace

void CloseWatchAsTheProgramEnds(int fd) {
    // The holder waits for the end of a pipe whose other end closes with the program, and is
    // no child of the program's, so that nobody waits for it.
    int gone[2];
    if (pipe(gone) == 0) {
        const pid_t middle = BareFork();
        if (middle == 0) {
            if (BareFork() == 0) {
                // Nor does it keep a folder or a disk busy.
                if (chdir("/") != 0) {
                }
                CloseAllBut(fd, gone[0]);
                char byte;
                while (read(gone[0], &byte, 1) < 0 && errno == EINTR) {
                }
                _exit(0);
            }
            _exit(0);
        }
        close(gone[0]);
        if (middle > 0)
            waitpid(middle, nullptr, 0);
        else
            close(gone[1]);
    }
    close(fd);
}
