// Lists sorted as their distinct words: the groups found, when grouping gives up, and the
// order, which must be the word-by-word order whatever path the list takes.
#include "sorting/groupRepeatedWords.h"

#include "collation/CollationTable.h"
#include "sorting/SortTuning.h"
#include "sorting/sortWordList.h"
#include "tests/collation/TableFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using Words = std::vector<std::u16string>;

const std::string tableText = fixture::lines({
    "4=",
    "[0628][0010,0001,0001]",
    "[062A][0020,0001,0001]",
    "[062F][0030,0002,0001]",
    "[0631][0031,0000,0000]",
});

// Words over letters, an ignorable unit and a space: many words share keys or prefixes.
std::u16string randomWord(std::mt19937& random, std::size_t maxLength) {
    static const std::u16string letters = u"\u0628\u062A\u062F\u0631\u200B ";
    std::u16string word(random() % (maxLength + 1), u' ');
    for (char16_t& unit : word)
        unit = letters[random() % letters.size()];
    return word;
}

// `distinct` random words (some may coincide), then `count` words drawn from them.
Words drawnList(std::size_t distinct, std::size_t count, std::size_t maxLength, unsigned seed) {
    // The seed is fixed and the draws use plain remainders of the generator's output, so a case
    // gets the same list on every run. The pool must not be empty, as its size is a divisor below;
    // `distinct` has to be at least 1.
    std::mt19937 random(seed);
    Words pool;
    for (std::size_t i = 0; i < distinct; ++i)
        pool.push_back(randomWord(random, maxLength));
    Words words;
    for (std::size_t i = 0; i < count; ++i)
        words.push_back(pool[random() % pool.size()]);
    return words;
}

// The views borrow the units of `words`, so the list must outlive them and stay unchanged; a
// temporary list would leave them dangling.
std::vector<std::u16string_view> viewsOf(const Words& words) {
    return {words.begin(), words.end()};
}

TEST(GroupRepeatedWordsTest, GroupsEqualWordsInTheOrderTheyComeOrGivesUp) {
    // A list with a repeated prefix and distinct words after it, past the half mark.
    Words repeatsThenNew = drawnList(3, 40, 2, 1);
    // Word i is beh followed by i tehs, so these 100 words all differ in length. The first 40
    // words come from a pool of three, so a sample of 32 sees at most three distinct words, while
    // the whole list of 140 holds at least 100.
    for (std::size_t i = 0; i < 100; ++i)
        repeatsThenNew.push_back(std::u16string(i, u'\u062A').insert(0, 1, u'\u0628'));
    // The last case sits on the limit. Its four words a, b, a, b hold two distinct ones, exactly
    // half, and one thread still groups them. Cut in two, each half is a, b with two distinct
    // words out of two, so two threads give up.
    const struct {
        const char* name;
        Words words;
        std::size_t sampleSize;
        bool grouped;
        bool groupedOnTwoThreads; // each half judged on its own
    } cases[] = {
        {"one word many times", Words(50, u"\u0628\u062A"), 16, true, true},
        {"few words, empty among them", drawnList(30, 3000, 3, 2), 64, true, true},
        {"many groups: the table grows", drawnList(20000, 80000, 12, 3), 80000, true, true},
        {"distinct words in the sample", drawnList(5000, 2000, 12, 4), 64, false, false},
        {"distinct words after the sample", repeatsThenNew, 32, false, false},
        {"exactly half distinct, each half all distinct", {u"a", u"b", u"a", u"b"}, 4, true, false},
    };
    for (const auto& c : cases) {
        for (const bool twoThreads : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (twoThreads ? ", two threads" : ", one thread"));
            const std::vector<std::u16string_view> views = viewsOf(c.words);
            const auto groups = groupRepeatedWords(views, c.sampleSize, twoThreads);
            // The outcome is checked before the result is read, so the checks below run just for
            // lists that were meant to be grouped.
            ASSERT_EQ(groups.has_value(), twoThreads ? c.groupedOnTwoThreads : c.grouped);
            if (!groups)
                continue;
            ASSERT_EQ(groups->groupOf.size(), c.words.size());
            ASSERT_EQ(groups->first.size(), groups->count.size());
            // Group sizes are tallied again from groupOf, to be held against the counts the
            // grouping reports.
            std::vector<uint32_t> counted(groups->first.size(), 0);
            for (std::size_t i = 0; i < c.words.size(); ++i) {
                const uint32_t group = groups->groupOf[i];
                ASSERT_LT(group, groups->first.size());
                // Comparing each word with the first word of its group shows that no group mixes
                // different words. The next check shows that this first word is no later in the
                // list than any other member.
                ASSERT_EQ(c.words[groups->first[group]], c.words[i]) << i;
                ASSERT_LE(groups->first[group], i);
                ++counted[group];
            }
            EXPECT_EQ(counted, groups->count);
            // Distinct groups hold distinct words, numbered as their first words come.
            for (std::size_t group = 1; group < groups->first.size(); ++group) {
                // Rising first positions mean that numbers are given in order of appearance: a, b,
                // a, c must give the groups 0, 1, 0, 2.
                ASSERT_LT(groups->first[group - 1], groups->first[group]);
                ASSERT_EQ(groups->groupOf[groups->first[group]], group);
            }
        }
    }

    // The byte 0xFF never occurs in valid UTF-8, yet its two copies must share a group like any
    // other word. Three distinct words out of six is again exactly half, which still counts as
    // repeated enough.
    std::vector<std::string> utf8 = {"\xD8\xA8", "a", "\xD8\xA8", "\xFF", "a", "\xFF"};
    const std::vector<std::string_view> utf8Views(utf8.begin(), utf8.end());
    const auto utf8Groups = groupRepeatedWords(utf8Views, 6);
    ASSERT_TRUE(utf8Groups.has_value());
    EXPECT_EQ(utf8Groups->groupOf, (std::vector<uint32_t>{0, 1, 0, 2, 1, 2}));
}

