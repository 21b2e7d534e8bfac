#include "platform/dos/early_writeback.h"

#include "platform/dos/dos_path.h"
#include "platform/dos/volume.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

// The pause between two write-backs: 10 to 250 ms gave the same gain, each write-back
// keeping the disk from the copying's own writes for a moment.
constexpr auto kPause = std::chrono::milliseconds(100);

struct EarlyWriteback::Writer {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::string> roots; // host folders, one on each disk to write back
    std::set<char> drives;
    bool stopping = false;
    std::thread thread;

    void Run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, kPause, [&] { return stopping; });
            if (stopping)
                break;
            const std::vector<std::string> now = roots;
            lock.unlock();
            for (const std::string& root : now) {
                const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (fd >= 0) {
                    (void)syncfs(fd);
                    close(fd);
                }
            }
            lock.lock();
        }
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

namespace {

// The one living EarlyWriteback's writer; only the main thread sets it.
EarlyWriteback::Writer* living = nullptr;

// Where a file open elsewhere, or a disk written back, needs no care: a local disk's file
// system. A FUSE or network volume is left to the flush at the end.
bool OnLocalDisk(const std::string& host) {
    struct statfs fs;
    return statfs(host.c_str(), &fs) == 0 &&
           (fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == XFS_SUPER_MAGIC ||
            fs.f_type == BTRFS_SUPER_MAGIC);
}

} // namespace

EarlyWriteback::EarlyWriteback() : writer_(std::make_unique<Writer>()) {
    if (!living)
        living = writer_.get();
}

EarlyWriteback::~EarlyWriteback() {
    writer_->Stop();
    if (living == writer_.get())
        living = nullptr;
}

void WriteBackDrive(char drive) {
    if (!living || living->stopping || !living->drives.insert(drive).second)
        return;
    auto location = LocateDosPath(std::string(1, drive) + ":\\");
    std::string host;
    if (!location || location->Owner->Resolve(location->Inside(), host) != Resolution::Found ||
        !OnLocalDisk(host))
        return;
    std::unique_lock lock(living->mutex);
    living->roots.push_back(host);
    if (living->thread.joinable())
        return;
    try {
        living->thread = std::thread([writer = living] { writer->Run(); });
    } catch (const std::system_error&) {
        // Without it, the flush at the end writes everything.
    }
}

void StopEarlyWriteback() {
    if (living)
        living->Stop();
}
