// The flushes of a group's staged files that are flushed one by one (not with their whole
// volume: see FlushedWithItsVolume), started as soon as each copy is complete, on threads
// of their own, so that the copying of the next file goes on while the disk takes this one;
// the group's placing then waits only for what is still under way. A file keeps the ticket of
// its flush, and nothing closes the file while that flush runs. The same threads close the
// replaced files, whose freeing would otherwise hold up each rename.
#pragma once

#include "platform/host/staged_replace.h"

#include <cstddef>
#include <memory>

class StagedFlusher {
public:
    StagedFlusher();
    // What is still queued is flushed all the same (a ticket is never left waiting).
    ~StagedFlusher();
    StagedFlusher(const StagedFlusher&) = delete;
    StagedFlusher& operator=(const StagedFlusher&) = delete;

    // Starts the flush of a file the rule flushes before its rename on its own; any other file
    // (one flushed with its whole volume when its group is placed, among them), or one started
    // already, is left alone. Where no thread can be had, the file is flushed when
    // its group is placed, as without a flusher.
    void Start(StagedFile& file);

    // Closes on a thread of its own the last descriptor of a replaced file, whose freeing
    // would hold up the caller. Without a thread it is closed at once.
    void Release(int fd);
    // Waits until every descriptor handed to Release is closed.
    void AwaitReleases();

private:
    struct Pool;
    Pool* pool_;
    std::shared_ptr<bool> ended_;
};

// The result of the file's flush, once it is over: 0 or the errno value. One started early is
// waited for (or run here, when no thread has taken it up yet); without one it runs here.
[[nodiscard]] int AwaitStagedFlush(StagedFile& file);
// The file is about to be closed: a flush not yet begun is dropped, one under way waited for.
void WithdrawStagedFlush(StagedFile& file);

// For tests: each started flush waits, once it is taken up by its thread, until its file's
// owner waits for it or withdraws it, so that every flush is still under way when the owner
// comes to it.
void HoldStagedFlushesUntilAwaited(bool hold);
// Of the flushes held since the hold was set: how many found their descriptor closed under
// them, or leading to another file.
std::size_t HeldFlushesThatLostTheirFile();
