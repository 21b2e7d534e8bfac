// DescribeFile: the one-line description of a file that the run dialogs show.
#pragma once

#include "platform/dos/find.h"
#include "platform/types.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Program;

// The international date and time settings the description follows (WIN.INI [intl]).
struct DescriptionFormat {
    int iDate = 0; // 1 day first, 2 year first, else month first
    int iTime = 0; // 0 is the 12-hour clock
    std::string sDate = "/";
    std::string sTime = ":";
    std::string s1159 = "AM";
    std::string s2359 = "PM";
};

// Which description a file goes into.
enum class InfoSlot { A, B };

// Date, time and size of a stamp and size, at most 50 characters.
std::string FormatDescription(DWORD stamp, std::int64_t size, const DescriptionFormat& format);

// The directory entry of the file at path itself, searched with attr. "?" and "*" are
// wildcards to the directory search yet may stand in a host name, so the entries that the
// name matches only as a pattern are passed over. False when the file has no entry.
bool FindFileEntry(std::string_view path, WORD attr, SearchRec& rec);

// Describes the file at path into program.pair.InfoA or InfoB; a file that cannot be found
// gets an empty description.
void DescribeFile(Program& program, std::string_view path, InfoSlot slot);
