/*
 * Checks the packed DOS time stamp, which holds local time in steps of two seconds for the years
 * 1980 to 2107, against host times and the modification times of files. Host times are packed by
 * PackedFromHostTime and turned back by HostTimeFromPacked, while PackTime and UnpackTime go
 * between the stamp and its separate fields. A stamp can be set by path or through an open handle.
 */
#include "platform/dos/dos_error.h"
#include "platform/dos/file_io.h"
#include "platform/dos/file_time.h"
#include "tests/support/temp_windows.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// struct tm counts years from 1900 and months from 0, hence the subtractions. The -1 lets mktime
// work out whether summer time applies; a fixed 0 would shift summer dates by an hour where it is
// in use.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return mktime(&local);
}

struct StampCase {
    const char* name;
    std::time_t host;
    DateTime expected;
};

// Rows print as their names, so a failure says which case.
void PrintTo(const StampCase& row, std::ostream* os) {
    *os << row.name;
}

class PackedStampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(PackedStampTest, PacksLocalTimeInTwoSecondSteps) {
    DateTime dt;
    // Goes through the stamp and back to fields, so that a failure shows which field is off.
    UnpackTime(PackedFromHostTime(GetParam().host), dt);
    const DateTime& want = GetParam().expected;
    EXPECT_EQ(std::vector<int>({dt.Year, dt.Month, dt.Day, dt.Hour, dt.Min, dt.Sec}),
              std::vector<int>({want.Year, want.Month, want.Day, want.Hour, want.Min, want.Sec}));
}

// Seconds are stored halved: 7 becomes 3 and comes back as 6. Times outside the range are not
// wrapped but moved to its nearest end, so 1979 gives the first moment of 1980 and 2150 the last
// step of 2107, which ends in second 58.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackedStampTest,
    ::testing::Values(
        StampCase{"Ordinary", LocalTime(2024, 6, 15, 13, 45, 30), {2024, 6, 15, 13, 45, 30}},
        StampCase{"OddSecondRoundsDown", LocalTime(2001, 2, 3, 4, 5, 7), {2001, 2, 3, 4, 5, 6}},
        StampCase{"FirstDay", LocalTime(1980, 1, 1, 0, 0, 0), {1980, 1, 1, 0, 0, 0}},
        StampCase{"Before1980Clamps", LocalTime(1979, 12, 31, 23, 59, 58), {1980, 1, 1, 0, 0, 0}},
        StampCase{"EpochClamps", 0, {1980, 1, 1, 0, 0, 0}},
        StampCase{"LastYear", LocalTime(2107, 12, 31, 23, 59, 59), {2107, 12, 31, 23, 59, 58}},
        StampCase{"After2107Clamps", LocalTime(2150, 7, 1, 12, 0, 0), {2107, 12, 31, 23, 59, 58}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackTimeTest, RoundTripsThroughHostTime) {
    DateTime dt{1999, 12, 31, 23, 59, 58};
    DWORD packed;
    PackTime(dt, packed);
    // The year counts from 1980, so 1999 is 19, and second 58 is stored as 29. With the year in
    // the highest bits, followed by month, day, hour, minute and second, a later time is also the
    // larger number.
    EXPECT_EQ(packed, (19u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29u));
    EXPECT_EQ(HostTimeFromPacked(packed), LocalTime(1999, 12, 31, 23, 59, 58));
    // Holds exactly because the second is even; an odd one would lose a second on the way.
    EXPECT_EQ(PackedFromHostTime(HostTimeFromPacked(packed)), packed);
}

TEST(FileTimeTest, SetsAndReadsTheModificationTime) {
    TempWindows win;
    win.MapDrive('c');
    // A time before 1980 shows that reading a file's stamp clamps as well.
    win.WriteFile("c:\\a.txt", "x", LocalTime(1975, 5, 5, 5, 5, 5));
    DWORD packed = 1;
    ASSERT_EQ(GetFileTime("c:\\A.TXT", packed), 0);
    EXPECT_EQ(packed, PackedFromHostTime(LocalTime(1980, 1, 1, 0, 0, 0)));

    DateTime dt{2010, 3, 4, 5, 6, 8};
    PackTime(dt, packed);
    ASSERT_EQ(SetFileTime("c:\\a.txt", packed), 0);
    EXPECT_EQ(win.Mtime("c:\\a.txt"), LocalTime(2010, 3, 4, 5, 6, 8));
    EXPECT_EQ(GetFileTime("c:\\b.txt", packed), DOS_FILE_NOT_FOUND);
}

TEST(FileTimeTest, StampSetThroughAHandleSurvivesLaterWrites) {
    TempWindows win;
    win.MapDrive('c');
    DosHandle handle;
    ASSERT_EQ(DosCreate("c:\\copy.bin", handle), 0);
    DateTime dt{2000, 1, 2, 3, 4, 6};
    DWORD packed;
    PackTime(dt, packed);
    // The stamp is set before the data is written. A write gives the host file the current time,
    // so the stamp has to hold past it and still be there after the close.
    ASSERT_EQ(SetFTime(handle, packed), 0);
    std::size_t done;
    ASSERT_EQ(DosWrite(handle, "late", 4, done), 0);
    ASSERT_EQ(DosClose(handle), 0);
    EXPECT_EQ(win.Mtime("c:\\copy.bin"), HostTimeFromPacked(packed));
}

TEST(GetDateTest, GivesTodayWithWeekday) {
    WORD year, month, day, dayOfWeek;
    // Year and month are compared with the host's local time, and the weekday is checked for its
    // range, 0 to 6.
    GetDate(year, month, day, dayOfWeek);
    std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    EXPECT_EQ(year, local.tm_year + 1900);
    EXPECT_EQ(month, local.tm_mon + 1);
    EXPECT_LE(dayOfWeek, 6);
}

} // namespace
