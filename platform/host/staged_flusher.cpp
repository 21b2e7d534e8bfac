#include "platform/host/staged_flusher.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct FinishedGroup {
    std::vector<int> folders;
    std::vector<int> replaced;
};

// What the flusher's threads and the owner of the files share.
struct FlushQueue {
    std::mutex mutex;
    std::condition_variable work;  // something was queued, or the threads are to end
    std::condition_variable ended; // a flush, a group or a release is over, or one is awaited
    std::deque<std::shared_ptr<EarlyFlush>> queued;
    std::deque<FinishedGroup> groups; // placed groups whose folders are still to be flushed
    std::deque<int> releases;         // descriptors of replaced files, to be closed
    std::size_t finishing = 0;        // groups and releases queued or under way
    std::size_t idle = 0;
    std::size_t awaiting = 0; // callers of AwaitFinishedGroups waiting
};

std::atomic<bool> holdUntilAwaited{false};
std::atomic<bool> holdGroupsUntilAwaited{false};
std::atomic<std::size_t> heldThatLostTheirFile{0};

// A few threads keep up with the copying. More flushes at once gain nothing on a disk that
// writes each file's entries in turn, and hold up the copying's own writes to them.
constexpr std::size_t kThreads = 4;

} // namespace

struct EarlyFlush {
    enum class Stage { Queued, Running, Over, Withdrawn };
    StagedFlush Flush;
    Stage At = Stage::Queued;
    int Error = 0;
    bool Awaited = false; // the owner waits for it, or has withdrawn it
    bool Held = false;    // a test's hold: it runs only once awaited, or its flusher ends
    std::shared_ptr<const bool> FlusherEnded;
    struct stat File {}; // under a hold, the file as it was started
    std::shared_ptr<FlushQueue> Queue;
};

namespace {

// Whether the descriptor of a flush still leads to the file it was started for: not closed,
// nor reused for another file.
bool StillTheSameFile(const EarlyFlush& flush) {
    struct stat now;
    return fstat(flush.Flush.Fd, &now) == 0 && now.st_dev == flush.File.st_dev &&
           now.st_ino == flush.File.st_ino;
}

void RunQueue(const std::shared_ptr<FlushQueue>& queue) {
    std::unique_lock lock(queue->mutex);
    for (;;) {
        while (queue->queued.empty() && queue->groups.empty() && queue->releases.empty()) {
            ++queue->idle;
            queue->work.wait(lock);
            --queue->idle;
        }
        // What the next staging waits for comes first.
        if (!queue->groups.empty()) {
            queue->ended.wait(lock, [&] { return queue->awaiting > 0 || !holdGroupsUntilAwaited; });
            // Another thread held with this one may have taken it meanwhile.
            if (queue->groups.empty())
                continue;
            FinishedGroup group = std::move(queue->groups.front());
            queue->groups.pop_front();
            lock.unlock();
            FlushFolders(group.folders);
            lock.lock();
            // The replaced files are let go by every thread at once.
            for (int fd : group.replaced)
                queue->releases.push_back(fd);
            queue->finishing += group.replaced.size();
            queue->work.notify_all();
            if (--queue->finishing == 0)
                queue->ended.notify_all();
            continue;
        }
        if (!queue->releases.empty()) {
            const int fd = queue->releases.front();
            queue->releases.pop_front();
            lock.unlock();
            close(fd);
            lock.lock();
            if (--queue->finishing == 0)
                queue->ended.notify_all();
            continue;
        }
        if (queue->queued.empty())
            continue;
        std::shared_ptr<EarlyFlush> flush = std::move(queue->queued.front());
        queue->queued.pop_front();
        // A flush withdrawn, or run by an owner that came to it first, is left.
        if (flush->At != EarlyFlush::Stage::Queued)
            continue;
        flush->At = EarlyFlush::Stage::Running;
        if (flush->Held)
            queue->ended.wait(lock, [&] { return flush->Awaited || *flush->FlusherEnded; });
        lock.unlock();
        const int error = RunStagedFlush(flush->Flush);
        if (flush->Held && !StillTheSameFile(*flush))
            ++heldThatLostTheirFile;
        lock.lock();
        flush->Error = error;
        flush->At = EarlyFlush::Stage::Over;
        queue->ended.notify_all();
    }
}

// Waits until a flush taken up by a thread is over.
void WaitUntilOver(EarlyFlush& flush, std::unique_lock<std::mutex>& lock) {
    flush.Awaited = true;
    flush.Queue->ended.notify_all();
    flush.Queue->ended.wait(lock, [&] { return flush.At == EarlyFlush::Stage::Over; });
}

} // namespace

// The threads serve every flusher of the process, so that they are made once for a run rather
// than for each pair of folders; they wait for work until the process ends. Process state of
// the layer. A forked child has none of its parent's threads and starts a pool of its own.
struct StagedFlusher::Pool {
    std::shared_ptr<FlushQueue> queue = std::make_shared<FlushQueue>();
    std::size_t threads = 0;

