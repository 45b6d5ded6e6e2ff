// The table checker: each defect of a hand-edited table is found on its line, with what the
// loader does instead; clean tables give nothing.
#include "collation/TableCheck.h"
#include "TableFixture.h"
#include "collation/CollationTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using fixture::lines;

struct Expected {
    int32_t line;
    std::string phrase; // a part of the finding's text
};

// Compares by position, so the expected findings must stand in the order the checker gives them:
// by line, and within a line in the checker's own order. The function returns void because
// ASSERT_EQ leaves it with a plain return; the calling test then goes on.
void expectFindings(const std::vector<TableFinding>& found, const std::vector<Expected>& expected) {
    // The sizes must agree before the loop, which indexes both vectors with the same i. The lambda
    // after << runs only when the check fails, and then lists each finding, since a bare count
    // would not show which one is missing or extra.
    ASSERT_EQ(found.size(), expected.size()) << [&] {
        std::string all;
        for (const TableFinding& finding : found)
            all += formatFinding("table", finding) + "\n";
        return all;
    }();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].line, expected[i].line) << found[i].text;
        // A search and not an equality, so a case may quote just the part of the message it is
        // about.
        EXPECT_NE(found[i].text.find(expected[i].phrase), std::string::npos)
            << "finding " << i << ": " << found[i].text << "\nwanted: " << expected[i].phrase;
    }
}

// One table holding every defect the checker knows, each on a line of its own.
const std::string defectTable =
    lines({
        "F5=",                             // 1: the lines open 0x0E lists
        "[0627][0064,0005,0005]",          // 2: replaced by line 8
        "[06G7][0064,0005,0005]",          // 3: non-hex in the code
        "[0628][0142,0005,0005]",          // 4: weight above 0xFF
        "[0629][0030,0050,0005]",          // 5: first and second level out of range
        "[062A,06BE][0070,0005,0005]",     // 6: contraction before its letter's own line
        "[062A][0071,0005,0005]",          // 7
        "[0627][0065,0005,0005]",          // 8: second own line
        "[062B][0072,0005,0005",           // 9: no ']' after the weights
        "[062C][0073,0005,0005]",          // 10: swallowed by line 9
        "[0623][0074,0005,0005]",          // 11: a letter the key builder rewrites
        "[0020][0075,0005,0005]",          // 12: the space, whose weights are fixed
        "[062D][0076,0O05,000Z] trailing", // 13: non-hex in weights, text after them
        "[062E[0077,0005,0005]",           // 14: no ']' after the code
        "[062F][0078,0005,0005]",          // 15: swallowed by line 14
        "",                                // 16-18: one empty line too many
        "",
        "",
        "[0630][0079,0005,0005]",      // 19: read as code 0
        "]x",                          // 20: skipped
        "[0631][0080,0005]",           // 21: two weights
        "[200C][0,0,0]",               // 22
        "[200C][0,0,0]",               // 23: second U+200C line
        "[0632,0041][0081,0005,0005]", // 24: contraction without own line, second outside
        "[0627,0623][0082,0005,0005]", // 25: second unit rewritten
        "[0627,0653][0083,0005,0005]", // 26
        "[0627,0653][0084,0005,0005]", // 27: the same contraction again
        "[0000,0627][0085,0005,0005]", // 28: a pair read as a single code (third own line)
        "[0634][0086,0005,0005,0005]", // 29: four weights
    }) +
    "[0635"; // 30: code cut by the end of the file

