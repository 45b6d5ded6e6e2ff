// Properties of sortWordList over random word lists (seeded) and random tables: the result is
// the input's words rearranged, in record order, and the same however often and from whatever
// input order it is computed.
#include "GeneratedTable.h"
#include "ScratchFolder.h"
#include "Utf8Encoding.h"

#include "collation/CollationTable.h"
#include "sorting/SortRecord.h"
#include "sorting/sortWordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tartivo::testing {
namespace {

// Words joined one a line, so that cutting the text at its LFs gives them back; a last word
// that is empty needs its own LF.
std::u16string joinLines(const std::vector<std::u16string>& words, bool finalLineFeed) {
    std::u16string text;
    if (words.empty())
        return text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += u'\n';
        text += words[i];
    }
    if (finalLineFeed || words.back().empty())
        text += u'\n';
    return text;
}

std::vector<std::u16string> randomWords(std::mt19937& random, const GeneratedTable& generated,
                                        std::size_t count) {
    std::vector<std::u16string> words;
    for (std::size_t i = 0; i < count; ++i) {
        // Now and then a copy of an earlier word: duplicates must all stay.
        if (!words.empty() && std::uniform_int_distribution<int>(0, 7)(random) == 0)
            words.push_back(
                words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)]);
        else
            words.push_back(randomWord(random, generated, 8));
    }
    return words;
}

class SortProperties : public ::testing::TestWithParam<bool> {
protected:
    // A generated table, or (parameter false) the table as constructed, never loaded.
    GeneratedTable prepareTable(std::mt19937& random) {
        GeneratedTable generated = generateTable(random);
        table = CollationTable();
        if (GetParam()) {
            EXPECT_TRUE(table.load(scratch.write("table.txt", generated.fileText)));
        }
        return generated;
    }

    void expectSortedPermutation(const std::vector<std::u16string>& words,
                                 const std::vector<std::u16string>& sorted) {
        std::vector<std::u16string> expected = words;
        std::vector<std::u16string> got = sorted;
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, expected) << "not a permutation of the words";

        std::vector<std::string> keys;
        for (const std::u16string& word : sorted)
            keys.push_back(table.sortKey(word, 3));
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_LE(compareSortOrder(keys[i - 1], sorted[i - 1], keys[i], sorted[i]), 0)
                << "out of order at " << i;
    }

    ScratchFolder scratch;
    CollationTable table;
};

TEST_P(SortProperties, ResultIsTheWordsInRecordOrderAndRepeatable) {
    std::mt19937 random(GetParam() ? 1 : 2);
    for (int round = 0; round < 200; ++round) {
        const GeneratedTable generated = prepareTable(random);
        const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 60)(random);
        std::vector<std::u16string> words = randomWords(random, generated, count);
        const std::u16string text = joinLines(words, random() % 2 == 0);

        const std::vector<std::u16string> sorted = sortWordList(text, table);
        expectSortedPermutation(words, sorted);
        ASSERT_EQ(sortWordList(text, table), sorted) << "second run differs";

        // The order is total, so the input order cannot matter.
        std::shuffle(words.begin(), words.end(), random);
        ASSERT_EQ(sortWordList(joinLines(words, true), table), sorted) << "input order matters";
    }
}

// Enough words for the sorter's two-thread path.
TEST_P(SortProperties, LongListsKeepTheSameProperties) {
    std::mt19937 random(GetParam() ? 3 : 4);
    const GeneratedTable generated = prepareTable(random);
    std::vector<std::u16string> words = randomWords(random, generated, 70000);
    const std::u16string text = joinLines(words, true);

    const std::vector<std::u16string> sorted = sortWordList(text, table);
    expectSortedPermutation(words, sorted);
    ASSERT_EQ(sortWordList(text, table), sorted);

    std::shuffle(words.begin(), words.end(), random);
    ASSERT_EQ(sortWordList(joinLines(words, true), table), sorted);

    std::vector<std::u16string> fromSpans;
    for (const WordSpan& span : sortWordSpans(text, table))
        fromSpans.push_back(text.substr(span.offset, span.length));
    ASSERT_EQ(fromSpans, sorted);
}

// The same words as UTF-8 come out in the same order, short lists and long ones alike.
TEST_P(SortProperties, Utf8TextSortsAsItsUtf16Form) {
    std::mt19937 random(GetParam() ? 5 : 6);
    for (int round = 0; round < 41; ++round) {
        const GeneratedTable generated = prepareTable(random);
        const std::size_t count =
            round == 40 ? 70000 : std::uniform_int_distribution<std::size_t>(0, 200)(random);
        std::vector<std::u16string> words = randomWords(random, generated, count);
        for (std::u16string& word : words) {
            // A lone surrogate has no UTF-8 form; a pair stands for a character beyond.
            std::replace(word.begin(), word.end(), u'\xDC00', u'\xFFFF');
            std::replace(word.begin(), word.end(), u'\xD800', u'\xFFFE');
            if (round % 4 == 0 && !word.empty())
                word += u"\U0001F600";
        }
        const std::u16string text = joinLines(words, round % 2 == 0);
        std::vector<std::string> expected;
        for (const std::u16string& word : sortWordList(text, table))
            expected.push_back(toUtf8(word));

        const std::string utf8 = toUtf8(text);
        const WordOrder order = sortWords(utf8, table);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < order.size(); ++i)
            got.push_back(utf8.substr(order[i].offset, order[i].length));
        ASSERT_EQ(got, expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SortProperties, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loaded" : "NeverLoaded"; });

} // namespace
} // namespace tartivo::testing
