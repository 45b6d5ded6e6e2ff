/*
 * Pins down the exact bytes of sort keys, mostly against small tables whose weights are chosen so
 * that each letter or contraction shows up as its own byte. A table is loaded from text lines, a
 * word is turned into a key that holds the first-level weights of the whole word, then the second,
 * then the third, and the result is compared with a key worked out by hand. The shorter forms of a
 * key are checked against slices of the full one, so all of them must change together. Further
 * tests step through a prepared word one element at a time, compare words directly, and reuse or
 * copy a table to show that earlier words leave no trace.
 */
#include "collation/CollationTable.h"
#include "tests/collation/TableFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

namespace tartivo {
namespace {

using fixture::lines;
using fixture::loadedTable;

// Builds the string one byte at a time, so a 0x00 in the list becomes a real byte of the expected
// key instead of ending it, as it would in a C string literal.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(static_cast<unsigned char>(v)));
    return out;
}

// Eight bytes of a key from `from` as a big-endian number, zero past its end.
uint64_t prefixOf(const std::string& key, std::size_t from = 0) {
    // Eight rounds run whatever the key's length, so a short key is filled with zeros on the
    // right: 10 20 gives 0x1020000000000000 and an empty key gives 0. With the first byte highest,
    // comparing two such numbers as unsigned agrees with comparing those bytes in order.
    uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
    return prefix;
}

// Every short form of a key that the sort uses, against the key itself.
void expectShortForms(CollationTable& table, std::u16string_view word, int32_t levels,
                      const std::string& key) {
    EXPECT_EQ(table.sortKeyPrefix(word, levels), prefixOf(key));
    // Most words in these tests have keys shorter than 24 bytes, so the later pieces also check
    // that reading past the end gives zeros and not an error.
    for (const std::size_t from : {std::size_t{8}, std::size_t{16}, std::size_t{24}})
        EXPECT_EQ(table.sortKeyPiece(word, levels, from), prefixOf(key, from)) << from;
    // The head is the first sixteen bytes as two numbers, bytes 0 to 7 and bytes 8 to 15, and must
    // agree with the prefix and with the piece from 8.
    const CollationTable::KeyHead head = table.sortKeyHead(word, levels);
    EXPECT_EQ(head.first, prefixOf(key));
    EXPECT_EQ(head.next, prefixOf(key, 8));
}

std::string hex(const std::string& key) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (char c : key) {
        // Goes to unsigned before the shift: where char is signed, a byte such as 0xFF would be
        // negative and index before the start of the digits.
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 0xF];
        out += ' ';
    }
    return out;
}

// A = U+0628 (10 02 03), B = U+062A (20 04 05), T = U+062B (30 00 09), J = U+062C;
// H = U+06C1 is only a contraction second (A H = 11 06 07); X = U+06BE has its own
// element and is the second of J X. Every hamza-related letter has a first-level weight
// of its own so a decomposition shows in the key.
const std::string keyTableText = lines({
    "31=",
    "[0628][0010,0002,0003]",
    "[0628,06C1][0011,0006,0007]",
    "[0628,06C1][0013,0001,0001]",
    "[0628,0041][0012,0001,0001]",
    "[062A][0020,0004,0005]",
    "[062B][0030,0000,0009]",
    "[062C][0050,0001,0001]",
    "[062C,06BE][0051,0001,0001]",
    "[062C,0623][0052,0001,0001]",
    "[06BE][0040,000A,000B]",
    "[0621][0060,0001,0001]",
    "[06CC][0061,0001,0001]",
    "[0654][0062,0001,0001]",
    "[06D2][0063,0001,0001]",
    "[0648][0064,0001,0001]",
    "[0627][0065,0001,0001]",
    "[0655][0066,0001,0001]",
    "[0622][0067,0001,0001]",
    "[0626][0068,0001,0001]",
    "[0623][0069,0001,0001]",
    "[0624][006A,0001,0001]",
    "[0625][006B,0001,0001]",
    "[06D3][006C,0001,0001]",
    "[062D][0100,01FF,FFFFFFFF]",
    "[06FA][007A,0001,0001]",
    "[200C][0070,0001,0002]",
});

// GoogleTest makes a new fixture object for each test, so every test starts with a freshly loaded
// table and no word keyed before it.
class SortKeyBuilderTest : public ::testing::Test {
protected:
    CollationTable table = loadedTable(keyTableText);
};

