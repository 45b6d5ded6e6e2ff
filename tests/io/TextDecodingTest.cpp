/*
 * Checks that appendDecodedText turns UTF-8, or UTF-16 with a byte order mark, into UTF-16 units
 * or reports the first fault with its reason and line, and that checkUtf8 reaches the same verdict
 * without converting. One case table drives both: the decoder runs all of it, the check only the
 * UTF-8 part. Two wider tests follow, one encoding code points itself and comparing the decoded
 * result, the other damaging a long text at random. The last takes the decoder's answer as its
 * reference, so a decoder failure should be looked at first.
 */
#include "io/TextDecoding.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <random>
#include <string>

namespace tartivo {
namespace {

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

// Taking unsigned char lets the lists hold values above 0x7F without a narrowing error, and
// building from a range keeps zero bytes.
std::string raw(std::initializer_list<unsigned char> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The tests compare reasons as whole strings, so these must match the decoder's wording exactly.
const std::string invalid = "invalid UTF-8";
const std::string unpaired = "unpaired UTF-16 surrogate";
const std::string nul = "NUL character in text";

std::vector<DecodeCase> decodeCases() {
    // Bytes 3D D8 00 DE are the little-endian units D83D and DE00, which pair up as 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. The lead byte D8 before "a" is a separate literal because
    // the hex escape would otherwise take in the letter.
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
    // Text already in the output shows that decoding appends, and that a failure restores the
    // earlier content.
    std::u16string out = u"kept";
    const auto error = appendDecodedText(c.bytes, out);
    if (c.reason.empty()) {
        ASSERT_FALSE(error) << error->reason;
        EXPECT_EQ(out, u"kept" + c.expected);
    } else {
        // Stops the test here if there is no error, since the next lines read through it.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(out, u"kept"); // nothing of the bad text is left behind
    }
}

std::vector<DecodeCase> utf8Cases() {
    std::vector<DecodeCase> cases;
    // UTF-16 cases are left out because checkUtf8 reads UTF-8 only.
    for (const DecodeCase& c : decodeCases())
        if (splitMark(c.bytes).form == TextForm::utf8)
            cases.push_back(c);
    return cases;
}

class TextCheckCaseTest : public ::testing::TestWithParam<DecodeCase> {};

// The check without conversion refuses the same UTF-8 texts on the same lines.
TEST_P(TextCheckCaseTest, AgreesWithTheDecoder) {
    const DecodeCase& c = GetParam();
    // The check gets the text after the mark, while the decoder got the mark too. A mark holds no
    // LF, so the line numbers still agree.
    const auto error = checkUtf8(splitMark(c.bytes).body);
    if (c.reason.empty()) {
        EXPECT_FALSE(error) << error->reason;
    } else {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_EQ(error->line, c.line);
    }
}

// The case names become test names, so they must be unique and consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextDecodingTest, ::testing::ValuesIn(decodeCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Cases, TextCheckCaseTest, ::testing::ValuesIn(utf8Cases()),
                         [](const auto& info) { return info.param.name; });

// Every code point of the Basic Multilingual Plane outside the surrogates, and a sample
// beyond it, decodes to itself.
TEST(TextDecodingRangeTest, EveryScalarValueRoundTrips) {
    std::string bytes;
    std::u16string expected;
    // Starts at 1 because NUL is refused. Above U+FFFF the step of 0x3FF changes both halves of
    // the pair from U+103FF to U+107FE, and 1025 such steps from U+10000 land exactly on U+10FFFF.
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 0x3FF)) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+0627 gives 0xC0 | 0x18 = 0xD8, then 0x80 | 0x27 = 0xA7.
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
            // U+107FE leaves 0x7FE after the subtraction: the top bits give D801 and the low ten
            // bits DFFE.
            expected += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            expected += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    std::u16string out;
    // All code points are decoded as one text, so U+FEFF turns up in the middle, where it must
    // stay a character and not be dropped as a mark.
    ASSERT_FALSE(appendDecodedText(bytes, out));
    EXPECT_EQ(out, expected);
}

// The check reads plain Urdu text sixteen bytes at a time and a long text in two halves on
// two threads; damage anywhere, at block edges and on both sides of the cut included, is
// found exactly where the one-by-one decoder finds it.
TEST(TextCheckTest, FindsWhatTheDecoderFinds) {
    std::string text;
    const std::string words[] = {"\u0627\u0628", "\u0645\u0644\u06A9", "cat",
                                 "\u06A9\u0650\u062A\u0627\u0628", "\u200C\u06CC"};
    // Whole words are added, so the text ends just past 2 MiB and is valid until it is damaged.
    for (std::size_t i = 0; text.size() < (std::size_t{1} << 21); ++i)
        text += words[i % 5] + "\n";

    // Not every entry causes a fault: "a" in place of an LF leaves valid text, but in place of
    // half a letter it does not. The NUL is built by count because a "\0" literal would make an
    // empty string.
    const std::string damage[] = {std::string(1, '\0'), "\x80", "\xC0", "\xFF", "\xE0", "a", "\xD8",
                                  "\xE2\x80\x8C"};
    // The fixed seed repeats the same damage on each run with the same standard library, so the
    // round number identifies a failure.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string bad = text;
        // Half of the rounds near the start, where blocks are short work; half anywhere.
        const std::size_t range = round % 2 == 0 ? 200 : bad.size();
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, range - 1)(random);
        const std::string& with = damage[static_cast<std::size_t>(round) % std::size(damage)];
        // The three-byte entry lengthens the text by two, which also shifts everything after it
        // against the block edges.
        bad.replace(at, 1, with);
        // Half of the position is always less than the size, so the unsigned index cannot wrap.
        if (round % 3 == 0) // a second fault later on: the first must be the one reported
            bad[bad.size() - 1 - at / 2] = '\xFF';

        std::u16string decoded;
        // The text has no mark and one replaced byte cannot create one, so both functions can be
        // given the same bytes without splitMark.
        const auto expected = appendDecodedText(bad, decoded);
        const auto found = checkUtf8(bad);
        // Both must agree on whether there is a fault before the reason and line of either are
        // read.
        ASSERT_EQ(found.has_value(), expected.has_value()) << "round " << round;
        if (expected) {
            EXPECT_EQ(found->reason, expected->reason) << "round " << round;
            EXPECT_EQ(found->line, expected->line) << "round " << round;
        }
    }
}

} // namespace
} // namespace tartivo
