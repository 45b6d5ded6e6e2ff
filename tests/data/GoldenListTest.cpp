// The hand-checked golden list in Urdu dictionary order, sorted by the shipped table.
#include "collation/CollationTable.h"
#include "sorting/sortWordList.h"
#include "tests/data/ShippedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tartivo {
namespace {

// GoogleTest builds a new fixture for each test, so every test reads the table and the list afresh
// and none sees another's changes.
class GoldenList : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed load ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(table.load(TARTIVO_SHIPPED_TABLE));
        golden = shipped::readWordList(TARTIVO_GOLDEN_LIST);
    }

    CollationTable table;
    std::vector<std::u16string> golden;
};

TEST_F(GoldenList, HoldsAtLeastTwoHundredDistinctWords) {
    EXPECT_GE(golden.size(), 200u);
    EXPECT_EQ(std::set<std::u16string>(golden.begin(), golden.end()).size(), golden.size());
}

// Pinpoints the first wrong neighbour pair when the table or the list goes wrong.
TEST_F(GoldenList, EveryWordSortsBeforeTheNext) {
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < golden.size(); ++i)
        EXPECT_LT(table.compareWords(golden[i], golden[i + 1], 3), 0)
            << "words " << i + 1 << " and " << i + 2;
}

TEST_F(GoldenList, SortingAShuffledCopyRestoresIt) {
    // Fixed seeds make a failing order repeatable.
    for (const unsigned seed : {1u, 2u, 20261215u}) {
        std::vector<std::u16string> shuffled = golden;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
        // If the shuffle changed nothing, the sort would prove nothing.
        ASSERT_NE(shuffled, golden);
        std::u16string text;
        for (const std::u16string& word : shuffled)
            text += word + u"\r\n";
        // The sorted words come back with the CR of their line, which has to go before they can
        // equal the golden words.
        std::vector<std::u16string> sorted = sortWordList(text, table);
        for (std::u16string& word : sorted) {
            // Must come first, since back() on an empty string is undefined.
            ASSERT_FALSE(word.empty());
            ASSERT_EQ(word.back(), u'\r');
            word.pop_back();
        }
        EXPECT_EQ(sorted, golden) << "seed " << seed;
    }
}

} // namespace
} // namespace tartivo
