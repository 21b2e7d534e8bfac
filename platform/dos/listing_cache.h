// The kept listings of folders: a folder's names as last read, used again while the kernel
// reports no change to it, so that resolving the paths of a run does not read the same folders
// thousands of times.
#pragma once

#include "platform/dos/confined_path.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The visible names of a held folder in byte order, in names; false when the folder could not
// be read to its end (names then holds what was read).
[[nodiscard]] bool ReadNames(const HeldFolder& folder, std::vector<std::string>& names);
// As ReadNames, with each name's type as the folder's listing gave it (a DT_ value of dirent.h;
// DT_UNKNOWN where the listing did not tell it or the layer changed the entry since).
[[nodiscard]] bool ReadNames(const HeldFolder& folder, std::vector<std::string>& names,
                             std::vector<unsigned char>& types);

// Every name of a held folder but "." and "..", shown by the DOS view or not, each with its type
// as ReadNames gives it, in byte order; false when the folder could not be read to its end.
[[nodiscard]] bool ReadEveryName(const HeldFolder& folder,
                                 std::vector<std::pair<std::string, unsigned char>>& entries);

// The visible names of a held folder that equal name ignoring case, in byte order. Reads the
// kernel's reports of changes only when told to (one resolution reads them once for all the
// folders on its way).
enum class Reports { Read, AlreadyRead };
void NamesLike(const HeldFolder& folder, std::string_view name, std::vector<std::string>& matching,
               Reports reports = Reports::AlreadyRead);

// Whether the folder's kept listing holds name as a regular file (not a link, a FIFO, a
// device); false when no listing is kept or the layer changed the entry since. Reads no reports.
bool KeptAsRegularFile(const HeldFolder& folder, const std::string& name);
// Drops every kept listing the kernel has reported a change to since the last look.
void ReadListingReports();

// A mark of the names of a host folder as kept: it stays the same while the names do, and is
// 0 when no listing is kept (the folder's changes cannot all be seen, or it was never read).
// What was resolved through a folder stands while its mark does. Read the reports first.
std::uint64_t KeptListingMark(const std::string& hostFolder);

// The layer itself has just added or removed the entry name of the held folder: its kept
// listing is brought up to date instead of being read again.
void NoteAdded(const HeldFolder& folder, std::string_view name);
void NoteRemoved(const HeldFolder& folder, std::string_view name);
// The same for a rename within one held folder.
void NoteRenamed(const HeldFolder& folder, std::string_view from, std::string_view to);
// While a resolution holds, the state a folder is left in by the layer's own changes is taken
// into its kept listing once, here, as the hold ends.
void TakeHeldFolderStates();
