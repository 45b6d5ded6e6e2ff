#pragma once

// Pairs of words and the level at which a table tells them apart, checked through every
// way the engine orders words.
#include "collation/CollationTable.h"
#include "sorting/sortWordList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tartivo::order {

// Where two words first differ. Keys of 1, 2 and 3 levels start with the same bytes, so a
// difference "at level k" means the keys of fewer levels are equal and the one of k is not.
enum class Relation { FirstLevel, SecondLevel, ThirdLevel, SameKey };

inline const char* name(Relation r) {
    switch (r) {
    case Relation::FirstLevel:
        return "first level";
    case Relation::SecondLevel:
        return "second level";
    case Relation::ThirdLevel:
        return "third level";
    case Relation::SameKey:
        return "same key";
    }
    return "?";
}

struct OrderCase {
    const char* rule;
    std::u16string first;
    std::u16string second; // sorts after first, at the given level (or has the same key)
    Relation relation;
};

inline Relation relationOf(CollationTable& table, const std::u16string& a,
                           const std::u16string& b, bool& aFirst) {
    for (int32_t levels = 1; levels <= 3; ++levels) {
        const std::string keyA = table.sortKey(a, levels);
        const std::string keyB = table.sortKey(b, levels);
        if (keyA != keyB) {
            aFirst = keyA < keyB;
            return static_cast<Relation>(levels - 1);
        }
    }
    aFirst = false;
    return Relation::SameKey;
}

// Checks one pair through sortKey, compareWords and sortWordList.
inline void expectOrder(CollationTable& table, const OrderCase& c) {
    SCOPED_TRACE(c.rule);
    bool firstBefore = false;
    const Relation actual = relationOf(table, c.first, c.second, firstBefore);
    EXPECT_STREQ(name(actual), name(c.relation));
    if (c.relation == Relation::SameKey)
        return;
    EXPECT_TRUE(firstBefore);
    EXPECT_LT(table.compareWords(c.first, c.second, 3), 0);
    EXPECT_GT(table.compareWords(c.second, c.first, 3), 0);
    const std::vector<std::u16string> sorted =
        sortWordList(c.second + u"\n" + c.first + u"\n", table);
    EXPECT_EQ(sorted, (std::vector<std::u16string>{c.first, c.second}));
}

} // namespace tartivo::order
