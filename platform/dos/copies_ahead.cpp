#include "platform/dos/copies_ahead.h"

#include "platform/dos/dos_path.h"
#include "platform/dos/host_files.h"
#include "platform/dos/opened_file.h"
#include "platform/dos/per_process.h"
#include "platform/dos/volume.h"
#include "platform/host/layer_temp_files.h"

#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

AheadCopy::AheadCopy(AheadCopy&& other) noexcept
    : Fd(other.Release()), Source(other.Source), SourceState(other.SourceState),
      Folder(other.Folder), Size(other.Size), Mode(other.Mode) {}

AheadCopy& AheadCopy::operator=(AheadCopy&& other) noexcept {
    if (this != &other) {
        if (Fd >= 0)
            close(Fd);
        Fd = other.Release();
        Source = other.Source;
        SourceState = other.SourceState;
        Folder = other.Folder;
        Size = other.Size;
        Mode = other.Mode;
    }
    return *this;
}

AheadCopy::~AheadCopy() {
    if (Fd >= 0)
        close(Fd);
}

int AheadCopy::Release() {
    return std::exchange(Fd, -1);
}

namespace {

// The room a copy ahead leaves on the target's volume: far more than the copies ahead hold at
// once, so that they never take what the run's own copies were counted to have.
constexpr std::int64_t kRoomKept = std::int64_t(1) << 30;

enum class Turn { Pending, Working, Done, Passed };

struct Item {
    std::string HostName; // empty where the DOS name leads to no one entry
    Turn State = Turn::Pending;
    AheadCopy Copy;
};

// The one thread that makes the copies ahead of every living CopiesAhead, the first set going
// first. It lives from the first use to the end of the program: a thread started for each pair
// of folders would often wait for the processor of the thread that started it, and begin only
// once the run had copied its first files itself.
struct AheadThread {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<CopiesAhead::Work*> Works;
    bool Stop = false;
    std::thread Thread;

    void Run();
};

// A forked child that goes on without exec has a thread of its own, once it needs one.
AheadThread*& TheThreadState() {
    return PerProcess<AheadThread>();
}

// Ends the thread as the program ends, before the objects it uses go.
struct ThreadEnd {
    ~ThreadEnd() {
        AheadThread& thread = *TheThreadState();
        {
            const std::lock_guard lock(thread.Lock);
            thread.Stop = true;
        }
        thread.Changed.notify_all();
        if (thread.Thread.joinable())
            thread.Thread.join();
    }
};

AheadThread& StartedThread() {
    static ThreadEnd end;
    AheadThread& thread = *TheThreadState();
    if (!thread.Thread.joinable())
        thread.Thread = std::thread([&thread] { thread.Run(); });
    return thread;
}

} // namespace

struct CopiesAhead::Work {
    UniqueFd Source;
    UniqueFd Target;
    FolderId TargetId;
    std::vector<Item> Items;

    // Under the thread's lock:
    std::size_t Next = 0;   // the next item the thread looks at
    std::size_t Passed = 0; // the items before it were taken or dropped
    std::size_t HeldFiles = 0;
    std::int64_t HeldBytes = 0;
    bool Copying = false;

    bool HasRoom() const { return HeldFiles < kMaxFiles && HeldBytes < kMaxBytes; }
    bool Finished() const { return Next >= Items.size(); }