// One word with its number of levels and the whole key expected, as raw bytes with no separator
// between the levels.
struct KeyCase {
    const char* name;
    std::u16string word;
    int32_t levels;
    std::string key;
};

// The key is laid out level by level, not letter by letter: A B has the weights 10 02 03 and 20 04
// 05 and keys as 10 20, then 02 04, then 03 05. A wrong weight therefore shifts or changes a byte
// in its own level's run.
TEST_F(SortKeyBuilderTest, WorkedExamplesAndEdgeCases) {
    // Some rules show only against the table text. The pair 0628 06C1 has two lines, 0011 and then
    // 0013, and the expected 0x11 means the first one counts. A zero weight is dropped, yet 0x100
    // still adds a 0x00 byte, so the zero test applies to the full weight and not to its low 8
    // bits. J before U+0623 has a line with 0052, but the hamza letter is replaced by two units
    // before pairs are matched, which leaves 50 65 62.
    const KeyCase cases[] = {
        {"empty word", u"", 3, ""},
        {"A B", u"\u0628\u062A", 3, bytes({0x10, 0x20, 0x02, 0x04, 0x03, 0x05})},
        {"A T: a zero weight adds no byte", u"\u0628\u062B", 3,
         bytes({0x10, 0x30, 0x02, 0x03, 0x09})},
        {"A H B: contraction", u"\u0628\u06C1\u062A", 3,
         bytes({0x11, 0x20, 0x06, 0x04, 0x07, 0x05})},
        {"B H: no element for H, H has no list", u"\u062A\u06C1", 3, bytes({0x20, 0x04, 0x05})},
        {"A space B", u"\u0628 \u062A", 3, bytes({0x10, 0x41, 0x20, 0x02, 0x04, 0x03, 0x05})},
        {"A ZWSP B: a default-ignorable character adds nothing", u"\u0628\u200B\u062A", 3,
         bytes({0x10, 0x20, 0x02, 0x04, 0x03, 0x05})},
        {"A B with one level", u"\u0628\u062A", 1, bytes({0x10, 0x20})},
        {"A B with two levels", u"\u0628\u062A", 2, bytes({0x10, 0x20, 0x02, 0x04})},
        {"A B with four levels keys three", u"\u0628\u062A", 4,
         bytes({0x10, 0x20, 0x02, 0x04, 0x03, 0x05})},
        {"levels 0", u"\u0628\u062A", 0, ""},
        {"levels below 0", u"\u0628\u062A", -3, ""},
        {"unknown units only", u"\u200B\u0001\r\n\u0600\uFEFF\u2060", 3, ""},
        {"spaces", u"   ", 3, bytes({0x41, 0x41, 0x41})},
        {"spaces with one level", u"  ", 1, bytes({0x41, 0x41})},
        {"doubled flagged letter keys as one", u"\u06BE\u06BE", 3, bytes({0x40, 0x0A, 0x0B})},
        {"tripled flagged letter", u"\u06BE\u06BE\u06BE", 3,
         bytes({0x40, 0x40, 0x0A, 0x0A, 0x0B, 0x0B})},
        {"J X: contraction with an own-element second", u"\u062C\u06BE", 3,
         bytes({0x51, 0x01, 0x01})},
        {"A X: A has no element for X, X keyed alone", u"\u0628\u06BE", 3,
         bytes({0x10, 0x40, 0x02, 0x0A, 0x03, 0x0B})},
        {"second of a pair without a slot is never a contraction", u"\u0628A", 3,
         bytes({0x10, 0xFE, 0x42, 0x02, 0x05, 0x03, 0x0A})},
        {"weights of 256, 0x1FF and -1 keep their low 8 bits", u"\u062D", 3,
         bytes({0x00, 0xFF, 0xFF})},
        {"upper bound unit has its own slot", u"\u06FA", 3, bytes({0x7A, 0x01, 0x01})},
        {"ZWNJ with an entry", u"\u0628\u200C\u062A", 3,
         bytes({0x10, 0x70, 0x20, 0x02, 0x01, 0x04, 0x03, 0x02, 0x05})},
        // Hamza letters: every expected byte is the replacement's, never the letter's own.
        {"medial yeh with hamza keys as hamza", u"\u062A\u0626\u062A", 1,
         bytes({0x20, 0x60, 0x20})},
        {"final yeh with hamza keys as yeh and hamza above", u"\u062A\u0626", 3,
         bytes({0x20, 0x61, 0x62, 0x04, 0x01, 0x01, 0x05, 0x01, 0x01})},
        {"yeh with hamza alone is final", u"\u0626", 1, bytes({0x61, 0x62})},
        // Only a letter of the same word after it, marks passed over, makes it medial.
        {"yeh with hamza before CR is final", u"\u062A\u0626\r", 1, bytes({0x20, 0x61, 0x62})},
        {"yeh with hamza before a space is final", u"\u0626 \u062A", 1,
         bytes({0x61, 0x62, 0x41, 0x20})},
        {"yeh with hamza before TAB is final", u"\u0626\t", 1, bytes({0x61, 0x62})},
        {"yeh with hamza before ZWNJ is final", u"\u0626\u200C\u062A", 1,
         bytes({0x61, 0x62, 0x70, 0x20})},
        {"yeh with hamza, a mark, then a letter is medial", u"\u0626\u064E\u062A", 1,
         bytes({0x60, 0x20})},
        {"yeh with hamza and marks at the end is final", u"\u0626\u064E", 1, bytes({0x61, 0x62})},
        {"spelled yeh and hamza above stay", u"\u062A\u06CC\u0654\u062A", 1,
         bytes({0x20, 0x61, 0x62, 0x20})},
        {"yeh barree with hamza", u"\u06D3", 1, bytes({0x63, 0x62})},
        {"waw with hamza", u"\u0624", 1, bytes({0x64, 0x62})},
        {"alef with hamza above", u"\u0623\u062A", 3,
         bytes({0x65, 0x62, 0x20, 0x01, 0x01, 0x04, 0x01, 0x01, 0x05})},
        {"alef with hamza above, other letter after", u"\u0623\u0628", 1,
         bytes({0x65, 0x62, 0x10})},
        {"alef with hamza below", u"\u0625", 1, bytes({0x65, 0x66})},
        {"alef with madda is not decomposed", u"\u0622", 1, bytes({0x67})},
        {"two hamza letters in a row", u"\u0626\u0626", 1, bytes({0x60, 0x61, 0x62})},
        {"a contraction whose second is a hamza letter never forms", u"\u062C\u0623", 1,
         bytes({0x50, 0x65, 0x62})},
    };
    for (const KeyCase& c : cases) {
        // Both sides go through hex so that a failure prints readable byte pairs instead of
        // control characters.
        EXPECT_EQ(hex(table.sortKey(c.word, c.levels)), hex(c.key)) << c.name;
        SCOPED_TRACE(c.name);
        // Runs for the odd level counts too, so for 0 and -3 the short forms must all be zero, as
        // the empty key demands.
        expectShortForms(table, c.word, c.levels, c.key);
    }
}

