// Basic Windows and DOS types and limits, shared by every family of the platform layer.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Opaque window handle; 0 is "no window".
struct WindowObject;
using HWND = WindowObject*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// DOS allowed 79-character paths and 8.3 names; the host allows far more. These stand where
// the program's buffers of 80 and 13 characters were.
constexpr int kMaxPath = 259; // characters of a full DOS path, without terminator
constexpr int kMaxName = 255; // characters of one name component
