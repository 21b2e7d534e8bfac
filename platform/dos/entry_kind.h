// Not DOS services: what an entry is in itself before any link is followed, and the identity
// of a folder, the same whichever path or link leads to it.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

enum class EntryKind { None, File, Folder, Link, Other };

struct FolderId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    auto operator<=>(const FolderId&) const = default;
};

// The kind of the entry a DOS path names, seen whether or not the DOS view shows it (a link
// leading outside its drive, a FIFO); None when there is none. size, when given, receives a
// file's size.
EntryKind DosEntryKind(std::string_view dosPath, std::int64_t* size = nullptr);

// The identity of the folder a DOS path leads to; empty when it leads to none.
[[nodiscard]] std::optional<FolderId> DosFolderId(std::string_view dosPath);
