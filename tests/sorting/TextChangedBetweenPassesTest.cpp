// Text that changes after the sort has counted its words and before it keys them (memory
// the caller shares with a writer): the sort must stay inside its records and the text,
// and still put what it keyed in order.
#include "collation/CollationTable.h"
#include "io/Utf8Decoding.h"
#include "sorting/SortRecord.h"
#include "sorting/SortTuning.h"
#include "tests/collation/TableFixture.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using tartivo::testing::linesOf;

using sort_detail::SortTuning;

const std::string tableText = fixture::lines({
    "3=",
    "[0628][0010,0001,0001]",
    "[062A][0020,0001,0001]",
    "[062F][0030,0002,0001]",
});

// The general template is declared without a body, so using a text type that has no alphabet of
// its own fails to compile.
template <typename Text> struct Alphabet;
template <> struct Alphabet<std::u16string> {
    static std::vector<std::u16string> letters() { return {u"\u0628", u"\u062A", u"\u062F", u" "}; }
    static constexpr char16_t filler = u'\u062A';
};
template <> struct Alphabet<std::string> {
    // Two-byte letters: a change of one byte also leaves broken sequences to decode.
    static std::vector<std::string> letters() { return {"\u0628", "\u062A", "\u062F", " "}; }
    // The filler is a single byte, so it can take the place of one LF without changing the length
    // of the text.
    static constexpr char filler = 'x';
};

// Each word is followed by LF, so the text has exactly `words` line ends, and blank lines occur
// because a length of 0 is allowed. With at least one word the text is not empty, which the change
// that overwrites the last unit relies on.
template <typename Text> Text randomText(std::mt19937& random, std::size_t words) {
    const auto letters = Alphabet<Text>::letters();
    Text text;
    for (std::size_t i = 0; i < words; ++i) {
        const int length = std::uniform_int_distribution<int>(0, 6)(random);
        for (int k = 0; k < length; ++k)
            text += letters[random() % letters.size()];
        text += '\n';
    }
    return text;
}

template <typename Text> using Change = std::function<void(Text&)>;

template <typename Text> struct ChangeCase {
    const char* name;
    Change<Text> change;
};

// Each change overwrites units in place and keeps the text's size. The sort holds a view of this
// string while the change runs, and a change that made the string grow could move its storage and
// leave that view dangling.
template <typename Text> std::vector<ChangeCase<Text>> changes() {
    using Unit = typename Text::value_type;
    const Unit filler = Alphabet<Text>::filler;
    return {
        {"more lines: every third unit a line end",
         [](Text& t) {
             // The steps of three pay no heed to letters, so in UTF-8 a line end can replace one
             // byte of a two-byte letter and leave the other behind.
             for (std::size_t i = 0; i < t.size(); i += 3)
                 t[i] = '\n';
         }},
        {"every unit a line end", [](Text& t) { std::fill(t.begin(), t.end(), Unit('\n')); }},
        {"fewer lines: three line ends in four gone",
         [filler](Text& t) {
             std::size_t seen = 0;
             for (Unit& u : t)
                 if (u == Unit('\n') && seen++ % 4 != 0)
                     u = filler;
         }},
        {"no line end left", [filler](Text& t) { std::replace(t.begin(), t.end(), Unit('\n'), filler); }},
        {"as many lines, longer and shorter: line ends moved",
         [filler](Text& t) {
             for (std::size_t i = 0; i + 2 < t.size(); ++i) {
                 // The line end trades places with the unit two further on, so the number of lines
                 // stays the same while their lengths change: "ab", LF, "cd" becomes "abdc", LF.
                 // The extra step of two then passes the moved line end, which would otherwise be
                 // carried on to the end of the text. Writing the bound as i + 2 avoids
                 // subtracting from the size of a very short text.
                 if (t[i] == Unit('\n') && t[i + 2] != Unit('\n')) {
                     std::swap(t[i], t[i + 2]);
                     i += 2;
                 }
             }
             (void)filler;
         }},
        {"last line end gone", [filler](Text& t) { t.back() = filler; }},
        {"first line end gone",
         [filler](Text& t) {
             if (const std::size_t at = t.find(Unit('\n')); at != Text::npos)
                 t[at] = filler;
         }},
    };
}

struct TuningCase {
    const char* name;
    std::size_t parallelThreshold;
    std::size_t narrowLimit;
    bool longEntries;
};