    // True when a thread is there to take what is queued next.
    bool ThreadFor() {
        if (queue->idle > 0 || threads >= kThreads)
            return threads > 0;
        try {
            std::thread(RunQueue, queue).detach();
            ++threads;
        } catch (const std::system_error&) {
            // The threads there are take it.
        }
        return threads > 0;
    }

    static Pool* Existing() { return current.load(); }

    static Pool& OfProcess() {
        static const bool registered = pthread_atfork(nullptr, nullptr, LeaveParentsPool) == 0;
        (void)registered;
        Pool* pool = current.load();
        if (pool)
            return *pool;
        auto* made = new Pool;
        if (current.compare_exchange_strong(pool, made))
            return *made;
        delete made;
        return *pool;
    }

private:
    // In a child: the parent's pool, its lock perhaps taken by a thread the child lacks, is
    // left as it is.
    static void LeaveParentsPool() {
        static std::vector<Pool*> left;
        left.push_back(current.exchange(nullptr));
    }

    static inline std::atomic<Pool*> current{nullptr};
};

StagedFlusher::StagedFlusher() : pool_(&Pool::OfProcess()), ended_(std::make_shared<bool>(false)) {}

StagedFlusher::~StagedFlusher() {
    // A test's held flush of this flusher's files is not kept waiting for an owner now gone.
    {
        const std::lock_guard lock(pool_->queue->mutex);
        *ended_ = true;
    }
    pool_->queue->ended.notify_all();
}

void StagedFlusher::Start(StagedFile& file) {
    // A file flushed with its whole volume waits for the group's one flush.
    if (file.Flushing || file.Fd < 0 || !FlushesBeforeRename(file) || FlushedWithItsVolume(file))
        return;
    FlushQueue& queue = *pool_->queue;
    std::unique_lock lock(queue.mutex);
    // Without a thread the group's placing flushes the file.
    if (!pool_->ThreadFor())
        return;
    auto flush = std::make_shared<EarlyFlush>();
    flush->Flush = TakeStagedFlush(file);
    flush->Held = holdUntilAwaited.load();
    flush->FlusherEnded = ended_;
    if (flush->Held)
        fstat(file.Fd, &flush->File);
    flush->Queue = pool_->queue;
    queue.queued.push_back(flush);
    file.Flushing = std::move(flush);
    lock.unlock();
    queue.work.notify_one();
}

void StagedFlusher::FinishGroup(std::vector<int> folders, std::vector<int> replaced) {
    FinishedGroup group{std::move(folders), std::move(replaced)};
    if (group.folders.empty() && group.replaced.empty())
        return;
    FlushQueue& queue = *pool_->queue;
    std::unique_lock lock(queue.mutex);
    if (!pool_->ThreadFor()) {
        lock.unlock();
        FlushFolders(group.folders);
        for (int fd : group.replaced)
            close(fd);
        return;
    }
    queue.groups.push_back(std::move(group));
    ++queue.finishing;
    lock.unlock();
    queue.work.notify_one();
}

bool AwaitFinishedGroups() {
    // Without a pool nothing was ever handed over.
    StagedFlusher::Pool* pool = StagedFlusher::Pool::Existing();
    if (!pool)
        return false;
    FlushQueue& queue = *pool->queue;
    std::unique_lock lock(queue.mutex);
    const bool pending = queue.finishing > 0;
    ++queue.awaiting;
    queue.ended.notify_all();
    queue.ended.wait(lock, [&] { return queue.finishing == 0; });
    --queue.awaiting;
    return pending;
}

int AwaitStagedFlush(StagedFile& file) {
    const std::shared_ptr<EarlyFlush> flush = std::move(file.Flushing);
    if (!flush)
        return RunStagedFlush(TakeStagedFlush(file));
    std::unique_lock lock(flush->Queue->mutex);
    if (flush->At == EarlyFlush::Stage::Queued && !flush->Held) {
        // No thread has taken it up yet: waiting for one would only add the queue's wait.
        flush->At = EarlyFlush::Stage::Running;
        lock.unlock();
        return RunStagedFlush(flush->Flush);
    }
    WaitUntilOver(*flush, lock);
    return flush->Error;
}

void WithdrawStagedFlush(StagedFile& file) {
    const std::shared_ptr<EarlyFlush> flush = std::move(file.Flushing);
    if (!flush)
        return;
    std::unique_lock lock(flush->Queue->mutex);
    if (flush->At == EarlyFlush::Stage::Queued) {
        flush->At = EarlyFlush::Stage::Withdrawn;
        return;
    }
    WaitUntilOver(*flush, lock);
}

void HoldStagedFlushesUntilAwaited(bool hold) {
    holdUntilAwaited = hold;
    heldThatLostTheirFile = 0;
}

void HoldFinishedGroupsUntilAwaited(bool hold) {
    holdGroupsUntilAwaited = hold;
    if (StagedFlusher::Pool* pool = StagedFlusher::Pool::Existing()) {
        // A group held until now goes on.
        const std::lock_guard lock(pool->queue->mutex);
        pool->queue->ended.notify_all();
    }
}

std::size_t HeldFlushesThatLostTheirFile() {
    return heldThatLostTheirFile.load();
}
