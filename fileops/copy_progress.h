// Between the pieces of one file's copy: the status dialog's progress line and the window
// messages, so that a long copy keeps the windows painted and its Cancel is heard at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct FileContext;

// "1.2 GB of 2.2 GB, 38 MB/s, about 26 s left"; without a rate (too early to tell) only the
// amounts. Amounts in decimal units, as file managers show them.
std::string CopyProgressLine(std::int64_t copied, std::int64_t size, double bytesPerSecond);
// The same, followed by the pair's own progress ("; the pair 3.4 GB of 9.1 GB") when the pair
// carries more than this one file.
std::string CopyProgressLine(std::int64_t copied, std::int64_t size, double bytesPerSecond,
                             std::int64_t pairDone, std::int64_t pairPlanned);

class CopyProgress {
public:
    // The copy of a file of size bytes starts; the progress line of the file before goes.
    CopyProgress(FileContext& program, std::int64_t size);
    // After each piece written, copied bytes in all: every 8 MiB or 0.1 s the messages are
    // handed on, and after the first half second the line shows how far the copy has come.
    // False when the user cancelled the run.
    bool Piece(std::int64_t copied);
    // The file's bytes count as carried for the pair's progress.
    ~CopyProgress();

private:
    using Clock = std::chrono::steady_clock;
    FileContext& program_;
    std::int64_t size_;
    Clock::time_point start_;
    Clock::time_point lastPump_;
    Clock::time_point lastLine_;
    std::int64_t lastBytes_ = 0;
    std::int64_t copied_ = 0;
};