// A threshold or limit of 0 forces its path even on a text of one word. The other values come from
// a default SortTuning, so these cases follow the defaults if they change.
const TuningCase tunings[] = {
    {"one thread", SortTuning{}.parallelThreshold, SortTuning{}.narrowLimit, false},
    {"two threads", 0, SortTuning{}.narrowLimit, false},
    {"two threads, 64-bit positions", 0, 0, false},
    {"two threads, sixteen key bytes", 0, SortTuning{}.narrowLimit, true},
};

template <typename Text> std::u16string unitsOf(const Text& word) {
    std::u16string buffer;
    // The result is copied into a string of its own, because the view may point into the local
    // buffer, which is gone once the function returns.
    return std::u16string(utf16Units(std::basic_string_view<typename Text::value_type>(word), buffer));
}

template <typename Text> void checkChangedText(const char* textKind) {
    CollationTable table = fixture::loadedTable(tableText);
    std::mt19937 random(16);
    for (const std::size_t words : {1U, 2U, 37U, 2000U}) {
        // The text is made once for each word count, and every pair of tuning and change below
        // starts from a fresh copy of it.
        const Text original = randomText<Text>(random, words);
        for (const TuningCase& tuning : tunings) {
            for (const ChangeCase<Text>& change : changes<Text>()) {
                SCOPED_TRACE(std::string(textKind) + ", " + std::to_string(words) + " words, " +
                             tuning.name + ", " + change.name);
                Text text = original;
                SortTuning settings;
                settings.parallelThreshold = tuning.parallelThreshold;
                settings.narrowLimit = tuning.narrowLimit;
                settings.longEntries = tuning.longEntries;
                // The hook holds references to `text` and `change`, both of which outlive the call
                // to the sort. The sort reads `text` through a view, so what the hook writes is
                // what the later pass finds.
                settings.betweenPasses = [&] { change.change(text); };
                const WordOrder order =
                    sort_detail::sortWordsTuned(std::basic_string_view<typename Text::value_type>(text),
                                                table, 3, settings);

                // The change may leave fewer lines than were counted, and then fewer words come
                // back, but there can be no more than the count made room for.
                ASSERT_LE(order.size(), words);
                std::vector<Text> sorted;
                std::vector<std::size_t> offsets;
                for (std::size_t i = 0; i < order.size(); ++i) {
                    ASSERT_LE(order[i].offset + order[i].length, text.size()) << "word " << i;
                    sorted.push_back(text.substr(order[i].offset, order[i].length));
                    offsets.push_back(order[i].offset);
                }
                // No record left unfilled or filled twice: each word starts somewhere else.
                std::sort(offsets.begin(), offsets.end());
                // Even blank lines start at offsets of their own, so two equal neighbours among
                // the sorted offsets would mean that one line was recorded twice.
                ASSERT_EQ(std::adjacent_find(offsets.begin(), offsets.end()), offsets.end());
                for (std::size_t i = 1; i < sorted.size(); ++i) {
                    const std::u16string before = unitsOf(sorted[i - 1]);
                    const std::u16string after = unitsOf(sorted[i]);
                    // The keys are made afresh from the words as they stand after the change. A
                    // result of 0 is allowed, as the same word can occur on several lines.
                    ASSERT_LE(compareSortOrder(table.sortKey(before, 3), before,
                                               table.sortKey(after, 3), after),
                              0)
                        << "out of order at " << i;
                }
                if (tuning.parallelThreshold != 0) {
                    // One pass over the changed text: its lines, as many as were counted.
                    std::vector<Text> expected = linesOf(text);
                    // If 37 lines were counted and the change leaves 50, the first 37 are
                    // expected; if it leaves 20, the minimum keeps all 20 and stops resize from
                    // adding empty lines.
                    expected.resize(std::min(expected.size(), words));
                    // Both lists are put in plain unit order, because this check asks which words
                    // were kept; their collation order was checked above.
                    std::sort(expected.begin(), expected.end());
                    std::sort(sorted.begin(), sorted.end());
                    EXPECT_EQ(sorted, expected);
                }
            }
        }
    }
}

TEST(TextChangedBetweenPassesTest, Utf16) {
    checkChangedText<std::u16string>("UTF-16");
}

TEST(TextChangedBetweenPassesTest, Utf8) {
    checkChangedText<std::string>("UTF-8");
}

} // namespace
} // namespace tartivo
