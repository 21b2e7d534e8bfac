#include "fileops/transfer_group.h"

#include "fileops/file_context.h"
#include "platform/dos/staged_write.h"

#include <algorithm>
#include <functional>

TransferGroup::~TransferGroup() {
    for (PendingTransfer& transfer : transfers_) {
        if (transfer.State.Staged)
            DiscardStagedFile(*transfer.State.Staged);
    }
}

void TransferGroup::Add(PendingTransfer transfer) {
    bytes_ += transfer.State.StagedBytes;
    if (transfer.State.Staged)
        flusher_.Start(*transfer.State.Staged);
    transfers_.push_back(std::move(transfer));
}

bool TransferGroup::Full() const {
    return transfers_.size() >= kMaxFiles || bytes_ >= kMaxBytes;
}

void TransferGroup::Place(FileContext& program) {
    if (transfers_.empty())
        return;
    std::vector<StagedFile> files;
    files.reserve(transfers_.size());
    for (PendingTransfer& transfer : transfers_) {
        files.push_back(std::move(*transfer.State.Staged));
        transfer.State.Staged.reset();
    }
    {
        const TransferScope scope(program);
        DosPlaceStagedGroup(
            files,
            [&](std::size_t i, int err) {
                NotePlaced(program.run, transfers_[i], err);
                FinishTransfer(program, transfers_[i]);
            },
            &flusher_);
    }
    transfers_.clear();
    bytes_ = 0;
}

std::int64_t GroupStagingPeak(std::span<const std::int64_t> replacedSizes) {
    std::vector<std::int64_t> sizes(replacedSizes.begin(), replacedSizes.end());
    std::int64_t total = 0;
    for (std::int64_t size : sizes)
        total += size;
    // While a group is staged, the files the group before it replaced may still be taking
    // their room: where more than one group forms, two groups count.
    const bool oneGroup =
        sizes.size() <= TransferGroup::kMaxFiles && total < TransferGroup::kMaxBytes;
    const std::size_t groups = oneGroup ? 1 : 2;
    const std::size_t count = std::min(sizes.size(), groups * TransferGroup::kMaxFiles);
    std::partial_sort(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(count),
                      sizes.end(), std::greater<>());
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest += sizes[i];
    // A group takes files while it holds fewer bytes than its limit, so the last one can
    // carry it over by at most the largest file.
    const std::int64_t bounded =
        sizes.empty() ? 0
                      : static_cast<std::int64_t>(groups) * (TransferGroup::kMaxBytes + sizes[0]);
    return std::min(largest, bounded);
}
