#include "io/WordFileText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tartivo {
namespace {

struct WordFileCase {
    std::string name;
    std::string bytes;
    std::u16string expected;
    std::size_t errorLine = 0; // 0: the file is taken
};

void PrintTo(const WordFileCase& c, std::ostream* os) {
    *os << c.name;
}

std::string raw(std::initializer_list<unsigned char> bytes) {
    return {bytes.begin(), bytes.end()};
}

class WordFileTextTest : public ::testing::TestWithParam<WordFileCase> {};

// The text both dialogs put into their input box: CR LF read as LF in every encoding, any
// other CR kept as part of its word, and nothing at all from a file that is not text.
TEST_P(WordFileTextTest, JoinsCrLfOrRefuses) {
    const WordFileCase& c = GetParam();
    std::u16string out = u"held before";
    const auto error = decodeWordFile(c.bytes, out);
    if (c.errorLine == 0) {
        EXPECT_FALSE(error.has_value());
        EXPECT_EQ(out, c.expected);
    } else {
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line, c.errorLine);
        EXPECT_TRUE(out.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordFileTextTest,
    ::testing::Values(
        WordFileCase{"Empty", "", u""},
        WordFileCase{"LineFeeds", "\u0627\n\u0628\n", u"\u0627\n\u0628\n"},
        WordFileCase{"CrLf", "\u0627\r\n\u0628\r\n", u"\u0627\n\u0628\n"},
        WordFileCase{"LoneCrStays", "\u0627\r\u0628\n", u"\u0627\r\u0628\n"},
        WordFileCase{"CrAtEnd", "\u0627\r", u"\u0627\r"},
        WordFileCase{"CrCrLf", "\u0627\r\r\n", u"\u0627\r\n"},
        WordFileCase{"MarkAndCrLf", "\xEF\xBB\xBF\u0627\r\n", u"\u0627\n"},
        WordFileCase{"Utf16LittleEndianCrLf", raw({0xFF, 0xFE, 0x27, 0x06, 0x0D, 0x00, 0x0A, 0x00}),
                     u"\u0627\n"},
        WordFileCase{"Utf16BigEndianCrLf", raw({0xFE, 0xFF, 0x06, 0x27, 0x00, 0x0D, 0x00, 0x0A}),
                     u"\u0627\n"},
        WordFileCase{"BadByteOnSecondLine", "\u0627\r\n\xFF\r\n", u"", 2}),
    [](const ::testing::TestParamInfo<WordFileCase>& info) { return info.param.name; });

} // namespace
} // namespace tartivo
