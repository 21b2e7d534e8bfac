// TextBuilder: a text of fixed capacity for composing messages, keys and command lines.
// Appends that do not fit are cut at the capacity; nothing ever grows the buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A length-prefixed text of up to 255 characters, as AppendString takes it.
using ShortString = std::string_view;

class TextBuilder {
public:
    explicit TextBuilder(std::uint16_t capacity);
    TextBuilder(const TextBuilder& other);
    TextBuilder& operator=(const TextBuilder&) = delete;

    // The virtual operations, in the order of their slots. Every append other than AppendText
    // ends in the virtual AppendText, so a derived builder that replaces it changes them all.
    virtual ~TextBuilder();
    virtual void AppendText(const char* text);
    virtual void AppendString(ShortString text);
    virtual void AppendBuilder(TextBuilder other);
    virtual void AppendInt(std::int16_t value, std::uint16_t width);
    virtual void AppendLong(std::int32_t value, std::uint16_t width);
    virtual void AppendReal(double value, std::uint16_t width, std::uint16_t decimals);
    virtual void AppendHexByte(std::uint8_t value);
    virtual void AppendHexWord(std::uint16_t value);
    virtual void Clear();
    virtual std::uint16_t Length() const;
    virtual void AppendCrLf();
    virtual const char* Text() const;

    std::uint16_t Capacity() const { return capacity_; }

private:
    char* buffer_; // capacity_ + 1 characters, always NUL-terminated
    std::uint16_t capacity_;
    bool owned_; // false only when the buffer could not be allocated
    char emptyText_[1];
};

// Writes the two upper-case hexadecimal digits of value and a NUL into buffer; returns it.
char* HexByteText(std::uint8_t value, char buffer[3]);
