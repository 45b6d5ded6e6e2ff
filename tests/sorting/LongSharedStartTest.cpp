// Words that share a start of a million letters: settling their ties must cost time linear
// in the bytes compared, in the word sort, the list sort and the keyed-record sort alike.
#include "collation/CollationTable.h"
#include "sorting/sortKeyedRecords.h"
#include "sorting/sortWordList.h"
#include "tartivo/Collator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tartivo {
namespace {

const std::size_t shared = 1'000'000;

// In sorted order: the start alone (twice), the start and alef, the start and beh.
std::vector<std::u16string> longWords() {
    const std::u16string start(shared, u'\u0628');
    return {start, start, start + u"\u0627", start + u"\u0628"};
}

TEST(LongSharedStartTest, WordListAndTextSortsSettleInLinearTime) {
    const std::vector<std::u16string> words = longWords();
    const Collator collator(TARTIVO_BUILT_TABLE);
    const std::vector<std::u16string_view> shuffled = {words[3], words[2], words[0], words[1]};
    const std::vector<std::size_t> order = collator.order(shuffled);
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 3, 1, 0}));

    CollationTable table;
    ASSERT_TRUE(table.load(TARTIVO_BUILT_TABLE));
    const std::u16string text = words[3] + u"\n" + words[0] + u"\n" + words[2] + u"\n" + words[1];
    EXPECT_EQ(sortWordList(text, table), words);
}

TEST(LongSharedStartTest, KeyedRecordsSettleInLinearTime) {
    CollationTable table;
    ASSERT_TRUE(table.load(TARTIVO_BUILT_TABLE));
    const std::vector<std::u16string> words = longWords();
    std::vector<std::string> keys;
    for (const std::u16string& word : words)
        keys.push_back(table.sortKey(word, 3));
    std::vector<KeyedRecord> records;
    for (const std::size_t i : {3, 1, 2, 0})
        records.push_back(KeyedRecord{keyPrefixOf(keys[i]), 0, keys[i].data(), i,
                                      static_cast<uint32_t>(keys[i].size()), 0});
    std::size_t tiedRuns = 0;
    sortKeyedRecords(
        records,
        [&](std::span<KeyedRecord> run, int) {
            ++tiedRuns;
            EXPECT_EQ(run.size(), 2U);
        },
        false);
    EXPECT_EQ(tiedRuns, 1U);
    std::vector<std::size_t> sorted;
    for (const KeyedRecord& record : records)
        sorted.push_back(record.offset);
    EXPECT_TRUE(sorted == (std::vector<std::size_t>{0, 1, 2, 3}) ||
                sorted == (std::vector<std::size_t>{1, 0, 2, 3}));
}

} // namespace
} // namespace tartivo
