/*
 * Builds text in a buffer whose size is fixed at construction, cutting whatever does not fit.
 * Numbers are first formatted into a local array, then pass through AppendString to AppendText,
 * which does the cutting and keeps the NUL in place. The length is not stored but measured from
 * that NUL on each call, so every write must leave the buffer terminated.
 */
#include "common/text_builder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// AppendString's temporary buffer: a length-prefixed text holds at most 255 characters.
constexpr std::size_t kShortStringCapacity = 255;

// Decimal digits of value, padded on the left with spaces to width; never cut.
ShortString RightAligned(long value, std::uint16_t width,
                         char (&digits)[kShortStringCapacity + 1]) {
    // Limiting the field to 255 leaves room in digits for the closing NUL.
    int field = width > kShortStringCapacity ? int(kShortStringCapacity) : width;
    int length = std::snprintf(digits, sizeof digits, "%*ld", field, value);
    return ShortString(digits, length < 0 ? 0 : std::size_t(length));
}

} // namespace

TextBuilder::TextBuilder(std::uint16_t capacity)
    : buffer_(new (std::nothrow) char[std::size_t{capacity} + 1]), capacity_(capacity),
      owned_(buffer_ != nullptr) {
    // Without memory the builder behaves as one of capacity 0: every append is dropped.
    if (!owned_) {
        buffer_ = emptyText_;
        capacity_ = 0;
    }
    buffer_[0] = '\0';
}

TextBuilder::TextBuilder(const TextBuilder& other) : TextBuilder(other.capacity_) {
    std::memcpy(buffer_, other.buffer_, std::strlen(other.buffer_) + 1);
}

TextBuilder::~TextBuilder() {
    if (owned_) {
        // When allocation failed, buffer_ points at the member emptyText_, which must not be
        // deleted.
        delete[] buffer_;
    }
}

void TextBuilder::AppendText(const char* text) {
    std::size_t length = std::strlen(buffer_); // the buffer keeps no separate length
    // With capacity 5 and "abc" held, room is 2, so appending "wxyz" copies "wx" and gives
    // "abcwx". A full buffer has room 0 and stays unchanged.
    std::size_t room = capacity_ - length;
    std::size_t piece = strnlen(text, room);
    std::memcpy(buffer_ + length, text, piece);
    buffer_[length + piece] = '\0';
}

void TextBuilder::AppendString(ShortString text) {
    char temporary[kShortStringCapacity + 1];
    // A view need not end in a NUL, which AppendText relies on, hence the terminated copy.
    // Characters past 255 are dropped, and a NUL inside the view ends the append there.
    std::size_t length = text.size() < kShortStringCapacity ? text.size() : kShortStringCapacity;
    std::memcpy(temporary, text.data(), length);
    temporary[length] = '\0';
    AppendText(temporary);
}

void TextBuilder::AppendBuilder(TextBuilder other) {
    // The by-value parameter holds only the TextBuilder part of its argument, so this is the base
    // class's Text even for a derived builder.
    AppendText(other.Text());
}

void TextBuilder::AppendInt(std::int16_t value, std::uint16_t width) {
    char digits[kShortStringCapacity + 1];
    AppendString(RightAligned(value, width, digits));
}

void TextBuilder::AppendLong(std::int32_t value, std::uint16_t width) {
    char digits[kShortStringCapacity + 1];
    AppendString(RightAligned(value, width, digits));
}

void TextBuilder::AppendReal(double value, std::uint16_t width, std::uint16_t decimals) {
    // Rounding is printf's (to nearest); values too wide for the temporary buffer are cut by it.
    char digits[kShortStringCapacity + 1];
    // Infinities and NaN are printed as zero: with 2 decimals they give "0.00".
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    int precision = decimals > 30 ? 30 : decimals;
    int field = width > kShortStringCapacity ? int(kShortStringCapacity) : width;
    int length = std::snprintf(digits, sizeof digits, "%*.*f", field, precision, value);
    if (length < 0) {
        length = 0;
    }
    // snprintf returns the length the whole text would need, not what it stored, so a larger
    // result must be limited to the 255 characters actually in digits.
    std::size_t kept =
        std::size_t(length) < kShortStringCapacity ? std::size_t(length) : kShortStringCapacity;
    AppendString(ShortString(digits, kept));
}

void TextBuilder::AppendHexByte(std::uint8_t value) {
    char digits[3];
    AppendText(HexByteText(value, digits));
}

void TextBuilder::AppendHexWord(std::uint16_t value) {
    // High byte first, so 0x1A2F reads "1A2F".
    AppendHexByte(static_cast<std::uint8_t>(value >> 8));
    AppendHexByte(static_cast<std::uint8_t>(value & 0xFF));
}

void TextBuilder::Clear() {
    buffer_[0] = '\0';
}

std::uint16_t TextBuilder::Length() const {
    return static_cast<std::uint16_t>(std::strlen(buffer_));
}

void TextBuilder::AppendCrLf() {
    AppendString("\r\n");
}

const char* TextBuilder::Text() const {
    return buffer_;
}

char* HexByteText(std::uint8_t value, char buffer[3]) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    buffer[0] = kDigits[value >> 4];
    buffer[1] = kDigits[value & 0x0F];
    buffer[2] = '\0';
    return buffer;
}
