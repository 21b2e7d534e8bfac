// The one-line descriptions of the run dialogs under the international settings.
#include "engine/describe_file.h"
#include "platform/dos/file_time.h"
#include "shell/program.h"
#include "tests/engine/engine_scenario.h"

#include <gtest/gtest.h>

namespace {

struct DescriptionRow {
    const char* name;
    // Passes through the packed DOS form, which keeps seconds in steps of two. An odd second would
    // not come back as given.
    DateTime stamp;
    std::int64_t size;
    DescriptionFormat format;
    std::string expected;
};

// The rows show the codes at work: iDate 0 puts the month first, 1 the day, 2 the year; iTime 0
// gives 12 hours with AM or PM, 1 gives 24 hours.
DescriptionFormat Format(int iDate, int iTime, std::string sDate = "/", std::string sTime = ":") {
    DescriptionFormat format;
    format.iDate = iDate;
    format.iTime = iTime;
    format.sDate = std::move(sDate);
    format.sTime = std::move(sTime);
    return format;
}

DateTime Stamp(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    DateTime dt;
    dt.Year = year;
    dt.Month = month;
    dt.Day = day;
    dt.Hour = hour;
    dt.Min = minute;
    dt.Sec = second;
    return dt;
}

class Description : public ::testing::TestWithParam<DescriptionRow> {};

TEST_P(Description, FollowsTheIntlSettings) {
    const DescriptionRow& row = GetParam();
    DWORD packed = 0;
    // FormatDescription takes the packed stamp, so the row's date is packed first. For example,
    // 14:05:08 goes in packed and comes out as 02:05:08 PM under iTime 0.
    PackTime(row.stamp, packed);
    EXPECT_EQ(FormatDescription(packed, row.size, row.format), row.expected);
}

// The size is set to the right in eight places: 1234 gets four blanks of padding, 12345678 none.
// In front of that field stand three blanks after AM or PM and four after a 24-hour time. Hour 0
// is written as 12 AM and hour 12 as 12 PM.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Description,
    ::testing::Values(DescriptionRow{"MonthFirstAfternoon", Stamp(1996, 3, 7, 14, 5, 8), 1234,
                                     Format(0, 0), "03/07/96   02:05:08 PM       1234 Bytes"},
                      DescriptionRow{"Midnight", Stamp(1996, 3, 7, 0, 0, 0), 0, Format(0, 0),
                                     "03/07/96   12:00:00 AM          0 Bytes"},
                      DescriptionRow{"Noon", Stamp(1996, 3, 7, 12, 30, 0), 5, Format(0, 0),
                                     "03/07/96   12:30:00 PM          5 Bytes"},
                      DescriptionRow{"Morning", Stamp(1996, 3, 7, 9, 1, 2), 5, Format(0, 0),
                                     "03/07/96   09:01:02 AM          5 Bytes"},
                      DescriptionRow{"DayFirst24Hours", Stamp(2004, 11, 2, 23, 59, 58), 77,
                                     Format(1, 1, ".", "."),
                                     "02.11.04   23.59.58          77 Bytes"},
                      DescriptionRow{"YearFirst", Stamp(2024, 1, 9, 8, 0, 0), 12345678,
                                     Format(2, 1, "-"), "24-01-09   08:00:00    12345678 Bytes"},
                      // Sizes wider than the field get no spaces and are not cut.
                      DescriptionRow{"WideSize", Stamp(2024, 1, 9, 8, 0, 0), 5000000000LL,
                                     Format(0, 1), "01/09/24   08:00:00    5000000000 Bytes"}),
    [](const ::testing::TestParamInfo<DescriptionRow>& info) { return info.param.name; });

class DescribeFileOnDisk : public ::testing::Test, public EngineScenario {};

TEST_F(DescribeFileOnDisk, DescribesTheFileIntoItsSlot) {
    // The five characters give the 5 Bytes of the description, and 23:00:04 becomes 11:00:04 PM
    // because iTime is 0 below.
    windows.WriteFile("a:\\work\\f.txt", "12345", LocalStamp(1999, 12, 31, 23, 0, 4));
    program.intl = Format(1, 0);
    DescribeFile(program.pair, program.intl, "a:\\work\\f.txt", InfoSlot::B);
    EXPECT_EQ(program.pair.InfoB, "31/12/99   11:00:04 PM          5 Bytes");
    // Slot A was not asked for and must stay untouched.
    EXPECT_EQ(program.pair.InfoA, "");
}

TEST_F(DescribeFileOnDisk, AMissingFileGetsAnEmptyDescription) {
    // Starts with old text so that the check proves the slot is cleared, not merely left alone.
    program.pair.InfoA = "stale";
    DescribeFile(program.pair, program.intl, "a:\\work\\gone.txt", InfoSlot::A);
    EXPECT_EQ(program.pair.InfoA, "");
}

} // namespace
