// While a run goes on, what it writes to its drives is written back to their disks every
// moment on a thread of its own, so that the flush of each drive written at the run's end
// (FlushWrittenDrives) finds little left to wait for. Only a hint: nothing waits for it, its
// failures are never reported, and the flush at the end is done and reported as before.
#pragma once

#include <memory>

class EarlyWriteback {
public:
    // Only one lives at a time; the drives written from now on are written back.
    EarlyWriteback();
    // Stops the writing back, waiting for the one under way.
    ~EarlyWriteback();
    EarlyWriteback(const EarlyWriteback&) = delete;
    EarlyWriteback& operator=(const EarlyWriteback&) = delete;

    struct Writer; // the layer's own

private:
    std::unique_ptr<Writer> writer_;
};

// The drive was written to: the living EarlyWriteback, if any, writes back its disk, where that
// is a local disk's file system.
void WriteBackDrive(char drive);
// Stops the living EarlyWriteback's thread (the flush at the end needs the disk to itself).
void StopEarlyWriteback();
