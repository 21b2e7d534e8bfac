// Copies made ahead of their turn: while a run handles one file of a pair of folders, a thread
// of its own copies the next ones into unnamed files in the target folder, so that each file's
// transfer finds its copy made. A transfer takes such a copy only where the file it opened is
// the very file copied, unchanged since, and the target's folder the one the copy lies in (see
// TakeCopyAhead); any other copy is dropped unseen, and the transfer copies as it always does.
// Nothing has a name before a transfer takes it, so a cancelled or killed run leaves nothing of
// these copies behind, and no message, question or Cancel comes sooner or later for them.
#pragma once

#include "platform/dos/entry_kind.h"
#include "platform/dos/staged_write.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One copy made ahead: the unnamed file, open, with what tells the file it was copied from.
class AheadCopy {
public:
    AheadCopy() = default;
    AheadCopy(AheadCopy&& other) noexcept;
    AheadCopy& operator=(AheadCopy&& other) noexcept;
    AheadCopy(const AheadCopy&) = delete;
    AheadCopy& operator=(const AheadCopy&) = delete;
    // A copy not taken is closed, and with that gone.
    ~AheadCopy();

    bool Made() const { return Fd >= 0; }
    int Release();

    int Fd = -1;
    FolderId Source;       // the source file's device and inode
    FileState SourceState; // the source as its open found it, and still found it when copied
    FolderId Folder;       // the folder the copy lies in
    std::int64_t Size = 0;
    unsigned Mode = 0; // the permission bits the copy was given
};

class CopiesAhead {
public:
    // Begins copying the files names (DOS names) of the DOS folder sourceFolder ahead of their
    // turn, in order, each into an unnamed file in targetFolder. Nothing is copied where either
    // folder is not on a disk file system of this machine other than FAT, nor a file larger
    // than is worth it, nor one changed a moment ago (see IsSettledTime), nor while the
    // target's volume is short of room.
    CopiesAhead(std::string_view sourceFolder, std::string_view targetFolder,
                std::vector<std::string> names);
    // The copies not taken are dropped.
    ~CopiesAhead();
    CopiesAhead(const CopiesAhead&) = delete;
    CopiesAhead& operator=(const CopiesAhead&) = delete;

    // The copy of names[index], once made, where one is made: one not yet begun is not begun
    // then. Copies of the names before index that were not taken are dropped.
    AheadCopy Take(std::size_t index);
    // Waits until the thread has made every copy it may make before the next take: all of
    // them, or as many as it may hold at once (for tests, which then change the files).
    void Settle();

    // How many files, and bytes, the thread may hold copied ahead at once.
    static constexpr std::size_t kMaxFiles = 16;
    static constexpr std::int64_t kMaxBytes = std::int64_t(32) << 20;
    // A larger file is copied in its turn, where its progress can be shown.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t(4) << 20;

    struct Work;

private:
    std::unique_ptr<Work> work_;
};
