// The last steps of a file transfer, once its copy is complete beside the target: putting it
// in the target's place, the attribute step and the run's record of it.
#pragma once

#include "fileops/copy_methods.h"
#include "platform/user/cursor.h"

#include <string>

struct FileContext;
struct RunState;

// One transfer between its copy and its last step.
struct PendingTransfer {
    std::string Source;
    std::string Target;
    TransferState State;
    bool ClearedReadOnly = false; // the target's read-only attribute was cleared for the copy
};

// The error mode, the wait pointer and Busy of one transfer, put back on every way out.
class TransferScope {
public:
    explicit TransferScope(FileContext& program);
    ~TransferScope();
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    FileContext& program_;
    HCURSOR previous_ = nullptr;
    bool shown_ = false;
};

// What a staged copy's placing found (0 or the DOS error): a copy that could not be put in
// place has the message a failed copy gets, and its old target stays.
void NotePlaced(RunState& run, PendingTransfer& transfer, int err);

// The attribute step after a copy that went through (a failed one gets its old attributes
// back), then the run's record of the transfer.
void FinishTransfer(FileContext& program, PendingTransfer& transfer);
