// One resolution for a whole step of work (the transfer of a file, the placing of a group).
#pragma once

#include "platform/dos/volume.h"

#include <cstdint>

// While an object of this class lives, the folders resolved are held, as in a pair's run, and
// the reports of changes that every call otherwise reads (of the drive map's files and mounts,
// of the folders' kept listings) are read once, at the first call: the step resolves its paths
// once and works on the folders it found, relative to their open descriptors. Each call still
// looks at the entries it names and at the state of their folder; the reports held back are
// read by the first call after the hold.
class ResolutionHold {
public:
    ResolutionHold();
    ~ResolutionHold();
    ResolutionHold(const ResolutionHold&) = delete;
    ResolutionHold& operator=(const ResolutionHold&) = delete;

private:
    FolderHolds folders_;
};

// What reports a call would read.
enum class ChangeReports { DriveMap, Listings };

// Whether the reports of this kind may go unread now: a hold lives and they were read in it
// already. When not, they count as read by the caller from here on.
bool ReadInThisHold(ChangeReports reports);

// The living hold's mark, different for every hold; 0 while none lives. What a call learnt of
// a folder under one mark stands for the rest of that hold.
std::uint64_t CurrentHoldMark();
