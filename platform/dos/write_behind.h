// A large copy written to its disk while it is made, rather than all at the flush that ends the
// run: each piece it has written is handed to a thread of the layer's own, which starts the
// piece's write-out and waits for the one before. The copying itself waits only when the disk
// falls more than a few pieces behind. Promises nothing of the medium (the flush does) and sets
// no DosError.
#pragma once

#include "platform/dos/file_io.h"

#include <cstdint>
#include <memory>

class DosWriteBehind {
public:
    // For the file open as handle, being written from its start.
    explicit DosWriteBehind(DosHandle handle);
    // Drops the pieces not yet begun and waits for the one under way: nothing of the file is
    // held open once this is gone.
    ~DosWriteBehind();
    DosWriteBehind(const DosWriteBehind&) = delete;
    DosWriteBehind& operator=(const DosWriteBehind&) = delete;

    // The file now holds its first `written` bytes: each whole piece among them not yet handed
    // on is, once fewer than kMaxWaiting wait.
    void Written(std::int64_t written);

    static constexpr std::int64_t kPiece = std::int64_t(2) << 20;
    static constexpr int kMaxWaiting = 8;

    struct Copy; // the layer's own

private:
    std::unique_ptr<Copy> copy_;
    std::int64_t handedOn_ = 0;
};
