// The copies of a pair that replace existing files, staged beside their targets in the order
// of the plan and put in place together: one flush for the group instead of one wait on the
// disk for each file, while the room staging takes and the work a Cancel keeps stay bounded.
#pragma once

#include "fileops/transfer_finish.h"
#include "platform/host/staged_flusher.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct FileContext;

class TransferGroup {
public:
    // A group is placed once it holds this many files or bytes, whichever comes first.
    static constexpr std::size_t kMaxFiles = 64;
    static constexpr std::int64_t kMaxBytes = std::int64_t(64) << 20;

    TransferGroup() = default;
    // Staged files never placed (the run left by an exception) are erased.
    ~TransferGroup();
    TransferGroup(const TransferGroup&) = delete;
    TransferGroup& operator=(const TransferGroup&) = delete;

    // transfer.State.Staged holds the complete copy; where it is flushed on its own, its flush
    // starts at once, while the next file is copied.
    void Add(PendingTransfer transfer);
    bool Full() const;

    // Waits for the group's flushes, then puts each copy in its target's place in order, each
    // followed by its attribute step and record; a copy that cannot be placed keeps its old
    // target and has its message. The group is empty afterwards.
    void Place(FileContext& program);

private:
    // Declared first, so that it ends after every file it might still flush is gone.
    StagedFlusher flusher_;
    std::vector<PendingTransfer> transfers_;
    std::int64_t bytes_ = 0;
};

// The most bytes the groups take at once on a drive that loses files of these sizes to copies,
// taken in any order: one group's staged copies, or, where more than one group forms, those of
// two (a group's replaced files are let go while the next one is staged). What the free-space
// check counts for staging.
std::int64_t GroupStagingPeak(std::span<const std::int64_t> replacedSizes);