TEST(TableCheckTest, FindsEachDefectOnItsLine) {
    expectFindings(checkTable(defectTable),
                   {
                       {1, "the header declares 0xF5 lists but the lines open 0x0E (write E=)"},
                       {3, "non-hex character 'G' in the code '06G7', and the loader reads "
                           "U+0607's own line"},
                       {4, "first-level weight 0x142 is above 0xFF, and the loader keeps its "
                           "low byte 0x42"},
                       {5, "first-level weight 0x30 is outside 0x42..0xFF"},
                       {5, "second-level weight 0x50 is outside 0x01..0x40"},
                       {6, "a contraction of U+062A before its own line (line 7), and the "
                           "loader drops it"},
                       {8, "a second own line for U+0627 (the first is on line 2), and the "
                           "loader starts a new list here that drops line 2"},
                       {9, "no ']' closes the weights, and the loader reads up to the ']' on "
                           "line 10 as the weights: (0x72, 0x05, 0x00)"},
                       {10, "a line swallowed by line 9, and the loader reads it as part of "
                            "that line's weights"},
                       {11, "a line for U+0623, which the key builder rewrites"},
                       {12, "the code U+0020 is outside U+0001..U+FFFF but the space and U+200C, "
                            "and the loader ignores the line"},
                       {13, "non-hex character 'O' in the second-level weight '0O05', and the "
                            "loader reads it as the digit 0: 0x05"},
                       {13, "non-hex character 'Z' in the third-level weight '000Z', and the "
                            "loader reads it as the digit 0: 0x00"},
                       {13, "text after the weights ('trailing'), and the loader ignores it"},
                       {14, "no ']' closes the code, and the loader reads up to the ']' on line "
                            "14 as the code: the code U+0000, which it ignores"},
                       {15, "a line swallowed by line 14, and the loader reads it as part of "
                            "that line's weights"},
                       {19, "the line gives U+0630, and the loader reads the code U+0000, "
                            "which it ignores (the loader reads a field of nine or more "
                            "characters as 0, blanks and line ends included)"},
                       {20, "the line starts with ']', and the loader skips it"},
                       {21, "2 weights instead of three, and the loader reads (0x80, 0x05, 0x00)"},
                       {23, "a second line for U+200C (the first is on line 22), and the loader "
                            "replaces"},
                       {24, "the contraction's second unit U+0041 is outside U+0600..U+06FA"},
                       {24, "a contraction of U+0632 before any own line of it, and the loader "
                            "gives its weights to U+0632 alone"},
                       {25, "the contraction's second unit U+0623 is rewritten by the key "
                            "builder"},
                       {27, "the list of U+0627 already has an element for U+0653 on line 26"},
                       {28, "the line gives the contraction U+0000 U+0627, and the loader reads "
                            "U+0627's own line"},
                       {28, "a second own line for U+0627 (the first is on line 8), and the "
                            "loader starts a new list here that drops line 8 and the "
                            "contractions on lines 25, 26, 27"},
                       {29, "4 weights instead of three"},
                       {30, "no ']' closes the code before the end of the file, and the loader "
                            "drops the line"},
                   });
}