    // The copy of one source file, made with no lock held; an empty copy where none is made.
    AheadCopy CopyOne(const std::string& name) const {
        AheadCopy copy;
        if (name.empty())
            return copy;
        UniqueFd source(openat(Source.Get(), name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        struct stat before {};
        if (!source.Valid() || fstat(source.Get(), &before) != 0 || !S_ISREG(before.st_mode) ||
            before.st_size > kMaxFileBytes)
            return copy;
        struct statvfs room {};
        if (fstatvfs(Target.Get(), &room) != 0 ||
            static_cast<std::int64_t>(room.f_bavail) * static_cast<std::int64_t>(room.f_frsize) <
                before.st_size + kRoomKept)
            return copy;
        UniqueFd file(OpenUnnamedFileIn(Target.Get()));
        // The bits the copy is to have, before its data: the file has no name yet, but it
        // takes one when its transfer takes it.
        const unsigned mode = CopyModeOf(before.st_mode);
        if (!file.Valid() || fchmod(file.Get(), mode) != 0)
            return copy;
        std::int64_t copied = 0;
        while (copied < before.st_size) {
            const ssize_t got =
                copy_file_range(source.Get(), nullptr, file.Get(), nullptr,
                                static_cast<std::size_t>(before.st_size - copied), 0);
            if (got <= 0)
                return copy;
            copied += got;
        }
        // A file changed a moment ago could change again within the clock's tick unseen: it is
        // copied in its turn.
        struct stat after {};
        if (fstat(source.Get(), &after) != 0 || !(FileStateOf(after) == FileStateOf(before)) ||
            !IsSettledTime(after.st_ctim))
            return copy;
        copy.Fd = file.Release();
        copy.Source = FolderId{before.st_dev, before.st_ino};
        copy.SourceState = FileStateOf(before);
        copy.Folder = TargetId;
        copy.Size = copied;
        copy.Mode = mode;
        return copy;
    }

    // Lets go of a copy held (with the lock held); the caller closes it after.
    AheadCopy Release(Item& item) {
        AheadCopy copy = std::move(item.Copy);
        if (copy.Made()) {
            --HeldFiles;
            HeldBytes -= copy.Size;
        }
        item.State = Turn::Passed;
        return copy;
    }
};

namespace {

CopiesAhead::Work* NextWork(const std::vector<CopiesAhead::Work*>& works) {
    for (CopiesAhead::Work* work : works) {
        if (!work->Finished() && work->HasRoom())
            return work;
    }
    return nullptr;
}

} // namespace

void AheadThread::Run() {
    std::unique_lock lock(Lock);
    for (;;) {
        Changed.wait(lock, [&] { return Stop || NextWork(Works) != nullptr; });
        if (Stop)
            return;
        CopiesAhead::Work& work = *NextWork(Works);
        const std::size_t at = work.Next++;
        Item& item = work.Items[at];
        if (item.State != Turn::Pending)
            continue;
        item.State = Turn::Working;
        // The work stays while it is copied for: its owner waits for that before it goes.
        work.Copying = true;
        lock.unlock();
        AheadCopy copy = work.CopyOne(item.HostName);
        lock.lock();
        work.Copying = false;
        item.State = Turn::Done;
        if (at < work.Passed) {
            // Its turn passed while it was copied: dropped, and closed outside the lock.
            item.State = Turn::Passed;
            lock.unlock();
            copy = AheadCopy{};
            lock.lock();
        } else if (copy.Made()) {
            ++work.HeldFiles;
            work.HeldBytes += copy.Size;
            item.Copy = std::move(copy);
        }
        Changed.notify_all();
    }
}

CopiesAhead::CopiesAhead(std::string_view sourceFolder, std::string_view targetFolder,
                         std::vector<std::string> names) {
    if (names.empty())
        return;
    const auto source = LocateDosPath(sourceFolder);
    const auto target = LocateDosPath(targetFolder);
    if (!source || !target)
        return;
    HeldFolder sourceHeld;
    HeldFolder targetHeld;
    std::vector<std::string> hostNames;
    std::vector<std::string> none;
    if (source->Owner->HoldForCopiesAhead(source->Inside(), names, sourceHeld, hostNames) != 0 ||
        target->Owner->HoldForCopiesAhead(target->Inside(), none, targetHeld, none) != 0)
        return;
    // The thread's own descriptors, which stay open while the work lives, whatever the layer
    // lets go meanwhile.
    auto work = std::make_unique<Work>();
    work->Source.Reset(fcntl(sourceHeld.Fd.Get(), F_DUPFD_CLOEXEC, 0));
    work->Target.Reset(fcntl(targetHeld.Fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (!work->Source.Valid() || !work->Target.Valid())
        return;
    work->TargetId = FolderId{targetHeld.State.st_dev, targetHeld.State.st_ino};
    work->Items.resize(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i)
        work->Items[i].HostName = std::move(hostNames[i]);
    AheadThread& thread = StartedThread();
    {
        const std::lock_guard lock(thread.Lock);
        thread.Works.push_back(work.get());
    }
    work_ = std::move(work);
    thread.Changed.notify_all();
}

CopiesAhead::~CopiesAhead() {
    if (!work_)
        return;
    AheadThread& thread = *TheThreadState();
    std::unique_lock lock(thread.Lock);
    std::erase(thread.Works, work_.get());
    thread.Changed.wait(lock, [&] { return !work_->Copying; });
    lock.unlock();
    // The copies not taken are closed here, outside the lock.
    work_.reset();
}

AheadCopy CopiesAhead::Take(std::size_t index) {
    if (!work_ || index >= work_->Items.size())
        return {};
    Work& work = *work_;
    AheadThread& thread = *TheThreadState();
    std::vector<AheadCopy> dropped;
    AheadCopy taken;
    {
        std::unique_lock lock(thread.Lock);
        for (std::size_t i = work.Passed; i < index; ++i) {
            // One still being copied is dropped by the thread once done.
            if (work.Items[i].State != Turn::Working)
                dropped.push_back(work.Release(work.Items[i]));
        }
        Item& item = work.Items[index];
        thread.Changed.wait(lock, [&] { return item.State != Turn::Working; });
        if (item.State != Turn::Passed)
            taken = work.Release(item);
        work.Passed = std::max(work.Passed, index + 1);
    }
    thread.Changed.notify_all();
    // The copies dropped are closed, and so freed, outside the lock.
    dropped.clear();
    return taken;
}

void CopiesAhead::Settle() {
    if (!work_)
        return;
    Work& work = *work_;
    AheadThread& thread = *TheThreadState();
    std::unique_lock lock(thread.Lock);
    thread.Changed.wait(lock,
                        [&] { return !work.Copying && (work.Finished() || !work.HasRoom()); });
}
