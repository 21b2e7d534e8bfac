/*
 * Checks, row by row, that ProgramText gives text whose UTF-8 form is the expected one for ASCII,
 * UTF-8, Latin-1 and empty input.
 */
#include "platform/ui/wx/wx_text.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    const char* bytes;
    const char* shownAsUtf8;
};

class ProgramTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ProgramTextTest, NeverGoesBlank) {
    EXPECT_EQ(ProgramText(GetParam().bytes).utf8_string(), GetParam().shownAsUtf8);
}

// The lone byte E9 in the Latin1 row is not valid UTF-8 and must come out as C3 A9, while the Utf8
// row must not be encoded twice.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramTextTest,
                         testing::Values(TextCase{"Ascii", "c:\\work\\a.txt", "c:\\work\\a.txt"},
                                         TextCase{"Utf8", "r\xc3\xa9sum\xc3\xa9",
                                                  "r\xc3\xa9sum\xc3\xa9"},
                                         TextCase{"Latin1", "caf\xe9.txt", "caf\xc3\xa9.txt"},
                                         TextCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
