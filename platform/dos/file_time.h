// PackTime / UnpackTime and the stamps of files: the DOS packed date-time.
#pragma once

#include "platform/types.h"

#include <ctime>
#include <string_view>

// The unpacked form, field order as the program compares them.
struct DateTime {
    WORD Year = 1980, Month = 1, Day = 1, Hour = 0, Min = 0, Sec = 0;
};

// Packed: high word date (year-1980 <<9 | month <<5 | day), low word time (hour <<11 |
// minute <<5 | seconds/2).
void UnpackTime(DWORD packed, DateTime& dt);
void PackTime(const DateTime& dt, DWORD& packed);

// Host time to packed local stamp, with 2-second resolution; before 1980 reads as
// 1980-01-01 00:00:00, after 2107 as the last representable second.
DWORD PackedFromHostTime(std::time_t t);
std::time_t HostTimeFromPacked(DWORD packed);

// The stamp of a file by path (0 on success, else the DOS code; DosError set).
[[nodiscard]] int GetFileTime(std::string_view path, DWORD& packed);
[[nodiscard]] int SetFileTime(std::string_view path, DWORD packed);

// GetDate of the WinDos unit: today's date, day of week 0 = Sunday.
void GetDate(WORD& year, WORD& month, WORD& day, WORD& dayOfWeek);
