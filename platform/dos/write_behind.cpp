#include "platform/dos/write_behind.h"

#include "platform/dos/per_process.h"

#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// The thread's own descriptor of the file, and the pieces handed on and not yet written out.
struct DosWriteBehind::Copy {
    int fd = -1;
    int waiting = 0;            // pieces queued, not yet begun
    bool underWay = false;      // the thread is at one of its pieces
    std::int64_t previous = -1; // the offset of the piece begun last, waited for with the next
};

namespace {

struct Piece {
    DosWriteBehind::Copy* copy;
    std::int64_t offset;
};

// The one thread that writes out the pieces of every copy, in the order handed on. Starting the
// write-out of a piece costs the calling thread about as much as copying it on a virtual disk;
// here that cost runs beside the copying. Measured on the benchmark's 2 GiB file: 0.72 of the
// time of cp followed by a flush, against 0.83 with the same steps on the copying thread.
struct Writer {
    std::mutex lock;
    std::condition_variable work;
    std::condition_variable progressed;
    std::deque<Piece> pieces;
    bool started = false;
    bool running = false;

    // False when no thread could be started: the copy then goes to its disk at the flush.
    bool Start() {
        if (started)
            return running;
        started = true;
        // The thread takes no signals: those are the program's, on its own thread.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        try {
            std::thread([this] { Run(); }).detach();
            running = true;
        } catch (const std::system_error&) {
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return running;
    }

    void Run() {
        std::unique_lock held(lock);
        for (;;) {
            work.wait(held, [&] { return !pieces.empty(); });
            const Piece piece = pieces.front();
            pieces.pop_front();
            DosWriteBehind::Copy& copy = *piece.copy;
            --copy.waiting;
            copy.underWay = true;
            held.unlock();
            // Failures of either step are the final flush's to report.
            (void)sync_file_range(copy.fd, piece.offset, DosWriteBehind::kPiece,
                                  SYNC_FILE_RANGE_WRITE);
            if (copy.previous >= 0) {
                (void)sync_file_range(copy.fd, copy.previous, DosWriteBehind::kPiece,
                                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                          SYNC_FILE_RANGE_WAIT_AFTER);
            }
            copy.previous = piece.offset;
            held.lock();
            copy.underWay = false;
            progressed.notify_all();
        }
    }
};

// A forked child that goes on without exec has a thread of its own, once it needs one.
Writer*& TheWriter() {
    return PerProcess<Writer>();
}

} // namespace

DosWriteBehind::DosWriteBehind(DosHandle handle) : copy_(std::make_unique<Copy>()) {
    Writer& writer = *TheWriter();
    const std::lock_guard held(writer.lock);
    if (writer.Start())
        copy_->fd = fcntl(handle, F_DUPFD_CLOEXEC, 0);
}

DosWriteBehind::~DosWriteBehind() {
    if (copy_->fd < 0)
        return;
    Writer& writer = *TheWriter();
    {
        std::unique_lock held(writer.lock);
        std::erase_if(writer.pieces, [&](const Piece& piece) { return piece.copy == copy_.get(); });
        copy_->waiting = 0;
        writer.progressed.wait(held, [&] { return !copy_->underWay; });
    }
    close(copy_->fd);
}

void DosWriteBehind::Written(std::int64_t written) {
    if (copy_->fd < 0)
        return;
    Writer& writer = *TheWriter();
    while (written - handedOn_ >= kPiece) {
        {
            std::unique_lock held(writer.lock);
            writer.progressed.wait(held, [&] { return copy_->waiting < kMaxWaiting; });
            writer.pieces.push_back(Piece{copy_.get(), handedOn_});
            ++copy_->waiting;
        }
        writer.work.notify_one();
        handedOn_ += kPiece;
    }
}
