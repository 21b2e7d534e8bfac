// Small text helpers of the engine: numbers in fields; names compare by platform/ascii_case.h.
#pragma once

#include "platform/ascii_case.h"

#include <cstdint>
#include <string>
#include <string_view>

// value in decimal, right-aligned in width columns (longer numbers are not cut).
std::string RightAligned(std::int64_t value, std::size_t width);