TEST_F(SortKeyBuilderTest, LongWordsKeyLevelByLevel) {
    // Every third pair, starting with the first, carries an extra U+200B that adds no byte. So 27
    // pairs make 9 * 3 + 18 * 2 = 63 units and 28 make 66, while their keys have 6 bytes per pair,
    // 162 and 168.
    for (const int pairs : {1, 27, 28, 50, 400}) { // 63 and 66 units straddle 64
        std::u16string word;
        std::string first, second, third;
        for (int i = 0; i < pairs; ++i) {
            word += i % 3 == 0 ? u"\u0628\u200B\u062A" : u"\u0628\u062A";
            first += bytes({0x10, 0x20});
            second += bytes({0x02, 0x04});
            third += bytes({0x03, 0x05});
        }
        EXPECT_EQ(hex(table.sortKey(word, 3)), hex(first + second + third)) << pairs;
        SCOPED_TRACE(pairs);
        expectShortForms(table, word, 3, first + second + third);
        // A one-letter word right after the long one must give just its three bytes; anything left
        // over from the longer key would show here.
        EXPECT_EQ(hex(table.sortKey(u"\u0628", 3)), hex(bytes({0x10, 0x02, 0x03}))) << pairs;
    }
}

TEST_F(SortKeyBuilderTest, AppendSortKeyAppendsTheSameKey) {
    // Starts with text already in the string, since the append form must add to what is there and
    // not clear it. The empty word in the middle adds nothing, and the joined keys get no
    // separator.
    std::string out = "prefix";
    table.appendSortKey(u"\u0628\u06C1\u062A", 3, out);
    table.appendSortKey(u"", 3, out);
    table.appendSortKey(u"\u0626", 3, out);
    EXPECT_EQ(out,
              "prefix" + table.sortKey(u"\u0628\u06C1\u062A", 3) + table.sortKey(u"\u0626", 3));
}