// One small table and what the checker must say about it. Empty findings mean that the table must
// pass without any.
struct SmallCase {
    // Becomes the end of the test's name, so it must be unique in the list and hold only ASCII
    // letters, digits and underscores, or GoogleTest rejects it.
    std::string name;
    // The whole content of the table, line ends included, because some cases turn on how a line
    // ends or on the last line having no end.
    std::string bytes;
    // May be written in any line order, since the test sorts them by line; findings on one line
    // must keep the checker's order.
    std::vector<Expected> findings;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SmallCase. Failures then show the case's name in place of a dump of the struct.
void PrintTo(const SmallCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string alef = "[0627][0064,0005,0005]";

std::vector<SmallCase> smallCases() {
    // Several expected numbers follow from a non-hex character counting as the digit 0. The header
    // "1x" gives 0x10, "1" with its CR and LF gives 0x100, "[06" gives 0x06, and the weight "0005
    // " gives 0x50 because the blank shifts the 5 up one digit. Length matters as well:
    // "000000628" has nine characters and reads as 0, while two empty lines before "0628" make
    // only eight and do no harm.
    return {
        {"Clean", lines({"2=", alef, "[0627,0653][0065,0005,0005]", "[0654][0000,0020,0000]"}), {}},
        {"SpaceWeightsKeyAnotherUnitAsTheSpace", lines({"2=", alef, "[0009][0041,0000,0000]"}), {}},
        {"SpacesFirstLevelWithOtherWeights",
         lines({"2=", alef, "[0009][0041,0005,0005]"}),
         {{3, "first-level weight 0x41 is outside 0x42..0xFF"}}},
        {"ThreeDigitHeader", lines({"001=", alef}), {}},
        {"CleanWithoutLastLineEnd", "1=\r\n" + alef, {}},
        {"CleanWithLfLineEnds", lines({"1=", alef}, "\n"), {}},
        {"OneOrTwoEmptyLinesAreHarmless",
         lines({"2=", alef, "", "", "[0628][0066,0005,0005]"}),
         {}},
        {"EmptyFile", "", {{1, "the file is empty, and the loader rejects it"}}},
        {"NothingBeforeEquals", lines({"=", alef}), {{1, "no count before the header's '='"}}},
        {"NoHeader",
         lines({alef, "[0628][0066,0005,0005]"}),
         {{1, "no '=' after at most three hex digits of header count, and the loader reads "
              "'[06' as the count"},
          {1, "the header declares 0x06 lists but the lines open 0x01"}}},
        {"HeaderWithoutEquals",
         lines({"1", alef}),
         {{1, "no '=' after at most three hex digits of header count, and the loader reads "
              "'1\\r\\n' as the count"},
          {1, "the header declares 0x100 lists"},
          {1, "tartivo-sort refuses the table"},
          {2, "a line swallowed by line 1, and the loader skips it as the rest of that line"}}},
        {"NonHexHeader",
         lines({"1x=", alef}),
         {{1, "non-hex character 'x' in the header count"}, {1, "the header declares 0x10 lists"}}},
        {"TextAfterHeader", lines({"1= lists", alef}), {{1, "text after the header ('lists')"}}},
        {"NoLetters", lines({"0=", "[200C][0,0,0]"}), {{1, "tartivo-sort refuses the table"}}},
        {"EmptyWeightsRejectTheTable",
         lines({"1=", "[0627]]", "[0628][0066,0005,0005]"}),
         {{2, "no weights after the code's ']', and the loader rejects the whole table"}}},
        {"CodeClosedAtEndOfFile",
         "1=\r\n" + alef + "\r\n[0628]",
         {{3, "no weights after the code's ']', and the loader rejects the whole table"}}},
        {"BlankInWeight",
         lines({"1=", "[0627][0064,0005 ,0005]"}),
         {{2, "the second-level weight '0005' reads as 0x50"}}},
        {"TooLongWeightReadsAsZero",
         lines({"1=", "[0627][000000064,0005,0005]"}),
         {{2, "the first-level weight '000000064' reads as 0x00"}}},
        {"ThreeCodeUnits",
         lines({"1=", alef, "[0627,0653,0654][0065,0005,0005]"}),
         {{3, "more than two code units, and the loader reads the contraction U+0627 U+0000"}}},
        {"CodeAboveFFFF",
         lines({"1=", "[10627][0064,0005,0005]"}),
         {{1, "tartivo-sort refuses the table"},
          {2, "the code '10627' is above FFFF, and the loader reads the contraction U+0001 "
              "U+0627"},
          {2, "a contraction of U+0001 before any own line of it, and the loader gives its "
              "weights to U+0001 alone as well"}}},
        {"EmptyCode",
         lines({"1=", alef, "[,0653][0065,0005,0005]"}),
         {{3, "an empty code, and the loader reads U+0653's own line"},
          {1, "the header declares 0x01 lists but the lines open 0x02"}}},
        {"NineCharacterCode",
         lines({"1=", alef, "[000000628][0066,0005,0005]"}),
         {{3, "the line gives U+0628, and the loader reads the code U+0000, which it ignores "
              "(the loader reads a field of nine or more characters as 0)"}}},
        {"CodeLongerThanARead",
         lines({"1=", alef, "[" + std::string(600, '0') + "628][0066,0005,0005]"}),
         {{3, "the code runs past the 512 bytes the loader reads at once, and the loader reads "
              "those as the code: the code U+0000, which it ignores, and what follows as its "
              "weights"}}},
        {"WeightsLongerThanARead",
         lines({"2=", alef, "[0628][" + std::string(600, '0') + "66,0005,0005]"}),
         {{3, "the weights run past the 512 bytes the loader reads at once, and the loader reads "
              "those as the weights: (0x00, 0x00, 0x00) and skips the rest of the line"}}},
        {"OneWeight",
         lines({"1=", "[0627][0064]"}),
         {{2, "1 weight instead of three, and the loader reads (0x64, 0x00, 0x00)"}}},
        {"LowercaseHexIsReadAsMeant", lines({"1=", "[06a9][0064,0005,0005]"}), {}},
        {"SecondLevelZeroFirstLevelMark",
         lines({"1=", alef, "[064E][0000,0011,0000]"}),
         {{1, "declares 0x01 lists but the lines open 0x02"}}},
    };
}

// Holds no state of its own; it only ties the parameter type to the tests below.
class TableCheckCases : public ::testing::TestWithParam<SmallCase> {};

TEST_P(TableCheckCases, Findings) {
    // A copy, because GetParam returns a const reference and the sort needs to change the order.
    std::vector<Expected> expected = GetParam().findings;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected& a, const Expected& b) { return a.line < b.line; });
    expectFindings(checkTable(GetParam().bytes), expected);
}

