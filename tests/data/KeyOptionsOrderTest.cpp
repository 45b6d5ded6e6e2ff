// The key options (numbers by value, punctuation left out) with the shipped table.
#include "collation/CollationTable.h"
#include "tests/data/OrderRelation.h"
#include "tests/data/ShippedFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tartivo {
namespace {

using order::OrderCase;
using R = order::Relation;

// Uses EXPECT_TRUE because the ASSERT macros need a function returning void. A failed load is
// therefore reported, but the table is still returned and the test runs on with it.
CollationTable shippedTable(KeyOptions options) {
    CollationTable table;
    EXPECT_TRUE(table.load(TARTIVO_SHIPPED_TABLE));
    table.setKeyOptions(options);
    return table;
}

std::u16string repeated(char16_t unit, std::size_t count) {
    return std::u16string(count, unit);
}

// A digit followed by `count` zeros.
std::u16string withZeros(char16_t digit, std::size_t count) {
    // The result has count + 1 digits: withZeros(u'1', 252) is a number of 253 digits.
    std::u16string number(1, digit);
    number.append(count, u'0');
    return number;
}

TEST(KeyOptions, NumericComparesDigitRunsByValue) {
    CollationTable table = shippedTable({.numeric = true});
    // Each case gives the word that sorts first, the one after it and the level that separates
    // them. Value decides at the first level, leading zeros at the second and the digit script at
    // the third, so ۲ comes before 02 although ASCII digits follow the others at equal value.
    // Among the long numbers, 252 nines stand before a 1 with 252 zeros: the number of digits has
    // to count before the digits themselves.
    const std::vector<OrderCase> cases = {
        {"shorter number first", u"باب 2", u"باب ۹", R::FirstLevel},
        {"value, not digits one by one", u"باب ۹", u"باب 10", R::FirstLevel},
        {"ASCII digits by value", u"باب 9", u"باب 10", R::FirstLevel},
        {"Arabic-Indic digits by value", u"٩", u"١٠", R::FirstLevel},
        {"a run of mixed scripts is one number", u"۱2", u"13", R::FirstLevel},
        {"same value: leading zeros at the second level", u"باب 2", u"باب 02", R::SecondLevel},
        {"more leading zeros later", u"02", u"002", R::SecondLevel},
        {"zero before its leading zeros", u"0", u"00", R::SecondLevel},
        {"zero before one", u"00", u"1", R::FirstLevel},
        {"leading zeros before the digit script", u"۲", u"02", R::SecondLevel},
        {"same value: digit script at the third level", u"باب ۲", u"باب ٢", R::ThirdLevel},
        {"ASCII digits after the others of the same value", u"باب ٢", u"باب 2", R::ThirdLevel},
        {"numbers before letters", u"۹۹", u"ا", R::FirstLevel},
        {"punctuation before numbers", u"۔", u"0", R::FirstLevel},
        {"number before its extension", u"باب 1", u"باب 1ا", R::FirstLevel},
        {"number before a longer number", u"باب 1", u"باب 10", R::FirstLevel},
        {"each run is its own number", u"1 3 0", u"1 20", R::FirstLevel},
        {"253 significant digits before 254", withZeros(u'1', 252),
         withZeros(u'1', 253), R::FirstLevel},
        {"252 nines before 253 digits", repeated(u'9', 252), withZeros(u'1', 252),
         R::FirstLevel},
        {"506 significant digits before 507", withZeros(u'1', 505),
         withZeros(u'1', 506), R::FirstLevel},
        {"long numbers of one length by value", withZeros(u'1', 300),
         withZeros(u'2', 300), R::FirstLevel},
    };
    for (const OrderCase& c : cases)
        order::expectOrder(table, c);
}

TEST(KeyOptions, WithoutNumericDigitsCompareOneByOne) {
    CollationTable table = shippedTable({});
    // By value 9 would come before 10; here ۱ against ۹ settles it at the first digit, so the
    // order is reversed.
    order::expectOrder(table, {"first digit decides", u"باب ۱۰", u"باب ۹", R::FirstLevel});
}

TEST(KeyOptions, IgnorePunctuationLeavesPunctuationAndSymbolsOut) {
    CollationTable table = shippedTable({.ignorePunctuation = true});
    // Numeric is off here, so dropping the mark from ۱۔۰ leaves two digits compared one by one,
    // and ۱ puts it before ۲.
    const std::vector<OrderCase> cases = {
        {"a mark inside a word adds nothing", u"کمسن", u"کم،سن", R::SameKey},
        {"a mark at the end adds nothing", u"کم", u"کم؟", R::SameKey},
        {"symbols add nothing", u"کم", u"کم٪۞", R::SameKey},
        {"ASCII punctuation adds nothing", u"کمسن", u"کم-سن", R::SameKey},
        {"spaces still count", u"کم سن", u"کمسن", R::FirstLevel},
        {"digits still count", u"کم", u"کم۔۲", R::FirstLevel},
        {"digits still count one by one", u"۱۔۰", u"۲", R::FirstLevel},
        {"letters still count", u"کم", u"کم،ا", R::FirstLevel},
    };
    for (const OrderCase& c : cases)
        order::expectOrder(table, c);
    // Equal keys: the shorter word first.
    EXPECT_LT(table.compareWords(u"کمسن", u"کم،سن", 3), 0);
    // With nothing but marks the key is wholly empty, without even a separator between levels.
    EXPECT_EQ(table.sortKey(u"۔،؟", 3), "");
}

TEST(KeyOptions, WithoutIgnorePunctuationMarksCount) {
    CollationTable table = shippedTable({});
    // The same pair has equal keys when punctuation is ignored, so this shows that the option
    // makes the difference.
    order::expectOrder(table, {"a mark before every letter", u"کم،سن", u"کمسن", R::FirstLevel});
}

TEST(KeyOptions, BothOptionsTogether) {
    CollationTable table = shippedTable({.numeric = true, .ignorePunctuation = true});
    // The marks drop out and leave 9 and 10, which then compare by value. With only one of the
    // options set, a mark or the first digit would decide instead.
    order::expectOrder(table, {"numbers by value, marks left out", u"باب ۔9", u"باب 10،",
                               R::FirstLevel});
}

// Words without digits or punctuation keep their keys under every option, and setting the
// defaults again gives back the table's own keys; a copy keys with its options.
TEST(KeyOptions, LeaveOtherWordsAndDefaultsUnchanged) {
    CollationTable plain = shippedTable({});
    CollationTable optioned = shippedTable({.numeric = true, .ignorePunctuation = true});
    const std::vector<std::u16string> golden = shipped::readWordList(TARTIVO_GOLDEN_LIST);
    // Keeps the loop below from passing on an empty or cut list.
    ASSERT_GT(golden.size(), 300u);
    for (const std::u16string& word : golden)
        EXPECT_EQ(optioned.sortKey(word, 3), plain.sortKey(word, 3));

    // Each word holds digits, a mark or both, so its key must change under the options. The first
    // has only digits and the second only a mark, which tests either option by itself.
    const std::vector<std::u16string> marked = {u"باب ۱۰", u"کم،سن", u"۰۰۷؟", u"ٹ٫۹"};
    // Taken before the original is reset, so the last loop can tell whether the copy holds its own
    // options.
    CollationTable copy = optioned;
    EXPECT_TRUE(copy.keyOptions().numeric);
    EXPECT_TRUE(copy.keyOptions().ignorePunctuation);
    for (const std::u16string& word : marked)
        EXPECT_EQ(copy.sortKey(word, 3), optioned.sortKey(word, 3));
    // An empty initializer sets both options back to their defaults.
    optioned.setKeyOptions({});
    for (const std::u16string& word : marked) {
        EXPECT_EQ(optioned.sortKey(word, 3), plain.sortKey(word, 3));
        // The copy must still key with the options after the original has gone back; equal keys
        // here would mean that the two share them.
        EXPECT_NE(copy.sortKey(word, 3), plain.sortKey(word, 3));
    }
}

// Keys the engine writes hold no 0x00 or 0x01 byte (others join keys with such bytes), and
// their first eight bytes are what the sort uses.
TEST(KeyOptions, NumberKeysAvoidTheLowestBytes) {
    CollationTable table = shippedTable({.numeric = true});
    // The words try a lone zero, leading zeros after letters, a number of 601 digits and a run of
    // zeros in three scripts, places where a length or a count of zero could end up in the key as
    // a low byte.
    for (const std::u16string& word :
         {std::u16string(u"0"), std::u16string(u"باب 0001"), withZeros(u'1', 600),
          std::u16string(u"۰٠0")}) {
        const std::string key = table.sortKey(word, 3);
        // The cast is needed because char may be signed; a byte of 0x80 or more would then be
        // negative and fail the comparison.
        for (const char byte : key)
            EXPECT_GT(static_cast<unsigned char>(byte), 1u);
    }
}

} // namespace
} // namespace tartivo
