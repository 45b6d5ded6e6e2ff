/*
 * Cuts small texts into words at LF, sorts them by keys from a hand-written collation table and
 * compares the result with lists worked out by hand. The fixture sends a text through
 * sortWordSpans, sortWordList and sortWords, which must agree, and hands back the sorted words.
 * Further tests limit the number of levels and check where spans point. The last test builds
 * random lists and sorts whole records with std::sort as a reference, then checks the keys of
 * neighbours without relying on the record order.
 */
#include "sorting/sortWordList.h"
#include "collation/CollationTable.h"
#include "sorting/SortRecord.h"
#include "tests/collation/TableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using Words = std::vector<std::u16string>;

// A (10 01 01), B (20 01 01); D7 and D8 differ only by first bytes 0x7F and 0x80;
// P and Q carry a first-level weight only; N's weight of 256 is the byte 0.
const std::u16string A = u"\u0628";
const std::u16string B = u"\u062A";
const std::u16string D7 = u"\u062F";
const std::u16string D8 = u"\u062E";
const std::u16string P = u"\u0630";
const std::u16string Q = u"\u0631";
const std::u16string N = u"\u0632";
const std::u16string S = u"\u0628\u06BE"; // contraction, 11 02 02

// U+06BE and U+0633 share the first weight 40 and differ on the later levels, which is what the
// test of levels rests on. After U+0628, U+06BE is taken into the contraction instead of weighing
// on its own.
const std::string sortTableText = fixture::lines({
    "9=",
    "[0628][0010,0001,0001]",
    "[0628,06BE][0011,0002,0002]",
    "[062A][0020,0001,0001]",
    "[062F][007F,0001,0001]",
    "[062E][0080,0001,0001]",
    "[0630][0030,0000,0000]",
    "[0631][0031,0000,0000]",
    "[0632][0100,0000,0000]",
    "[06BE][0040,0003,0003]",
    "[0633][0040,0001,0001]",
});

std::u16string repeat(const std::u16string& unit, int count) {
    std::u16string out;
    for (int i = 0; i < count; ++i)
        out += unit;
    return out;
}

// GoogleTest builds a new fixture object for each test, so every test starts with a freshly loaded
// table.
class SortWordListTest : public ::testing::Test {
protected:
    CollationTable table = fixture::loadedTable(sortTableText);

    // The words of spans, checked to agree with sortWordList and with the sort of the
    // same words as a list.
    Words sortBothWays(const std::u16string& text, int32_t levels = 3) {
        // The function returns a value, so it can use EXPECT checks but not ASSERT, which needs a
        // void function. A mismatch is therefore reported and the run goes on to the caller's own
        // comparison.
        const auto spans = sortWordSpans(text, table, levels);
        Words fromSpans;
        std::vector<std::u16string_view> listed;
        for (const WordSpan& span : spans) {
            // The word is copied out of the text here, while the next line keeps a view into it;
            // `text` has to stay alive until sortWords is done.
            fromSpans.push_back(text.substr(span.offset, span.length));
            listed.push_back(std::u16string_view(text).substr(span.offset, span.length));
        }
        const Words words = sortWordList(text, table, levels);
        EXPECT_EQ(words, fromSpans);

        // Listed backwards, so that a sort that kept the list's order would show.
        std::reverse(listed.begin(), listed.end());
        // The offsets in this order are indexes into the reversed list, so the words are fetched
        // from `listed` and not from the text.
        const WordOrder order = sortWords(listed, table, levels);
        Words fromList;
        for (std::size_t i = 0; i < order.size(); ++i)
            fromList.push_back(std::u16string(listed.at(order[i].offset)));
        EXPECT_EQ(fromList, words);
        return words;
    }
};