TEST(GroupRepeatedWordsTest, ListsSortAsTheirLinesWhetherGroupedOrNot) {
    CollationTable table = fixture::loadedTable(tableText);
    const struct {
        const char* name;
        Words words;
    } cases[] = {
        {"heavily repeated", drawnList(40, 5000, 6, 5)},
        {"repeated, longer than the usual sample", drawnList(2000, 120000, 9, 6)},
        {"hardly repeated", drawnList(100000, 5000, 12, 7)},
        {"one word", Words(300, u"\u0628\u200B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No word contains LF, so cutting this text at its line ends gives back the same words,
        // the empty ones included as blank lines.
        std::u16string text;
        for (const auto& word : c.words)
            text += word + u"\n";
        const Words expected = sortWordList(text, table, 3);
        const std::vector<std::u16string_view> views = viewsOf(c.words);
        // The short sample and the default one can lead the same list down different paths, and
        // the expected order is the same for both.
        for (const std::size_t sample : {std::size_t{16}, sort_detail::SortTuning{}.repeatSample}) {
            for (const bool small : {true, false}) {
                // Limits set low: 64-bit positions and two threads.
                sort_detail::SortTuning tuning;
                tuning.repeatSample = sample;
                if (small) {
                    tuning.narrowLimit = 0;
                    tuning.parallelThreshold = 0;
                }
                const WordOrder order = sort_detail::sortWordsTuned(views, table, 3, tuning);
                ASSERT_EQ(order.size(), expected.size());
                // Here an offset is the word's index in the list, not a position in a text, and
                // `at` turns an index out of range into a failure. The length is that of the word
                // in code units.
                for (std::size_t i = 0; i < order.size(); ++i) {
                    ASSERT_EQ(c.words.at(order[i].offset), expected[i])
                        << "sample " << sample << ", word " << i;
                    ASSERT_EQ(order[i].length, expected[i].size());
                }
                // Grouped, copies of one word keep the list's order.
                if (views.size() < sample || !groupRepeatedWords(views, sample))
                    continue;
                // The words were found equal to `expected` above, so equal neighbours there mark
                // copies of one word. Their list indexes must rise: copies at 3, 8 and 20 have to
                // come out in that order. Lists that are not grouped skip this check.
                for (std::size_t i = 1; i < order.size(); ++i) {
                    if (expected[i] == expected[i - 1]) {
                        ASSERT_LT(order[i - 1].offset, order[i].offset) << i;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace tartivo
