// The progress line of a long copy: amounts in decimal units, the rate, the time left.
#include "fileops/copy_progress.h"

#include <gtest/gtest.h>

namespace {

// Checks the text of the progress line against exact strings: each row holds byte counts and, in
// the first suite, a rate in bytes per second, which the tests pass straight to CopyProgressLine.
// The first suite leaves out the pair's amounts; the second keeps the file's own part fixed and
// varies only those amounts, so a difference between its two lines comes from the pair alone.
struct LineCase {
    const char* name;
    std::int64_t copied;
    std::int64_t size;
    double rate;
    const char* line;
};

class CopyProgressLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CopyProgressLineTest, SaysHowFarTheCopyHasCome) {
    const LineCase& c = GetParam();
    EXPECT_EQ(CopyProgressLine(c.copied, c.size, c.rate), c.line);
}

// The time left is the remaining bytes over the rate: 1,000,000,000 / 38,000,000 is about 26 s,
// and 9,000,000,000 / 20,000,000 is 450 s, or 7.5 min, shown as 8 min. A zero rate drops both the
// rate and the time; a finished copy still shows 0 s.
INSTANTIATE_TEST_SUITE_P(Lines, CopyProgressLineTest,
                         ::testing::Values(LineCase{"Gigabytes", 1'200'000'000, 2'200'000'000, 38e6,
                                                    "1.2 GB of 2.2 GB, 38 MB/s, about 26 s left"},
                                           LineCase{"NoRateYet", 500, 64'000'000, 0,
                                                    "500 bytes of 64 MB"},
                                           LineCase{"Minutes", 100'000'000, 9'100'000'000, 20e6,
                                                    "100 MB of 9.1 GB, 20 MB/s, about 8 min left"},
                                           LineCase{"Done", 4'096'000, 4'096'000, 2.5e6,
                                                    "4.1 MB of 4.1 MB, 2.5 MB/s, about 0 s left"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PairLineCase {
    const char* name;
    std::int64_t pairDone;
    std::int64_t pairPlanned;
    const char* line;
};

class PairProgressLineTest : public ::testing::TestWithParam<PairLineCase> {};

// The pair's part counts the files carried before and this file's bytes so far; a pair that
// carries only this file says nothing more.
TEST_P(PairProgressLineTest, AddsThePairsProgressWhenItCarriesMore) {
    const PairLineCase& c = GetParam();
    EXPECT_EQ(CopyProgressLine(1'200'000'000, 2'200'000'000, 38e6, c.pairDone, c.pairPlanned),
              c.line);
}

// With 2.2 GB planned and nothing done before, the pair is just this file and the line ends at the
// time left. With 9.1 GB planned, the 2.2 GB done before and this file's 1.2 GB make the 3.4 GB
// shown.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairProgressLineTest,
    ::testing::Values(PairLineCase{"OnlyThisFile", 0, 2'200'000'000,
                                   "1.2 GB of 2.2 GB, 38 MB/s, about 26 s left"},
                      PairLineCase{"MoreFiles", 2'200'000'000, 9'100'000'000,
                                   "1.2 GB of 2.2 GB, 38 MB/s, about 26 s left; the pair 3.4 GB "
                                   "of 9.1 GB"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