// The last argument names each test after its case instead of its index, so a failure or a test
// filter shows which table is meant.
INSTANTIATE_TEST_SUITE_P(Tables, TableCheckCases, ::testing::ValuesIn(smallCases()),
                         [](const auto& info) { return info.param.name; });

// The reserved weights are handed in by the caller, which lets the test choose its own instead of
// depending on the key builder's list.
TEST(TableCheckTest, ReportsReservedFirstLevelWeights) {
    const std::string table = lines({"2=", alef, "[0628][0066,0005,0005]"});
    // Only 0x66 is used by the table. 0x70 is there to show that a reserved weight no line uses
    // gives no finding.
    const std::array<uint8_t, 2> reserved{0x66, 0x70};
    expectFindings(checkTable(table, reserved),
                   {{3, "first-level weight 0x66 is reserved by the key builder"}});
    // The same table without the second argument gives nothing, so the finding above comes from
    // the list passed in and not from the default.
    EXPECT_TRUE(checkTable(table).empty());
}

// The checker's list of rewritten letters is the key builder's: a table giving every unit of
// the range an own line is reported on exactly the lines whose letter's key is not its line.
TEST(TableCheckTest, RewrittenLettersAreTheKeyBuildersOwn) {
    std::string table = "FB=\r\n";
    for (uint32_t unit = 0x600; unit <= 0x6FA; ++unit) {
        // A line takes 24 characters with its CR and LF, plus the closing zero, so 40 is enough.
        char line[40];
        // The remainder keeps the weight in 0x42..0xFE, inside the range the checker accepts for a
        // first level. It starts again at 0x42 for U+06BD, so weights repeat; that does no harm,
        // as each key is compared only with its own line's weight.
        std::snprintf(line, sizeof line, "[%04X][00%02X,0005,0005]\r\n", unit,
                      0x42 + (unit - 0x600) % 0xBD);
        table += line;
    }
    CollationTable loaded;
    // The expected findings are worked out from this table's keys, so without a loaded table there
    // is nothing to compare and the test stops.
    ASSERT_TRUE(fixture::loadBytes(loaded, table));
    std::vector<Expected> expected;
    for (uint32_t unit = 0x600; unit <= 0x6FA; ++unit) {
        // One unit at one level: a letter keyed from its own line gives exactly one byte, its
        // first-level weight.
        const std::string key = loaded.sortKey(std::u16string(1, static_cast<char16_t>(unit)), 1);
        // Must stay the same formula as the one that wrote the lines, or every mismatch would look
        // like a rewritten letter. The cast to char matches how std::string holds weights above
        // 0x7F.
        const auto weight = static_cast<char>(0x42 + (unit - 0x600) % 0xBD);
        // Catches a key with another byte as well as one with more or fewer bytes than one.
        if (key != std::string(1, weight)) {
            char unitName[8];
            std::snprintf(unitName, sizeof unitName, "U+%04X", unit);
            expected.push_back(
                {static_cast<int32_t>(unit - 0x600 + 2),
                 std::string("a line for ") + unitName + ", which the key builder rewrites"});
        }
    }
    // Without this count the test would also pass if the key builder rewrote nothing and the
    // checker reported nothing.
    EXPECT_EQ(expected.size(), 5U);
    // The filler weights run through the reserved ones, which are not what this is about.
    expectFindings(checkTable(table, {}), expected);
}

TEST(TableCheckTest, FormatsFileLineAndText) {
    EXPECT_EQ(formatFinding("t.txt", {12, "what, and what the loader does"}),
              "t.txt:12: what, and what the loader does");
}

} // namespace
} // namespace tartivo
