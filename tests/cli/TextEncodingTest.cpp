/*
 * Checks utf8Length and writeUtf8 against each other and against expected bytes: the first states
 * how many bytes a UTF-16 text needs, the second writes them and returns the position just past
 * the last one.
 */
#include "cli/TextEncoding.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tartivo::cli {
namespace {

struct EncodeCase {
    std::string name;
    std::u16string text;
    std::string expected;
};

// Test names say which case it is; the default would dump the bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class TextEncodingTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(TextEncodingTest, WritesUtf8OfStatedLength) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(utf8Length(c.text), c.expected.size());
    // Four spare bytes of filler, as many as the longest UTF-8 sequence, so that one sequence too
    // many shows up as changed '#' characters.
    std::string out(c.expected.size() + 4, '#');
    // The writer is handed no buffer size, so a caller depends on utf8Length being exact.
    char* end = writeUtf8(c.text, out.data());
    EXPECT_EQ(end - out.data(), static_cast<std::ptrdiff_t>(c.expected.size()));
    EXPECT_EQ(out.substr(0, c.expected.size()), c.expected);
    EXPECT_EQ(out.substr(c.expected.size()), "####"); // nothing written past the end
}

// The cases stand on both sides of each change in length: U+007F takes one byte and U+0080 two,
// U+07FF two and U+0800 three, U+FFFF three and U+10000 four.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEncodingTest,
    ::testing::Values(EncodeCase{"Empty", u"", ""}, EncodeCase{"Ascii", u"a\r\n", "a\r\n"},
                      EncodeCase{"LastOneByte", u"\u007F", "\x7F"},
                      EncodeCase{"FirstTwoByte", u"\u0080", "\xC2\x80"},
                      EncodeCase{"Urdu", u"\u0627\u06BE", "\xD8\xA7\xDA\xBE"},
                      EncodeCase{"LastTwoByte", u"\u07FF", "\xDF\xBF"},
                      EncodeCase{"FirstThreeByte", u"\u0800", "\xE0\xA0\x80"},
                      EncodeCase{"Zwnj", u"\u200C", "\xE2\x80\x8C"},
                      EncodeCase{"BeforeSurrogates", u"\uD7FF", "\xED\x9F\xBF"},
                      EncodeCase{"AfterSurrogates", u"\uE000\uFFFF", "\xEE\x80\x80\xEF\xBF\xBF"},
                      EncodeCase{"FirstPair", u"\U00010000", "\xF0\x90\x80\x80"},
                      EncodeCase{"Emoji", u"a\U0001F600b",
                                 "a\xF0\x9F\x98\x80"
                                 "b"},
                      EncodeCase{"LastPair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tartivo::cli
