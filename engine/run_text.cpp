/*
 * Pads a number's decimal text with leading spaces to a minimum width.
 */
#include "engine/run_text.h"

std::string RightAligned(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), ' ');
    return digits;
}
