// The key builder copies what a unit outside U+0600..U+06FA adds from steps made once per
// table; the keys must be those of the full walk, for every unit of the Basic Multilingual
// Plane, beside every kind of neighbour, with every option and number of levels.
#include "collation/CollationTable.h"
#include "tests/collation/TableFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tartivo {

// Takes the steps away from a table, which then keys every unit outside the block the slow way.
class OuterStepsProbe {
public:
    static void dropSteps(CollationTable& table) { table.ownData().outerSteps.reset(); }
};

namespace {

using fixture::lines;
using fixture::loadedTable;

// Lines outside the block of each kind: own lines for a digit, punctuation, a letter and a
// mark; a contraction of two outer units; one that starts on a unit outside and ends in the
// block; a decomposition's part with a line (U+0065 of é).
const std::string outerTableText = lines({
    "9=",
    "[0627][0010,0005,0005]",
    "[0628][0012,0005,0005]",
    "[0628,06BE][0013,0005,0005]",
    "[0031][0020,0005,0006]",
    "[002C][0021,0005,0005]",
    "[0065][0022,0006,0005]",
    "[0301][0000,0030,0005]",
    "[0041,0042][0023,0005,0005]",
    "[0043,0628][0024,0005,0005]",
    "[200C][0000,0000,0000]",
});

// Words that hold every code unit once, each between neighbours of a different kind: block
// letters and a contraction's first unit, marks in and out of canonical order, Latin
// letters, digits, punctuation, spaces, a hamza letter that is rewritten, and surrogates.
std::vector<std::u16string> everyUnitBesideEachKind() {
    const std::u16string neighbours[] = {u"\u0628", u"\u064E", u"a", u"1",      u",",
                                         u" ",      u"\u0301", u"C", u"\u0626", {0xD83D}};
    std::vector<std::u16string> words;
    std::u16string word;
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        word += neighbours[unit % std::size(neighbours)];
        word += static_cast<char16_t>(unit);
        if (unit % 16 == 15) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

TEST(OuterSteps, KeyAsTheFullWalkDoes) {
    CollationTable shipped;
    ASSERT_TRUE(shipped.load(TARTIVO_SHIPPED_TABLE));
    const struct {
        const char* name;
        CollationTable table;
    } tables[] = {{"shipped table", shipped}, {"lines outside the block", loadedTable(outerTableText)}};
    const std::vector<std::u16string> words = everyUnitBesideEachKind();
    for (const auto& [name, loaded] : tables) {
        for (const KeyOptions options : {KeyOptions{}, KeyOptions{true, false},
                                         KeyOptions{false, true}, KeyOptions{true, true}}) {
            CollationTable fast = loaded;
            fast.setKeyOptions(options);
            CollationTable slow = fast;
            OuterStepsProbe::dropSteps(slow);
            for (const int32_t levels : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << name << ", numeric " << options.numeric
                                                << ", ignore punctuation "
                                                << options.ignorePunctuation << ", levels "
                                                << levels);
                std::size_t differing = 0;
                for (std::size_t k = 0; k < words.size(); ++k) {
                    const std::string expected = slow.sortKey(words[k], levels);
                    const bool same = fast.sortKey(words[k], levels) == expected &&
                                      fast.sortKeyPrefix(words[k], levels) ==
                                          slow.sortKeyPrefix(words[k], levels);
                    if (!same && ++differing <= 3)
                        ADD_FAILURE() << "the word of units from U+" << std::hex << 16 * k;
                }
                EXPECT_EQ(differing, 0U);
            }
        }
    }
}

} // namespace
} // namespace tartivo
