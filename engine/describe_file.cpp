/*
 * Turns a file's time stamp and size into one line of text for the dialogs, following the user's
 * date and time settings. The facts come either from a directory search or from a file already
 * opened; both ways meet in FormatDescription, and the line is stored in the pair's InfoA or
 * InfoB, as the slot says.
 */
#include "engine/describe_file.h"

#include "common/dos_names.h"
#include "engine/run_text.h"
#include "fileops/pair_state.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "platform/dos/opened_file.h"

#include <ctime>

namespace {

constexpr std::size_t kInfoWidth = 50;

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (value < 10)
        text.insert(0, "0");
    return text;
}

std::string DateText(const DateTime& dt, const DescriptionFormat& format) {
    // 1999 gives "99" and 2005 gives "05"; from 2100 on the result has three digits.
    const std::string year = TwoDigits(dt.Year < 2000 ? dt.Year - 1900 : dt.Year - 2000);
    const std::string month = TwoDigits(dt.Month);
    const std::string day = TwoDigits(dt.Day);
    const std::string& sep = format.sDate;
    if (format.iDate == 1)
        return day + sep + month + sep + year;
    if (format.iDate == 2)
        return year + sep + month + sep + day;
    return month + sep + day + sep + year;
}

std::string TimeText(const DateTime& dt, const DescriptionFormat& format, std::string& suffix) {
    int hour = dt.Hour;
    suffix.clear();
    // The 12-hour clock: hour 0 becomes 12 with s1159, 12 stays 12 with s2359, and 13 becomes 1.
    // Any other iTime keeps the 24-hour value and an empty suffix.
    if (format.iTime == 0) {
        if (hour == 0) {
            hour = 12;
            suffix = format.s1159;
        } else if (hour >= 12) {
            if (hour > 12)
                hour -= 12;
            suffix = format.s2359;
        } else {
            suffix = format.s1159;
        }
    }
    const std::string& sep = format.sTime;
    return TwoDigits(hour) + sep + TwoDigits(dt.Min) + sep + TwoDigits(dt.Sec);
}

} // namespace

std::string FormatDescription(DWORD stamp, std::int64_t size, const DescriptionFormat& format) {
    DateTime dt;
    UnpackTime(stamp, dt);
    std::string suffix;
    const std::string time = TimeText(dt, format, suffix);
    std::string line = DateText(dt, format) + "   " + time + " " + suffix + "   " +
                       RightAligned(size, 8) + " Bytes";
    // With one-character separators, a two-letter suffix and a size of up to eight digits the line
    // takes 39 characters, so only longer settings or sizes are cut.
    if (line.size() > kInfoWidth)
        line.resize(kInfoWidth);
    return line;
}

void DescribeFile(PairState& pair, const DescriptionFormat& format, std::string_view path,
                  InfoSlot slot) {
    std::string& info = slot == InfoSlot::A ? pair.InfoA : pair.InfoB;
    SearchRec rec;
    if (!FindFileEntry(path, faReadOnly | faHidden | faSysFile | faArchive, rec)) {
        // Clearing keeps the previous file's description from being shown for this one.
        info.clear();
        return;
    }
    info = FormatDescription(rec.Time, rec.Size, format);
}

void DescribeOpenedFile(PairState& pair, const DescriptionFormat& format, std::string_view path,
                        const OpenedFile* opened, InfoSlot slot) {
    if (opened == nullptr) {
        DescribeFile(pair, format, path, slot);
        return;
    }
    // The open file's time is packed into the directory stamp's form so that both sources share
    // one formatter.
    const auto modified = static_cast<std::time_t>(opened->State.ModifiedSeconds);
    (slot == InfoSlot::A ? pair.InfoA : pair.InfoB) =
        FormatDescription(PackedFromHostTime(modified), opened->State.Size, format);
}