TEST_F(SortWordListTest, CutsAndSorts) {
    struct Case {
        const char* name;
        std::u16string text;
        Words expected;
    };
    // Only LF cuts, so a CR stays at the end of its word and adds to its length. An LF at the very
    // end opens no further word: one LF alone gives one empty word, and two give two. In the case
    // of a difference after eight bytes, the words share nine letters and part at the tenth, where
    // P with weight 30 comes before Q with 31.
    const Case cases[] = {
        {"empty text", u"", {}},
        {"no line break", B + A, {B + A}},
        {"CR LF between words", B + u"\r\n" + A, {A, B + u"\r"}},
        {"CR LF after every word", B + u"\r\n" + A + u"\r\n", {A + u"\r", B + u"\r"}},
        {"CR weighs nothing but counts in length", A + u"\r\n" + A, {A, A + u"\r"}},
        {"CR LF blank lines",
         B + u"\r\n\r\n" + A + u"\r\n\r\n",
         {u"\r", u"\r", A + u"\r", B + u"\r"}},
        {"blank line between bare LFs", B + u"\n\n" + A + u"\n", {u"", A, B}},
        {"empty word before single CR", B + u"\r\n\n\r\n" + A, {u"", u"\r", A, B + u"\r"}},
        {"single LF", u"\n", {u""}},
        {"two LFs", u"\n\n", {u"", u""}},
        {"leading LF is a break", u"\n" + B + u"\n" + A, {u"", A, B}},
        {"duplicates stay together",
         B + u"\n" + A + u"\n" + B + u"\n" + A + u"\n" + B,
         {A, A, B, B, B}},
        {"bytes compare unsigned", D8 + u"\n" + D7, {D7, D8}},
        {"a key that is a prefix comes first", P + Q + u"\n" + P, {P, P + Q}},
        {"a shorter key first even when its word is longer",
         P + N + u"\n" + P + u"\u200B\u200D\u2060",
         {P + u"\u200B\u200D\u2060", P + N}},
        {"byte 0 is not the end of a key", P + N + N + u"\n" + P + N, {P + N, P + N + N}},
        {"difference after the first eight bytes",
         repeat(P, 9) + Q + u"\n" + repeat(P, 10),
         {repeat(P, 10), repeat(P, 9) + Q}},
        {"equal keys: shorter word first",
         A + u"\u200B\u200D\n" + A + u"\n" + A + u"\u2060",
         {A, A + u"\u2060", A + u"\u200B\u200D"}},
        {"equal keys and lengths: by code units",
         A + u"\u200D\n" + A + u"\u200B\n" + A + u"\u2060",
         {A + u"\u200B", A + u"\u200D", A + u"\u2060"}},
        {"key decides before length", A + u"\u200B\u200B\u200B\u200B\n" + B,
         {A + u"\u200B\u200B\u200B\u200B", B}},
        {"contraction sorts after its first letter", S + u"\n" + B + u"\n" + A, {A, S, B}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortBothWays(c.text), c.expected) << c.name;
}

TEST_F(SortWordListTest, LevelsLimitTheKey) {
    // X and W share the first level; W's second level is lower, but X is the shorter word.
    const std::u16string X = u"\u06BE";
    const std::u16string W = u"\u0633\u200B";
    const std::u16string text = X + u"\n" + W;
    // With three levels the equal first weights of 40 leave the choice to the second level, where
    // W has 1 and X has 3, so W leads. With one level the keys tie and X wins as the shorter word,
    // one unit against two.
    EXPECT_EQ(sortBothWays(text, 3), (Words{W, X}));
    EXPECT_EQ(sortBothWays(text, 1), (Words{X, W}));
    // With no levels the weights play no part. B and D8 have one unit each and follow their code
    // units, 062A before 062E, and the two-unit word comes last.
    EXPECT_EQ(sortBothWays(B + u"\n" + A + u"\u200B\n" + D8, 0), (Words{B, D8, A + u"\u200B"}));
}

TEST_F(SortWordListTest, SpansPointIntoTheText) {
    const std::u16string text = B + u"\r\n" + A;
    const auto spans = sortWordSpans(text, table, 3);
    ASSERT_EQ(spans.size(), 2U);
    // The text is B, CR, LF, A at positions 0 to 3. A sorts first and starts at 3; B starts at 0
    // and has length 2 because it keeps its CR. The LF belongs to no span.
    EXPECT_EQ(spans[0].offset, 3U);
    EXPECT_EQ(spans[0].length, 1U);
    EXPECT_EQ(spans[1].offset, 0U);
    EXPECT_EQ(spans[1].length, 2U);
}

// Random lists, small and large enough for the two-thread path, against an oracle that
// keys every word with sortKey and sorts whole records.
TEST_F(SortWordListTest, RandomListsMatchTheRecordOracle) {
    struct Run {
        std::vector<std::u16string> alphabet;
        int wordCount;
        int maxLength;
    };
    // This mix holds units without an entry in the table, a CR, and U+06BE, which forms the
    // contraction when it follows A. LF is left out, as it would cut a word in two and upset the
    // comparison with the input list.
    const std::vector<std::u16string> wide = {
        A, B, D7, D8, P, Q, N, u"\u06BE", u"\u0626", u"\u0623", u"\u200C", u" ", u"x", u"\r"};
    // First-level-only letters: long shared prefixes, radix passes down to the eighth byte.
    const std::vector<std::u16string> twoLetters = {P, Q};
    const std::vector<std::u16string> withZeroByte = {P, Q, N};
    // Keys well past sixteen bytes, zero bytes beyond the first eight, long shared starts.
    const std::vector<std::u16string> zeroAndPlain = {P, N};
    const Run runs[] = {{wide, 1, 12},
                        {wide, 2, 12},
                        {wide, 300, 12},
                        {wide, 40000, 12},
                        {withZeroByte, 5000, 14},
                        {twoLetters, 40000, 14},
                        {withZeroByte, 80000, 30},
                        {zeroAndPlain, 80000, 40},
                        {zeroAndPlain, 3000, 200}};
    // The seed is fixed, but the standard leaves the method of uniform_int_distribution open, so
    // the lists can differ from one standard library to another.
    std::mt19937 random(20261215);
    for (const Run& run : runs) {
        const auto& alphabet = run.alphabet;
        const int wordCount = run.wordCount;
        std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
        std::uniform_int_distribution<int> length(0, run.maxLength);
        Words input;
        std::u16string text;
        for (int i = 0; i < wordCount; ++i) {
            std::u16string word;
            // Some repeats, so equal records occur.
            if (i > 0 && i % 7 == 0) {
                // Every seventh word repeats the one at half its index. Word 7 copies word 3 and
                // word 14 copies word 7, so a word can occur more than twice, with its copies far
                // apart.
                word = input[static_cast<std::size_t>(i) / 2];
            } else {
                const int n = length(random);
                for (int k = 0; k < n; ++k)
                    word += alphabet[letter(random)];
            }
            input.push_back(word);
            text += word + u"\n";
        }

        std::vector<SortRecord> records;
        for (const std::u16string& word : input)
            records.push_back(SortRecord{word, table.sortKey(word, 3)});
        // std::sort may swap records that compare equal, but such records hold the same word, so
        // the expected list of words is still unambiguous.
        std::sort(records.begin(), records.end());
        Words expected;
        for (const SortRecord& record : records)
            expected.push_back(record.word);

        const Words actual = sortBothWays(text);
        ASSERT_EQ(actual.size(), expected.size()) << wordCount;
        EXPECT_TRUE(actual == expected) << wordCount << " words";

        // Independently of compareSortOrder: keys never decrease as unsigned bytes.
        for (std::size_t i = 1; i < actual.size(); ++i) {
            const std::string before = table.sortKey(actual[i - 1], 3);
            const std::string after = table.sortKey(actual[i], 3);
            // The arguments are swapped on purpose: the result is true when the later key is
            // smaller than the earlier one. The casts matter where char is signed, as the byte
            // 0x80 would then be negative and come before 0x7F.
            const bool descending = std::lexicographical_compare(
                after.begin(), after.end(), before.begin(), before.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
            ASSERT_FALSE(descending) << "at " << i << " of " << wordCount;
            // Between equal keys the word's length decides, so it may grow or stay the same but
            // not shrink.
            if (before == after) {
                ASSERT_LE(actual[i - 1].size(), actual[i].size()) << "at " << i;
            }
        }
    }
}

} // namespace
} // namespace tartivo
