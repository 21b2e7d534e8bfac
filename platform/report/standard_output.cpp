#include "platform/report/standard_output.h"

#include <iostream>

void WriteStandardOutput(std::string_view line) {
    // The console backend writes through std::cout too, so the lines stay in order.
    std::cout << line << '\n';
    std::cout.flush();
}

void WriteStandardError(std::string_view line) {
    std::cerr << line << '\n';
    std::cerr.flush();
}
