// The line decoder that the sort keys words with: whatever the bytes, each line decodes
// to what decoding the line alone gives, ends where its LF is, and is called well formed
// exactly when it is valid UTF-8 without NUL.
#include "io/Utf8Decoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tartivo {
namespace {

// Valid UTF-8 without NUL, by the strict one-sequence decoder.
bool wellFormedLine(std::string_view line) {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = p + line.size();
    while (p != end) {
        const Utf8Sequence sequence = decodeUtf8(p, static_cast<std::size_t>(end - p));
        if (sequence.length == 0 || sequence.code == 0)
            return false;
        p += sequence.length;
    }
    return true;
}

// Mostly Urdu letters, as the fast path expects, with the bytes that must knock it off:
// ASCII, NUL, three- and four-byte sequences, stray and overlong bytes, a lead cut short.
std::string randomText(std::mt19937& random, std::size_t pieces) {
    const std::string pieceKinds[] = {"\u0627",
                                      "\u0628",
                                      "\u06BE",
                                      "\u06CC",
                                      "\u0645",
                                      "\u0644",
                                      "\u06A9",
                                      "\u0631",
                                      "\u0627",
                                      "\u0628",
                                      "\u06CC",
                                      "\u0646",
                                      "\n",
                                      "\n",
                                      " ",
                                      "a",
                                      "\u200C",
                                      "\U0001F600",
                                      std::string(1, '\0'),
                                      "\x80",
                                      "\xC0\x80",
                                      "\xD8",
                                      "\xFF",
                                      "\r"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieceKinds) - 1);
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i)
        text += pieceKinds[pick(random)];
    return text;
}

TEST(DecodeLineTest, AgreesWithDecodingEachLineAlone) {
    std::mt19937 random(1215);
    std::u16string scratch;
    std::u16string alone;
    for (int round = 0; round < 2000; ++round) {
        const std::string text = randomText(random, 1 + random() % 120);
        for (std::size_t start = 0; start < text.size();) {
            std::size_t lineEnd = 0;
            bool wellFormed = true;
            const std::u16string units =
                std::u16string(decodeLine(text, start, scratch, lineEnd, wellFormed));
            const std::size_t expectedEnd = std::min(text.find('\n', start), text.size());
            ASSERT_EQ(lineEnd, expectedEnd) << "round " << round;
            const std::string_view line = std::string_view(text).substr(start, lineEnd - start);
            assignUtf16(line, alone);
            ASSERT_EQ(units, alone) << "round " << round << " at " << start;
            ASSERT_EQ(wellFormed, wellFormedLine(line)) << "round " << round << " at " << start;
            start = lineEnd + 1;
        }
    }
}

// A line longer than the scratch space it is first given grows it, whatever its bytes.
TEST(DecodeLineTest, LongLinesGrowTheScratchSpace) {
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += i % 7 == 0 ? "\U0001F600" : "\u0628";
    text += "\nx";
    std::u16string scratch;
    std::size_t lineEnd = 0;
    bool wellFormed = true;
    const std::u16string_view units = decodeLine(text, 0, scratch, lineEnd, wellFormed);
    std::u16string alone;
    assignUtf16(std::string_view(text).substr(0, lineEnd), alone);
    EXPECT_EQ(units, alone);
    EXPECT_EQ(lineEnd, text.size() - 2);
    EXPECT_TRUE(wellFormed);
}

// Each limit of strict UTF-8, on both sides: what a sequence decodes to, or 0 bytes taken.
TEST(DecodeUtf8Test, AcceptsExactlyTheValidSequences) {
    struct Case {
        const char* bytes;
        char32_t code;
        std::size_t length;
    };
    const Case cases[] = {
        {"\x7F", 0x7F, 1},
        {"\xC1\xBF", 0, 0},           // overlong
        {"\xC2\x80", 0x80, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\x9F\xBF", 0, 0},       // overlong
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xED\xA0\x80", 0, 0},       // first surrogate
        {"\xED\xBF\xBF", 0, 0},       // last surrogate
        {"\xEE\x80\x80", 0xE000, 3},
        {"\xF0\x8F\xBF\xBF", 0, 0},   // overlong
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xF4\x90\x80\x80", 0, 0},   // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xE0\xA0", 0, 0},            // cut short
    };
    for (const Case& c : cases) {
        const std::string bytes = c.bytes;
        const Utf8Sequence sequence =
            decodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EXPECT_EQ(sequence.length, c.length) << testing::PrintToString(bytes);
        if (c.length != 0) {
            EXPECT_EQ(sequence.code, c.code) << testing::PrintToString(bytes);
        }
    }
}

// Overlong two-byte forms among Urdu letters, inside the sixteen-byte blocks that the fast
// path takes whole and after them.
TEST(DecodeLineTest, OverlongPairsAmongLettersAreRefused) {
    for (const std::string overlong : {"\xC0\x80", "\xC1\xBF"}) {
        for (std::size_t before = 0; before < 12; ++before) {
            std::string line;
            for (std::size_t i = 0; i < before; ++i)
                line += "\u0628";
            line += overlong;
            for (std::size_t i = before; i < 12; ++i)
                line += "\u0628";
            std::u16string expected(before, u'\u0628');
            expected += u"\uFFFD\uFFFD";
            expected += std::u16string(12 - before, u'\u0628');
            std::u16string scratch;
            std::size_t lineEnd = 0;
            bool wellFormed = true;
            const std::string text = line + "\n";
            EXPECT_EQ(std::u16string(decodeLine(text, 0, scratch, lineEnd, wellFormed)), expected)
                << before << " letters before";
            EXPECT_FALSE(wellFormed);
            EXPECT_EQ(lineEnd, line.size());
        }
    }
}

} // namespace
} // namespace tartivo
