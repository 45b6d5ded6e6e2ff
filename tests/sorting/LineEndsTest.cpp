// The line counter against a plain count, on texts whose line ends fall on the same byte
// of every sixteen-byte block (a tally grows by one a block) and on lengths around the
// block and around the 255 blocks after which the tallies must be summed.
#include "sorting/LineEnds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using sort_detail::countLineEnds;
using sort_detail::findLineEnd;

constexpr std::size_t block = 16;
constexpr std::size_t roundBytes = 255 * block; // bytes before the tallies must be summed

// `lines` lines of `width` bytes, each ending with LF, behind `lead` bytes of no line end.
std::string fixedWidthLines(std::size_t width, std::size_t lines, std::size_t lead) {
    std::string text(lead, 'a');
    for (std::size_t i = 0; i < lines; ++i) {
        text.append(width - 1, 'b');
        text.push_back('\n');
    }
    return text;
}

// Lengths at and next to multiples of the block and of the round, up to three rounds.
std::vector<std::size_t> boundaryLengths() {
    std::vector<std::size_t> lengths;
    for (std::size_t base : {std::size_t{0}, block, 2 * block, roundBytes, 2 * roundBytes, 3 * roundBytes})
        for (std::size_t near = 0; near <= 2 * block; ++near)
            for (std::size_t length : {base + near, base >= near ? base - near : 0})
                lengths.push_back(length);
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

TEST(LineEndsTest, FixedWidthLinesAroundBlockAndRoundBoundaries) {
    for (std::size_t width : {1U, 2U, 3U, 8U, 15U, 16U, 17U, 32U, 255U, 256U, 4080U}) {
        for (std::size_t lead : {0U, 1U, 15U}) {
            for (std::size_t length : boundaryLengths()) {
                if (length < lead)
                    continue;
                const std::string text = fixedWidthLines(width, (length - lead) / width, lead);
                const auto expected = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
                ASSERT_EQ(countLineEnds(std::string_view(text)), expected)
                    << "width " << width << ", lead " << lead << ", " << text.size() << " bytes";
            }
        }
    }
}

TEST(LineEndsTest, EveryByteALineEnd) {
    // Each tally grows by one a block: the sum must come before any passes 255.
    for (std::size_t length : boundaryLengths()) {
        const std::string text(length, '\n');
        ASSERT_EQ(countLineEnds(std::string_view(text)), length) << length << " bytes";
    }
}

TEST(LineEndsTest, RandomTextsBothUnitWidths) {
    std::mt19937 random(2026);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t length = random() % 9000;
        const auto density = 1 + random() % 40;
        std::string bytes;
        std::u16string units;
        for (std::size_t i = 0; i < length; ++i) {
            const bool lineEnd = random() % density == 0;
            bytes.push_back(lineEnd ? '\n' : static_cast<char>(0x80 + random() % 0x80));
            units.push_back(lineEnd ? u'\n' : u'\u0A0A');
        }
        const auto expected = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        ASSERT_EQ(countLineEnds(std::string_view(bytes)), expected) << length << " bytes";
        ASSERT_EQ(countLineEnds(std::u16string_view(units)),
                  static_cast<std::size_t>(std::count(units.begin(), units.end(), u'\n')));
    }
}

TEST(LineEndsTest, FindLineEndStopsAtTheNextLineFeedOrTheEnd) {
    struct Case {
        std::string text;
        std::size_t from;
        std::size_t expected;
    };
    const Case cases[] = {
        {"", 0, 0},          {"\n", 0, 0},        {"ab\ncd", 0, 2},  {"ab\ncd", 2, 2},
        {"ab\ncd", 3, 5},    {"ab\ncd\n", 3, 5},  {"abc", 1, 3},     {"abc", 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findLineEnd(std::string_view(c.text), c.from), c.expected) << c.text << " " << c.from;
        const std::u16string wide(c.text.begin(), c.text.end());
        EXPECT_EQ(findLineEnd(std::u16string_view(wide), c.from), c.expected) << c.text << " " << c.from;
    }
}

} // namespace
} // namespace tartivo