TEST_F(SortKeyBuilderTest, KeysDoNotDependOnTheWordBefore) {
    const std::string alone = table.sortKey(u"\u062A", 3);
    // The result is dropped on purpose: the call only puts a contraction, a hamza letter and
    // oversized weights through the table before the plain word is keyed again.
    table.sortKey(u"\u0628\u06C1\u0623\u062A\u062D", 3);
    EXPECT_EQ(table.sortKey(u"\u062A", 3), alone);
}

TEST_F(SortKeyBuilderTest, NextElementWalksOneElementAtATime) {
    using Weights = std::array<int32_t, 3>;
    // The word must be prepared before the first step, and this is where U+0626 becomes U+0621,
    // because a letter follows it. The four units then give three elements: the contraction, the
    // hamza and U+062A.
    table.prepareWord(u"\u0628\u06C1\u0626\u062A");
    // The nines appear in none of the expected results, so a weight that a step failed to write
    // would be noticed.
    Weights weights{9, 9, 9};
    EXPECT_FALSE(table.nextElement(weights, 3));
    EXPECT_EQ(weights, (Weights{0x11, 6, 7}));
    // With two levels asked for, the third weight comes back as 0 although the line for U+0621
    // gives 1 there.
    EXPECT_FALSE(table.nextElement(weights, 2));
    EXPECT_EQ(weights, (Weights{0x60, 1, 0}));
    EXPECT_FALSE(table.nextElement(weights, 3));
    EXPECT_EQ(weights, (Weights{0x20, 4, 5}));
    // The end is reported by true, with the weights cleared, and asking again must give the same
    // answer instead of running past the word.
    for (int i = 0; i < 2; ++i) {
        weights = {9, 9, 9};
        EXPECT_TRUE(table.nextElement(weights, 3));
        EXPECT_EQ(weights, (Weights{0, 0, 0}));
    }
}

TEST_F(SortKeyBuilderTest, NextElementDeliversZeroForUnknownUnits) {
    using Weights = std::array<int32_t, 3>;
    table.prepareWord(u"x \u062A");
    Weights weights{9, 9, 9};
    // A unit with no line still takes a step of its own, with three zero weights. Zeros therefore
    // don't mean the end of the word; only the returned true does.
    EXPECT_FALSE(table.nextElement(weights, 3));
    EXPECT_EQ(weights, (Weights{0, 0, 0}));
    EXPECT_FALSE(table.nextElement(weights, 3));
    // 65 is 0x41, the byte a space adds at the first level. Its other weights are 0, which is why
    // a space adds nothing to the later levels of a key.
    EXPECT_EQ(weights, (Weights{65, 0, 0}));
    EXPECT_FALSE(table.nextElement(weights, 3));
    EXPECT_EQ(weights, (Weights{0x20, 4, 5}));
    EXPECT_TRUE(table.nextElement(weights, 3));
}

// Length only settles a tie between equal keys. Two different words can still compare as 0: U+200B
// and U+200D both add nothing, so after the same letter they leave equal keys and equal lengths.
TEST_F(SortKeyBuilderTest, CompareWordsOrdersByKeyThenLength) {
    struct Case {
        std::u16string first;
        std::u16string second;
        int32_t expected;
    };
    const Case cases[] = {
        {u"\u0628", u"\u062A", -1},       {u"\u062A", u"\u0628", 1},
        {u"\u0628", u"\u0628\u062A", -1}, // a key that is a prefix comes first
        {u"\u0628", u"\u0628\u200B", -1}, // equal keys: the shorter first
        {u"\u0628\u200B", u"\u0628", 1}, {u"\u0628\u200B", u"\u0628\u200D", 0},
        {u"\u0628", u"\u0628", 0},        {u"\u062D", u"\u062A", -1}, // byte 0x00 before 0x20
        {u"\u0628\u06C1", u"\u0628", 1},                              // the contraction outweighs A
    };
    for (const Case& c : cases) {
        const int32_t result = table.compareWords(c.first, c.second, 3);
        // Only the sign is compared, so the size of a nonzero result is not part of what callers
        // are promised here.
        EXPECT_EQ((result > 0) - (result < 0), c.expected);
    }
}

