/*
 * Words a copy's progress as text and, between its pieces, renews the status line and lets the
 * windows handle their messages. A CopyProgress object spans the copy of one file: construction
 * starts its clocks, Piece takes the running total, and destruction adds the last total to the
 * pair's count. Until then that count holds only what was added before, so the line adds the
 * current file's bytes to it.
 */
#include "fileops/copy_progress.h"

#include "fileops/file_context.h"
#include "fileops/file_view.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::int64_t kPumpBytes = 8 << 20;
constexpr auto kPumpInterval = std::chrono::milliseconds(100);
constexpr auto kFirstLine = std::chrono::milliseconds(500);
constexpr auto kLineInterval = std::chrono::milliseconds(500);

// Divides by 1000 until the value fits its unit, stopping at TB: 1200000000 gives "1.2 GB" and
// 38400000 gives "38 MB".
std::string Amount(double value, const char* unitSuffix) {
    static const char* const units[] = {"bytes", "kB", "MB", "GB", "TB"};
    int unit = 0;
    while (value >= 1000 && unit < 4) {
        value /= 1000;
        ++unit;
    }
    char text[32];
    if (unit == 0) {
        std::snprintf(text, sizeof text, "%.0f %s%s", value, units[0], unitSuffix);
    } else if (value < 10) {
        std::snprintf(text, sizeof text, "%.1f %s%s", value, units[unit], unitSuffix);
    } else {
        std::snprintf(text, sizeof text, "%.0f %s%s", value, units[unit], unitSuffix);
    }
    return text;
}

} // namespace

std::string CopyProgressLine(std::int64_t copied, std::int64_t size, double bytesPerSecond) {
    std::string line =
        Amount(static_cast<double>(copied), "") + " of " + Amount(static_cast<double>(size), "");
    if (bytesPerSecond <= 0)
        return line;
    line += ", " + Amount(bytesPerSecond, "/s");
    // With 1.2 of 2.2 GB copied at 38 MB/s, 1000 MB remain, which gives about 26 s; from 90 s on
    // the line counts in minutes.
    const double left = static_cast<double>(size - copied) / bytesPerSecond;
    char text[48];
    if (left < 90) {
        std::snprintf(text, sizeof text, ", about %.0f s left", left);
    } else {
        std::snprintf(text, sizeof text, ", about %.0f min left", left / 60);
    }
    return line + text;
}

std::string CopyProgressLine(std::int64_t copied, std::int64_t size, double bytesPerSecond,
                             std::int64_t pairDone, std::int64_t pairPlanned) {
    std::string line = CopyProgressLine(copied, size, bytesPerSecond);
    // A plan no larger than this file would only repeat the file's own amounts.
    if (pairPlanned <= size)
        return line;
    // Capped at the plan, so that the line cannot claim more than the planned amount.
    const std::int64_t done = std::min(pairDone + copied, pairPlanned);
    return line + "; the pair " + Amount(static_cast<double>(done), "") + " of " +
           Amount(static_cast<double>(pairPlanned), "");
}

CopyProgress::CopyProgress(FileContext& program, std::int64_t size)
    : program_(program), size_(size), start_(Clock::now()), lastPump_(start_), lastLine_(start_) {
    // Only a line that a long copy before left is cleared: the console notes every change.
    if (program_.View().StatusOpen() && !program_.View().StatusText(StatusProgress).empty())
        program_.View().SetStatusText(StatusProgress, "");
}

CopyProgress::~CopyProgress() {
    program_.pair.CopyBytesDone += copied_;
}

bool CopyProgress::Piece(std::int64_t copied) {
    copied_ = copied;
    const Clock::time_point now = Clock::now();
    // Either limit alone is enough to go on; below both, the cancel flags are not looked at.
    if (copied - lastBytes_ < kPumpBytes && now - lastPump_ < kPumpInterval)
        return true;
    lastBytes_ = copied;
    lastPump_ = now;
    // A copy that ends within a moment shows no line; a long one renews it twice a second.
    if (now - start_ >= kFirstLine && now - lastLine_ >= kLineInterval) {
        lastLine_ = now;
        // At least half a second has passed here, so the division below cannot meet zero; the rate
        // is the mean since the start.
        const double seconds = std::chrono::duration<double>(now - start_).count();
        program_.View().SetStatusText(
            StatusProgress,
            CopyProgressLine(copied, size_, static_cast<double>(copied) / seconds,
                             program_.pair.CopyBytesDone, program_.pair.CopyBytesPlanned));
    }
    // The messages go first, so that a cancel set while they are handled already stops this piece.
    program_.View().PumpMessages();
    return program_.run.AbortPair == 0 && program_.run.CancelRun == 0;
}
