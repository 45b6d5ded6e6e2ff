/*
 * Checks how appendDecodedText turns bytes into UTF-16 text, taking them as UTF-8 unless they open
 * with FF FE or FE FF. A parameterised test runs through a table of cases, each holding either the
 * expected text or the expected error and its line. A second test encodes a long run of code
 * points with its own small UTF-8 encoder and compares the decoded text as a whole.
 */
#include "cli/TextDecoding.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tartivo::cli {
namespace {

// An empty reason marks the case as valid, and then expected is compared and line is not read.
// With a reason set it is the other way round.
struct DecodeCase {
    std::string name;
    std::string bytes;
    std::u16string expected; // when valid
    std::string reason;      // when not: the error and its line
    std::size_t line = 0;
};

// Test names say which case it is; the default would dump the bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Building from a pair of iterators keeps zero bytes, which UTF-16 input is full of; a plain
// string literal would end at the first one.
std::string raw(std::initializer_list<unsigned char> bytes) {
    return {bytes.begin(), bytes.end()};
}

const std::string invalid = "invalid UTF-8";
const std::string unpaired = "unpaired UTF-16 surrogate";
const std::string nul = "NUL character in text";

std::vector<DecodeCase> decodeCases() {
    return {
        {"Empty", "", u"", "", 0},
        {"Ascii", "ab\ncd\n", u"ab\ncd\n", "", 0},
        {"TwoByteUrdu", "\u0627\u0628\n", u"\u0627\u0628\n", "", 0},
        {"ThreeByte", "\u200C\u06FA\uFFFD", u"\u200C\u06FA\uFFFD", "", 0},
        {"FourByteBecomesSurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600", "", 0},
        {"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", "", 0},
        {"Utf8MarkSkipped", "\xEF\xBB\xBF\u0627", u"\u0627", "", 0},
        {"Utf8MarkOnlyOnce", "\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF", "", 0},
        {"Utf16LittleEndian", raw({0xFF, 0xFE, 0x27, 0x06, 0x0A, 0x00}), u"\u0627\n", "", 0},
        {"Utf16BigEndian", raw({0xFE, 0xFF, 0x06, 0x27, 0x00, 0x0A}), u"\u0627\n", "", 0},
        {"Utf16Pair", raw({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), u"\U0001F600", "", 0},
        {"Utf16MarkOnly", raw({0xFF, 0xFE}), u"", "", 0},
        {"StrayContinuation", "a\n\x80", u"", invalid, 2},
        {"TruncatedTwoByteAtEnd", "a\nb\n\xD8", u"", invalid, 3},
        {"TwoByteLeadBeforeAscii",
         "\xD8"
         "a",
         u"", invalid, 1},
        {"OverlongTwoByte", "\xC0\x80", u"", invalid, 1},
        {"OverlongC1", "\xC1\xBF", u"", invalid, 1},
        {"OverlongThreeByte", "\xE0\x80\x80", u"", invalid, 1},
        {"EncodedSurrogate", "\xED\xA0\x80", u"", invalid, 1},
        {"TruncatedThreeByte", "\xE2\x80", u"", invalid, 1},
        {"OverlongFourByte", "\xF0\x80\x80\x80", u"", invalid, 1},
        {"AboveUnicode", "\xF4\x90\x80\x80", u"", invalid, 1},
        {"LeadF5", "\xF5\x80\x80\x80", u"", invalid, 1},
        {"TruncatedFourByte", "\n\n\xF0\x9F\x98", u"", invalid, 3},
        {"NulInUtf8", std::string("a\nb\n\0", 5), u"", nul, 3},
        {"NulBeforeLaterInvalid", std::string("\0\n\xFF", 3), u"", nul, 1},
        {"InvalidBeforeLaterNul", std::string("\xFF\n\0", 3), u"", invalid, 1},
        {"LoneHighAtEnd", raw({0xFF, 0xFE, 0x0A, 0x00, 0x3D, 0xD8}), u"", unpaired, 2},
        {"HighBeforeNonLow", raw({0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x00}), u"", unpaired, 1},
        {"LoneLow", raw({0xFE, 0xFF, 0x00, 0x0A, 0x00, 0x0A, 0xDE, 0x00}), u"", unpaired, 3},
        {"TwoHighs", raw({0xFF, 0xFE, 0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}), u"", unpaired, 1},
        {"NulInUtf16", raw({0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00}), u"", nul, 1},
        {"OddUtf16Length", raw({0xFF, 0xFE, 0x0A, 0x00, 0x41}), u"",
         "UTF-16 text ends in half a code unit", 2},
    };
}

class TextDecodingTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TextDecodingTest, DecodesOrReportsLine) {
    const DecodeCase& c = GetParam();
    // The target starts non-empty, so a decoder that overwrote it instead of appending would fail
    // the valid cases too.
    std::u16string out = u"kept";
    const auto error = appendDecodedText(c.bytes, out);
    if (c.reason.empty()) {
        ASSERT_FALSE(error) << error->reason;
        EXPECT_EQ(out, u"kept" + c.expected);
    } else {
        // ASSERT rather than EXPECT, because the next lines dereference error.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(out, u"kept"); // nothing of the bad text is left behind
    }
}

// The name field becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextDecodingTest, ::testing::ValuesIn(decodeCases()),
                         [](const auto& info) { return info.param.name; });

// Every code point of the Basic Multilingual Plane outside the surrogates, and a sample
// beyond it, decodes to itself.
TEST(TextDecodingRangeTest, EveryScalarValueRoundTrips) {
    std::string bytes;
    std::u16string expected;
    // Starts at 1 because NUL is refused. Above 0xFFFF the step is one less than the 0x400 values
    // of a low surrogate, so both halves of the pair change from sample to sample, and the last of
    // them lands exactly on U+10FFFF.
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 0x3FF)) {
        // Surrogates have no valid UTF-8 form; one of them here would make the whole text fail.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        if (c < 0x10000) {
            expected += static_cast<char16_t>(c);
        } else {
            // For U+1F600 the offset is 0xF600: its upper bits give 0x3D and so D83D, its low ten
            // bits give 0x200 and so DE00.
            expected += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            expected += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    std::u16string out;
    ASSERT_FALSE(appendDecodedText(bytes, out));
    EXPECT_EQ(out, expected);
}

} // namespace
} // namespace tartivo::cli
