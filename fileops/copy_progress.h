// Between the pieces of one file's copy: the status dialog's progress line and the window
// messages, so that a long copy keeps the windows painted and its Cancel is heard at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct Program;

// "1.2 GB of 2.2 GB, 38 MB/s, about 26 s left"; without a rate (too early to tell) only the
// amounts. Amounts in decimal units, as file managers show them.
std::string CopyProgressLine(std::int64_t copied, std::int64_t size, double bytesPerSecond);

class CopyProgress {
public:
    // The copy of a file of size bytes starts; the progress line of the file before goes.
    CopyProgress(Program& program, std::int64_t size);
    // After each piece written, copied bytes in all: every 8 MiB or 0.1 s the messages are
    // handed on, and after the first half second the line shows how far the copy has come.
    // False when the user cancelled the run.
    bool Piece(std::int64_t copied);

private:
    using Clock = std::chrono::steady_clock;
    Program& program_;
    std::int64_t size_;
    Clock::time_point start_;
    Clock::time_point lastPump_;
    Clock::time_point lastLine_;
    std::int64_t lastBytes_ = 0;
};
