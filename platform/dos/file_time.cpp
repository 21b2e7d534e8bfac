/*
 * Converts between host time, the DOS packed date-time and its separate fields, and reads or sets
 * a file's stamp in packed form. Stamps are local time, so both directions go through the C
 * library's time zone rules. The path functions leave in DosError the same code they return.
 */
#include "platform/dos/file_time.h"

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/volume.h"

namespace {

constexpr int kFirstYear = 1980;
// The year offset has seven bits, so 127 is its largest value.
constexpr int kLastYear = kFirstYear + 127;

// Nothing is masked, so each field must fit its bits or it spills into its neighbour. 2024-03-15
// 10:30:45 gives date 0x586F and time 0x53D6, which reads back as 10:30:44.
DWORD Pack(int year, int month, int day, int hour, int minute, int second) {
    DWORD date = static_cast<DWORD>(((year - kFirstYear) << 9) | (month << 5) | day);
    DWORD time = static_cast<DWORD>((hour << 11) | (minute << 5) | (second / 2));
    return (date << 16) | time;
}

} // namespace

void UnpackTime(DWORD packed, DateTime& dt) {
    WORD date = static_cast<WORD>(packed >> 16);
    WORD time = static_cast<WORD>(packed & 0xFFFF);
    dt.Year = static_cast<WORD>(kFirstYear + (date >> 9));
    dt.Month = static_cast<WORD>((date >> 5) & 0x0F);
    dt.Day = static_cast<WORD>(date & 0x1F);
    dt.Hour = static_cast<WORD>(time >> 11);
    dt.Min = static_cast<WORD>((time >> 5) & 0x3F);
    dt.Sec = static_cast<WORD>((time & 0x1F) * 2);
}

void PackTime(const DateTime& dt, DWORD& packed) {
    packed = Pack(dt.Year, dt.Month, dt.Day, dt.Hour, dt.Min, dt.Sec);
}

DWORD PackedFromHostTime(std::time_t t) {
    struct tm local {};
    if (!localtime_r(&t, &local))
        return Pack(t < 0 ? kFirstYear : kLastYear, 1, 1, 0, 0, 0);
    int year = local.tm_year + 1900;
    if (year < kFirstYear)
        return Pack(kFirstYear, 1, 1, 0, 0, 0);
    if (year > kLastYear)
        return Pack(kLastYear, 12, 31, 23, 59, 58);
    return Pack(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// mktime carries a zero month or day backwards: packed 0 becomes 1979-11-30.
std::time_t HostTimeFromPacked(DWORD packed) {
    DateTime dt;
    UnpackTime(packed, dt);
    struct tm local {};
    local.tm_year = dt.Year - 1900;
    local.tm_mon = dt.Month - 1;
    local.tm_mday = dt.Day;
    local.tm_hour = dt.Hour;
    local.tm_min = dt.Min;
    local.tm_sec = dt.Sec;
    // Lets mktime work out whether summer time applied on that date; a fixed 0 would shift summer
    // stamps by an hour.
    local.tm_isdst = -1;
    return mktime(&local);
}

int GetFileTime(std::string_view path, DWORD& packed) {
    packed = 0;
    VolumeEntry entry;
    int err = WithVolume(
        path, [&](Volume& volume, std::string_view inside) { return volume.Stat(inside, entry); });
    if (err == 0)
        packed = PackedFromHostTime(entry.Mtime);
    // Set on success too, so that an earlier error does not linger.
    SetDosError(err);
    return err;
}

int SetFileTime(std::string_view path, DWORD packed) {
    int err = WithVolume(path, [&](Volume& volume, std::string_view inside) {
        return volume.SetMtime(inside, HostTimeFromPacked(packed));
    });
    SetDosError(err);
    return err;
}

void GetDate(WORD& year, WORD& month, WORD& day, WORD& dayOfWeek) {
    std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    year = static_cast<WORD>(local.tm_year + 1900);
    month = static_cast<WORD>(local.tm_mon + 1);
    day = static_cast<WORD>(local.tm_mday);
    dayOfWeek = static_cast<WORD>(local.tm_wday);
}
