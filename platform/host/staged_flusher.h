// The flushes of a group's staged files that are flushed one by one (not with their whole
// volume: see FlushedWithItsVolume), started as soon as each copy is complete, on threads
// of their own, so that the copying of the next file goes on while the disk takes this one;
// the group's placing then waits only for what is still under way. A file keeps the ticket of
// its flush, and nothing closes the file while that flush runs. The same threads finish a
// placed group: its folders' entries are flushed and the files it replaced let go (their
// freeing would otherwise hold up each rename) while the program goes on to what comes next.
#pragma once

#include "platform/host/staged_replace.h"

#include <cstddef>
#include <memory>
#include <vector>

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

    // After a group's renames, on threads of their own: flushes the entries of the folders
    // open as folders and closes them, then closes the last descriptors of the files the group
    // replaced, so that their room is given back only once the new entries are on the medium.
    // Without a thread it is all done here.
    void FinishGroup(std::vector<int> folders, std::vector<int> replaced);

private:
    friend bool AwaitFinishedGroups();
    friend void HoldFinishedGroupsUntilAwaited(bool hold);
    struct Pool;
    Pool* pool_;
    std::shared_ptr<bool> ended_;
};

// Waits until every group handed to FinishGroup is finished; whether any was still under way.
// Until then the files they replaced still take their room, which the count of free room
// before a pair's copies sees as taken.
bool AwaitFinishedGroups();

// The result of the file's flush, once it is over: 0 or the errno value. One started early is
// waited for (or run here, when no thread has taken it up yet); without one it runs here.
[[nodiscard]] int AwaitStagedFlush(StagedFile& file);
// The file is about to be closed: a flush not yet begun is dropped, one under way waited for.
void WithdrawStagedFlush(StagedFile& file);

// For tests: each started flush waits, once it is taken up by its thread, until its file's
// owner waits for it or withdraws it, so that every flush is still under way when the owner
// comes to it.
void HoldStagedFlushesUntilAwaited(bool hold);
// For tests: each group handed to FinishGroup waits, once a thread takes it up, until
// AwaitFinishedGroups is called, so that its replaced files still take their room until then.
void HoldFinishedGroupsUntilAwaited(bool hold);
// Of the flushes held since the hold was set: how many found their descriptor closed under
// them, or leading to another file.
std::size_t HeldFlushesThatLostTheirFile();