// A pair of marks written out of canonical order is no pair once the word is prepared; the
// short forms of a key must see it so too when a hamza letter later sends the word to be
// prepared after the pair was walked.
TEST(SortKeyBuilderTablesTest, AMarkPairOutOfOrderIsNoContraction) {
    // The pair's weight 0x10F would appear as the byte 0x0F, and the mark's own weight as 0x6A, so
    // a single byte tells whether the contraction formed.
    CollationTable table = loadedTable(lines({"3=", "[06EB][006A,0001,0001]",
                                              "[06EB,064D][010F,0001,0001]",
                                              "[0627][0020,0001,0001]", "[0654][0030,0001,0001]"}));
    // The words put a hamza letter after the pair, put a letter before it as well, and leave the
    // hamza out, so the pair is met both with and without a later reason to prepare the word.
    for (const std::u16string word : {u"\u06EB\u064D\u0623", u"\u0627\u06EB\u064D\u0623\u0627",
                                      u"\u06EB\u064D"}) {
        const std::string key = table.sortKey(word, 3);
        ASSERT_FALSE(key.empty());
        // The second word begins with U+0627, which adds 0x20, so there the mark's byte is the
        // second one; in the other two it is the first.
        EXPECT_EQ(static_cast<unsigned char>(key[key[0] == 0x20 ? 1 : 0]), 0x6A);
        expectShortForms(table, word, 3, key);
    }
}

TEST(SortKeyBuilderTablesTest, ZwnjWithoutAnEntryAddsNothing) {
    CollationTable table =
        loadedTable(lines({"2=", "[0628][0010,0002,0003]", "[062A][0020,0004,0005]"}));
    // The same word with an entry for U+200C keys with an extra 0x70; here the key must be exactly
    // that of the two letters alone.
    EXPECT_EQ(hex(table.sortKey(u"\u0628\u200C\u062A", 3)),
              hex(bytes({0x10, 0x20, 0x02, 0x04, 0x03, 0x05})));
}

TEST(SortKeyBuilderTablesTest, EmptyTableKeysOnlySpaces) {
    CollationTable table;
    EXPECT_EQ(table.sortKey(u"\u0628\u062A\u0626", 3), "");
    // A space has its weight without any table being loaded: the two spaces give 0x41 twice, which
    // is "AA", and the letters and U+200C add nothing.
    EXPECT_EQ(table.sortKey(u"\u0628 \u062A \u200C", 3), "AA");
}

TEST(SortKeyBuilderTablesTest, ContractionBeforeItsFirstUnitsLineIsElementZero) {
    CollationTable table =
        loadedTable(lines({"1=", "[0628,06BE][0021,0002,0003]", "[06BE][0040,0001,0001]"}));
    // With no own line for U+0628, its list's first element stands in for the letter too.
    EXPECT_EQ(hex(table.sortKey(u"\u0628", 3)), hex(bytes({0x21, 0x02, 0x03})));
    // The pair gives one element and uses up both units. If U+06BE were keyed again on its own, a
    // 0x40 would follow the 0x21.
    EXPECT_EQ(hex(table.sortKey(u"\u0628\u06BE", 3)), hex(bytes({0x21, 0x02, 0x03})));
}

TEST(SortKeyBuilderTablesTest, CopiedTableBuildsTheSameKeys) {
    CollationTable table = loadedTable(keyTableText);
    // The copy is taken before either table has keyed a word, so each must be able to build keys
    // from its own state. The two words cover a contraction, a final hamza letter and a doubled
    // letter.
    CollationTable copy = table;
    for (const std::u16string& word :
         {std::u16string(u"\u0628\u06C1\u062A"), std::u16string(u"\u0626 \u06BE\u06BE")})
        EXPECT_EQ(copy.sortKey(word, 3), table.sortKey(word, 3));
}

TEST(SortKeyBuilderTablesTest, ContractionWithTheRangesLastUnitAsSecond) {
    CollationTable table = loadedTable(lines({"2=", "[0628][0010,0002,0003]",
                                              "[0628,06FA][0011,0006,0007]",
                                              "[06FA][0040,0001,0001]"}));
    // U+06FA is the highest unit of the block, so a lookup that stopped one short would miss the
    // pair and give the two letters' own weights, starting 10 40.
    EXPECT_EQ(hex(table.sortKey(u"\u0628\u06FA", 3)), hex(bytes({0x11, 0x06, 0x07})));
    EXPECT_EQ(prefixOf(table.sortKey(u"\u0628\u06FA", 3)), table.sortKeyPrefix(u"\u0628\u06FA", 3));
}

} // namespace
} // namespace tartivo
