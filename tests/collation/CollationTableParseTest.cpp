/*
 * Feeds short texts, well-formed and broken, straight to three static parsers of CollationTable,
 * so no table has to be loaded. The single hex number comes first because its rules, such as a
 * non-hex byte counting as a 0 digit and nine bytes giving 0, return in the codes and weights
 * tested after it.
 */
#include "collation/CollationTable.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace tartivo {
namespace {

struct HexCase {
    std::string text;
    // Signed, so a text that fills all 32 bits can come out negative: "FFFFFFFF" reads as -1.
    int32_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HexCase.
void PrintTo(const HexCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ParseHexTest, ReadsTheNumberRule) {
    EXPECT_EQ(CollationTable::parseHex(GetParam().text), GetParam().value)
        << "text: \"" << GetParam().text << "\"";
}

// Non-hex bytes still take up a digit's place: the first three of the seven bytes in "\r\n[0628"
// count as 0, while "1]" becomes 0x10. The "\x80" and "1" literals stay apart because the hex
// escape would otherwise take in the 1.
INSTANTIATE_TEST_SUITE_P(NumberTexts, ParseHexTest,
                         ::testing::Values(HexCase{"", 0}, HexCase{"0628", 0x628},
                                           HexCase{"[0628", 0x628}, HexCase{" 0628", 0x628},
                                           HexCase{"\r\n[0628", 0x628}, HexCase{"06BE", 0x6BE},
                                           HexCase{"06be", 0x6BE}, HexCase{"aBcD", 0xABCD},
                                           HexCase{"0fFf", 0xFFF}, HexCase{"00000628", 0x628},
                                           HexCase{"000000628", 0}, HexCase{"12345678", 0x12345678},
                                           HexCase{"FFFFFFFF", -1}, HexCase{"80000000", INT32_MIN},
                                           HexCase{"G1", 0x01},
                                           HexCase{"\x80"
                                                   "1",
                                                   0x01},
                                           HexCase{"1]", 0x10}, HexCase{"9", 9}));

TEST(ParseCodeTest, ReadsSingleUnitsAndPairs) {
    struct Case {
        std::string text;
        uint32_t value;
    };
    // The first unit of a pair goes to the high 16 bits and the second is ORed in: 0x06280000 |
    // 0x12345 gives 0x06292345. The opening bracket does not count towards the eight bytes, so
    // "[00000628" before a comma still gives 0x0628.
    const Case cases[] = {
        {"", 0},
        {"[", 0},
        {"[0628", 0x0628},
        {"[200C", 0x200C},
        {"[0628,06BE", 0x062806BE},
        {"[0628, 06BE", 0x062806BE},    // the blank is a leading 0 digit
        {"[0000,0628", 0x0628},         // a first unit of 0 leaves a single unit
        {"[,0628", 0x0628},             // ',' at index 1: the first text is empty
        {",0628", 0x0628},              // ',' first: no pair at all
        {"[0628,", 0x06280000},         // empty second text
        {"[000000628", 0},              // 9 bytes read as 0
        {"[00000628,06BE", 0x062806BE}, // each text of a pair is measured by itself
        {"[000000628,06BE", 0x06BE},
        {"[0628,12345", 0x06292345}, // the second text is ORed in whole
        {"[10628,06BE", 0x062806BE}, // the first unit keeps only its low 16 bits
        {"\r\n[0628", 0x0628},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollationTable::parseCode(c.text), c.value) << "text: \"" << c.text << "\"";
}

TEST(ParseWeightsTest, ReadsUpToCountNumbersAfterTheFirstByte) {
    struct Case {
        std::string text;
        int32_t count;
        std::array<int32_t, 3> weights;
    };
    // No row has this value in its text, so a slot left unwritten can be told from one set to 0.
    constexpr int32_t untouched = 77;
    // Numbers missing from the text give 0 in slots below count, and a count of 0 or less writes
    // nothing.
    const Case cases[] = {
        {"[0020,0001,0001", 3, {0x20, 1, 1}},
        {"[0020,0001", 3, {0x20, 1, 0}},
        {"[0020,0001,0001,0009", 3, {0x20, 1, 1}},
        {"[0020,0001,0002]", 3, {0x20, 1, 0x20}}, // ']' is a 0 digit
        {"[,,0005", 3, {0, 0, 5}},
        {"[", 3, {0, 0, 0}},
        {"", 3, {0, 0, 0}},
        {"[ff,0100,000000001", 3, {0xFF, 0x100, 0}},
        {"[0020,0001,0001", 1, {0x20, untouched, untouched}},
        {"[0020,0001,0001", 0, {untouched, untouched, untouched}},
        {"[0020,0001,0001", -2, {untouched, untouched, untouched}},
        {"[0020,0001,0001", 7, {0x20, 1, 1}},
    };
    for (const Case& c : cases) {
        // Refilled for each row, or weights left by the previous one could hide a slot that was
        // not written.
        std::array<int32_t, 3> weights{untouched, untouched, untouched};
        CollationTable::parseWeights(c.text, weights, c.count);
        EXPECT_EQ(weights, c.weights) << "text: \"" << c.text << "\" count " << c.count;
    }
}

} // namespace
} // namespace tartivo
