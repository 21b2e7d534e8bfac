/*
 * Pins down how the bounded text builder cuts, pads and formats what is appended to it. Most tests
 * fill a builder and compare its whole text, so a stray blank or digit fails them. The last one
 * derives from the builder to show that the other appends are routed through one virtual method.
 */
#include "common/text_builder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TextBuilder, AppendsAreCutAtTheCapacity) {
    TextBuilder builder(5);
    builder.AppendText("abc");
    // Three of five places are taken, so only "de" fits. The capacity does not count the
    // terminator, as the length of 5 shows.
    builder.AppendText("defg");
    EXPECT_STREQ(builder.Text(), "abcde");
    EXPECT_EQ(builder.Length(), 5);
    builder.AppendText("x");
    builder.AppendInt(7, 0);
    builder.AppendCrLf();
    EXPECT_STREQ(builder.Text(), "abcde");
}

struct NumberCase {
    const char* name;
    long value;
    std::uint16_t width;
    // Chooses AppendLong with 32 bits, or else AppendInt with 16; an int row's value must
    // therefore fit 16 bits.
    bool isLong;
    const char* expected;
};

class TextBuilderNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(TextBuilderNumbers, RightAlignedInTheirField) {
    const NumberCase& c = GetParam();
    TextBuilder builder(40);
    if (c.isLong) {
        builder.AppendLong(static_cast<std::int32_t>(c.value), c.width);
    } else {
        builder.AppendInt(static_cast<std::int16_t>(c.value), c.width);
    }
    EXPECT_STREQ(builder.Text(), c.expected);
}

// The width is a minimum: 7 in 3 gets two blanks, while 1000 in 2 is written whole. The smallest
// long is spelled as a subtraction because 2147483648 does not fit a 32-bit long before the minus
// applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBuilderNumbers,
    testing::Values(NumberCase{"SevenInThree", 7, 3, false, "  7"},
                    NumberCase{"NegativeInOne", -12, 1, false, "-12"},
                    NumberCase{"WiderThanField", 1000, 2, false, "1000"},
                    NumberCase{"WidthZero", 42, 0, false, "42"},
                    NumberCase{"SmallestInt", -32768, 0, false, "-32768"},
                    NumberCase{"LongPadded", 123456, 8, true, "  123456"},
                    NumberCase{"LongNegative", -2147483647L - 1, 0, true, "-2147483648"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST(TextBuilder, HexDigitsAreUpperCaseWithLeadingZeros) {
    TextBuilder builder(20);
    // 258 is 0x0102, so the word shows its high byte first and keeps the leading zero of each
    // byte.
    builder.AppendHexWord(258);
    builder.AppendText(" ");
    builder.AppendHexByte(5);
    builder.AppendHexByte(255);
    builder.AppendHexByte(10);
    EXPECT_STREQ(builder.Text(), "0102 05FF0A");
    // Two digits and the terminator.
    char digits[3];
    EXPECT_STREQ(HexByteText(0xAB, digits), "AB");
}

TEST(TextBuilder, CrLfClearAndEmptyBuilder) {
    TextBuilder builder(10);
    builder.AppendCrLf();
    EXPECT_EQ(builder.Length(), 2);
    EXPECT_STREQ(builder.Text(), "\r\n");
    builder.Clear();
    EXPECT_STREQ(builder.Text(), "");
    builder.AppendText("again");
    EXPECT_STREQ(builder.Text(), "again");

    // Appending a builder that holds nothing must leave the text as it was.
    TextBuilder empty(10);
    builder.AppendBuilder(empty);
    EXPECT_STREQ(builder.Text(), "again");
}

// The capacity of 1000 would hold all 300 characters, so the cut at 255 comes from AppendString
// itself.
TEST(TextBuilder, AppendStringTakesAtMost255Characters) {
    TextBuilder builder(1000);
    builder.AppendString(std::string(300, 'x'));
    EXPECT_EQ(builder.Length(), 255);
}

TEST(TextBuilder, RealsInFixedPoint) {
    TextBuilder builder(40);
    // Rounded to two decimals the number takes four characters, so a field of 8 puts four blanks
    // before it.
    builder.AppendReal(3.14159, 8, 2);
    EXPECT_STREQ(builder.Text(), "    3.14");
    builder.Clear();
    builder.AppendReal(-0.5, 0, 1);
    EXPECT_STREQ(builder.Text(), "-0.5");
}

// A derived builder that replaces AppendText sees every append.
class UpperCaseBuilder : public TextBuilder {
public:
    using TextBuilder::TextBuilder;
    int calls = 0;
    void AppendText(const char* text) override {
        ++calls;
        std::string upper(text);
        for (char& ch : upper) {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        // The qualified name calls the base version; an unqualified call would come back here
        // without end.
        TextBuilder::AppendText(upper.c_str());
    }
};

TEST(TextBuilder, EveryAppendEndsInTheVirtualAppendText) {
    UpperCaseBuilder builder(100);
    TextBuilder other(10);
    other.AppendText("xy");
    builder.AppendString("ab");
    builder.AppendBuilder(other);
    builder.AppendInt(1, 0);
    builder.AppendLong(2, 0);
    builder.AppendReal(1.5, 0, 1);
    builder.AppendHexWord(0xABCD);
    builder.AppendCrLf();
    EXPECT_STREQ(builder.Text(), "ABXY121.5ABCD\r\n");
    // One call each for the string, builder, int, long, real and line end, plus two for the word,
    // makes 8. Filling the other builder is not counted, since it is a plain TextBuilder.
    EXPECT_EQ(builder.calls, 8); // the hex word is two hex bytes
}

} // namespace
