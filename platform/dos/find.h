// FindFirst / FindNext: the DOS directory search with attribute masks.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum : BYTE {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

struct SearchState;

// The search record of the WinDos unit. Size is 64-bit here.
struct SearchRec {
    BYTE Attr = 0;
    DWORD Time = 0; // packed DOS date-time, local time
    std::int64_t Size = 0;
    std::string Name;
    std::shared_ptr<SearchState> state; // the rest of the listing; released with the record
};

// DOS semantics: an entry is returned when none of its hidden, system and directory bits lies
// outside attr (read-only and archive never restrict); with faDirectory in attr a non-root
// folder also yields "." and "..". The pattern's last component is an exact name (ignoring
// case) or a DOS wildcard ("*.*" is everything). Entries come in byte order of their names.
// Sets DosError: 0, 2 (no such file), 3 (path not found), 18 (no more files).
void FindFirst(std::string_view pattern, WORD attr, SearchRec& rec);
void FindNext(SearchRec& rec);

// FindFirst's search (faDirectory added to attr) that reports only its folders, each with the
// record FindFirst gives it; the files of a host folder are not looked at.
void FindFirstFolder(std::string_view pattern, WORD attr, SearchRec& rec);

// How many entries FindFirst(pattern, attr) would report, counted up to limit; 0 when it would
// report none. With faHidden and faSysFile in attr the entries of a host folder are told apart
// by their kind alone, not looked at. Sets DosError as FindFirst does, 0 when some are found.
int CountFound(std::string_view pattern, WORD attr, int limit);

// DOS wildcard match of one name against one pattern component, ignoring ASCII case.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);
