/*
 * Compares pairs of sort keys and words, first through compareSortOrder and then as whole records
 * with operator<, and expects the same answer from both. The key decides first, byte by byte as
 * unsigned values, then the word's length, then its code units. Each pair is also tried the other
 * way round, so that an order that holds in one direction alone is caught.
 */
#include "sorting/SortRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace tartivo {
namespace {

struct OrderCase {
    const char* name;
    std::string keyA;
    std::u16string wordA;
    std::string keyB;
    std::u16string wordB;
    int expected; // sign of compareSortOrder(a, b)
};

// Reduces a result to -1, 0 or 1, since the cases fix the direction of a comparison and not its
// magnitude.
int sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(SortRecordTest, RecordOrder) {
    // Keys with a zero byte are built with an explicit length, because a plain literal would end
    // at that byte and test a shorter key.
    const OrderCase cases[] = {
        {"smaller first byte", "\x10", u"b", "\x20", u"a", -1},
        {"bytes are unsigned", "\x7F", u"a", "\x80", u"a", -1},
        {"0xFF after everything", "\xFF", u"a", "\x01\xFF", u"a", 1},
        {"byte 0 is a real byte", std::string("\x10\x00", 2), u"a", "\x10", u"a", 1},
        {"a proper prefix first", "\x10\x20", u"aaaa", "\x10\x20\x01", u"a", -1},
        {"empty key before any other", "", u"aaaa", std::string(1, '\0'), u"", -1},
        {"difference after eight bytes", "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", u"a",
         "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0B", u"a", -1},
        {"equal keys: shorter word first", "\x10", u"ab", "\x10", u"a", 1},
        {"empty word before a CR", "", u"", "", u"\r", -1},
        {"equal keys and lengths: by code units", "\x10", u"ab", "\x10", u"ac", -1},
        {"code units compare unsigned", "\x10", u"\uFFFF", "\x10", u"\u0628", 1},
        {"identical", "\x10\x20", u"ab", "\x10\x20", u"ab", 0},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(sign(compareSortOrder(c.keyA, c.wordA, c.keyB, c.wordB)), c.expected) << c.name;
        EXPECT_EQ(sign(compareSortOrder(c.keyB, c.wordB, c.keyA, c.wordA)), -c.expected) << c.name;
        const SortRecord a{c.wordA, c.keyA};
        const SortRecord b{c.wordB, c.keyB};
        EXPECT_EQ(a < b, c.expected < 0) << c.name;
        EXPECT_EQ(b<a, c.expected> 0) << c.name;
    }
}

TEST(SortRecordTest, NewRecordHoldsTwoEmptyStrings) {
    const SortRecord record;
    EXPECT_TRUE(record.word.empty());
    EXPECT_TRUE(record.key.empty());
    // std::sort needs an order in which no record comes before itself, the empty one included.
    EXPECT_FALSE(record < record);
}

} // namespace
} // namespace tartivo
