#include "platform/dos/listing_looks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Measured on the trees of the benchmark (folders of 300 files, ext4 on a virtual disk): three
// helpers take over half the time off the looks of a folder; more gain little on a machine
// others use too. A look takes about 4 us and a sleeping helper wakes in 6 to 20 us (at times
// 100), so below some dozens of names a folder is looked at before the helpers would help.
constexpr int kHelpers = 3;
constexpr std::size_t kThreshold = 48;
// Looks taken at a time by one thread: few enough to share a folder evenly, enough to keep
// the shared counter out of the way.
constexpr std::size_t kChunk = 8;
// How long the caller waits awake for the helpers still at work when its own share is done:
// they end at about the same time, and a sleeping thread wakes late.
constexpr std::chrono::microseconds kAwake{200};

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Set in a child by fork, which has none of its parent's helper threads.
std::atomic<bool>& Forked() {
    static std::atomic<bool> forked{false};
    return forked;
}

// The helper threads, started at the first folder large enough and kept while the process
// lives. Never destroyed: a helper may still be waiting on it while the process exits.
class LookHelpers {
public:
    static LookHelpers& Get() {
        static LookHelpers* helpers = [] {
            pthread_atfork(nullptr, nullptr, [] { Forked() = true; });
            return new LookHelpers;
        }();
        // A forked child starts afresh: its parent's helpers, and the locks they held, are
        // not in it.
        if (Forked().exchange(false))
            helpers = new LookHelpers;
        return *helpers;
    }

    // Shares the calls between this thread and the helpers; false, with nothing called, when
    // there are none to share them with (another thread is sharing its own, or no helper
    // thread could be started).
    bool Share(std::size_t count, const std::function<void(std::size_t)>& look, int helpers) {
        std::unique_lock<std::mutex> sharing(sharing_, std::try_to_lock);
        if (!sharing.owns_lock() || !Start(helpers))
            return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &look;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            failure_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        Work(look, count);
        const auto until = std::chrono::steady_clock::now() + kAwake;
        for (int round = 1; busy_.load(std::memory_order_acquire) != 0; ++round) {
            if (round % 64 == 0 && std::chrono::steady_clock::now() >= until)
                break;
            Pause();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        while (busy_.load(std::memory_order_acquire) != 0) {
            callerWaits_ = true;
            done_.wait(lock);
            callerWaits_ = false;
        }
        // A helper that wakes from now on finds no job and goes back to waiting.
        job_ = nullptr;
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
        return true;
    }

private:
    // At least wanted helpers running; false when none is.
    bool Start(int wanted) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_ < wanted) {
            // The helpers take no signals: those are the program's, on its own thread.
            sigset_t all, old;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &old);
            for (; started_ < wanted; ++started_) {
                try {
                    std::thread([this] { Serve(); }).detach();
                } catch (const std::system_error&) {
                    break;
                }
            }
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
        }
        return started_ > 0;
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        std::uint64_t served = generation_;
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != served; });
            served = generation_;
            if (job_ == nullptr)
                continue;
            const std::function<void(std::size_t)>& look = *job_;
            const std::size_t count = count_;
            busy_.fetch_add(1, std::memory_order_relaxed);
            lock.unlock();
            Work(look, count);
            const bool last = busy_.fetch_sub(1, std::memory_order_acq_rel) == 1;
            lock.lock();
            if (last && callerWaits_)
                done_.notify_one();
        }
    }

    // Takes looks in chunks until none is left; the first exception stops the rest.
    void Work(const std::function<void(std::size_t)>& look, std::size_t count) {
        try {
            for (;;) {
                const std::size_t first = next_.fetch_add(kChunk, std::memory_order_relaxed);
                if (first >= count)
                    return;
                const std::size_t end = std::min(count, first + kChunk);
                for (std::size_t i = first; i < end; ++i)
                    look(i);
            }
        } catch (...) {
            next_.store(count, std::memory_order_relaxed);
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
        }
    }

    std::mutex sharing_; // held by the one thread whose looks are being shared
    std::mutex mutex_;   // guards everything below but the atomics
    std::condition_variable wake_;
    std::condition_variable done_;
    int started_ = 0;
    std::uint64_t generation_ = 0;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::atomic<int> busy_{0}; // helpers at work on the job; each joins it under mutex_
    bool callerWaits_ = false;
    std::exception_ptr failure_;
};

// The spread in force, apart from the helpers' own lock, which a forked child cannot take.
struct SpreadInForce {
    std::mutex mutex;
    LookSpread spread = DefaultLookSpread();
};

SpreadInForce& InForce() {
    static SpreadInForce* inForce = new SpreadInForce;
    return *inForce;
}

LookSpread CurrentSpread() {
    std::lock_guard<std::mutex> lock(InForce().mutex);
    return InForce().spread;
}

} // namespace

LookSpread DefaultLookSpread() {
    const unsigned cores = std::thread::hardware_concurrency();
    const int helpers = cores == 0 ? 0 : std::min(kHelpers, static_cast<int>(cores) - 1);
    return LookSpread{helpers, kThreshold, {}};
}

LookSpread SetLookSpreadForTests(LookSpread spread) {
    std::lock_guard<std::mutex> lock(InForce().mutex);
    std::swap(spread, InForce().spread);
    return spread;
}

void LookAtEach(std::size_t count, const std::function<void(std::size_t)>& look) {
    const LookSpread spread = CurrentSpread();
    if (spread.beforeLooks)
        spread.beforeLooks();
    if (count >= std::max<std::size_t>(spread.threshold, 2) && spread.helpers > 0 &&
        LookHelpers::Get().Share(count, look, spread.helpers)) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        look(i);
}
