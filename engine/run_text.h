// Small text helpers of the engine: numbers in fields, ASCII case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// value in decimal, right-aligned in width columns (longer numbers are not cut).
std::string RightAligned(std::int64_t value, std::size_t width);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// Equal ignoring ASCII case, the way the DOS view tells names apart.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
