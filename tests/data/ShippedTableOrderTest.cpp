// Dictionary-order rules of the shipped table, checked through the engine.
#include "collation/CollationTable.h"
#include "tests/data/OrderRelation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using order::OrderCase;
using order::Relation;

class ShippedTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table = std::make_unique<CollationTable>();
        ASSERT_TRUE(table->load(TARTIVO_SHIPPED_TABLE));
    }
    static void TearDownTestSuite() { table.reset(); }

    static void expectOrder(const OrderCase& c) { order::expectOrder(*table, c); }

    static inline std::unique_ptr<CollationTable> table;
};

using R = Relation;

TEST_F(ShippedTable, FollowsTheUrduDictionaryRules) {
    const std::vector<OrderCase> cases = {
        {"alif before alif madda", u"اب", u"آب", R::FirstLevel},
        {"alif madda typed as alif + madda sorts as alif madda", u"آب", u"ا\u0653ب", R::SameKey},
        {"hamza on alif is a second-level mark", u"اب", u"أب", R::SecondLevel},
        {"alif with hamza stays before alif madda", u"أب", u"آب", R::FirstLevel},
        {"aspirate after its base followed by any letter", u"بہار", u"بھار", R::FirstLevel},
        {"aspirate after its base followed by ye", u"بیر", u"بھار", R::FirstLevel},
        {"aspirate after its base followed by bari ye", u"بے", u"بھ", R::FirstLevel},
        {"aspirate before the next letter", u"بھول", u"پا", R::FirstLevel},
        {"gol he between base and do-chashmi he keeps them apart", u"کہا", u"کَھا", R::FirstLevel},
        {"a mark between base and do-chashmi he breaks the aspirate", u"کَھا", u"کھا",
         R::FirstLevel},
        {"noon with a letter before noon aspirate", u"نی", u"نھ", R::FirstLevel},
        {"noon aspirate before noon ghunna", u"انھ", u"اں", R::FirstLevel},
        {"noon ghunna before waw", u"اں", u"او", R::FirstLevel},
        {"gol he before do-chashmi he", u"ہم", u"ھم", R::FirstLevel},
        {"do-chashmi he before teh marbuta goal", u"ھم", u"ۃ", R::FirstLevel},
        {"hamza before ye", u"ء", u"یار", R::FirstLevel},
        {"ye aspirate after ye with any letter", u"یے", u"یھ", R::FirstLevel},
        {"bari ye last", u"یھ", u"ے", R::FirstLevel},
        {"medial yeh with hamza sorts as hamza", u"سائل", u"ساءل", R::SameKey},
        {"medial yeh with hamza before ye", u"سائل", u"سایہ", R::FirstLevel},
        {"final yeh with hamza is ye with a hamza mark", u"شی", u"شئ", R::SecondLevel},
        {"bari ye with hamza is bari ye with a hamza mark", u"جاے", u"جاۓ", R::SecondLevel},
        {"waw with hamza is waw with a hamza mark", u"گاوں", u"گاؤں", R::SecondLevel},
        {"heh goal with hamza is heh goal with a hamza mark", u"نقطہ", u"نقطۂ", R::SecondLevel},
        {"heh goal with hamza typed in two units", u"نقطۂ", u"نقطہ\u0654", R::SameKey},
        {"heh goal with hamza before the next letter", u"نقطۂ", u"نقطی", R::FirstLevel},
        {"unmarked before marked", u"کم", u"کَم", R::SecondLevel},
        {"marked word before the unmarked word's extension", u"کَم", u"کما", R::FirstLevel},
        {"word before its extension", u"کم", u"کمر", R::FirstLevel},
        {"space before every letter", u"کم سن", u"کمان", R::FirstLevel},
        {"word before itself with a second word", u"کم", u"کم سن", R::FirstLevel},
        {"zero width non-joiner is ignorable", u"کم", u"ک\u200Cم", R::SameKey},
        {"tatweel is ignorable", u"کم", u"کـم", R::SameKey},
        {"Arabic yeh after Farsi yeh", u"یار", u"يار", R::ThirdLevel},
        {"Arabic yeh before any extension of the Urdu word", u"يار", u"یارا", R::FirstLevel},
        {"Arabic yeh before a marked Urdu word", u"يار", u"یارْ", R::SecondLevel},
        {"alef maksura after Arabic yeh", u"يار", u"ىار", R::ThirdLevel},
        {"Arabic kaf after Urdu kaf", u"کتاب", u"كتاب", R::ThirdLevel},
        {"Arabic kaf aspirate after Urdu kaf aspirate", u"کھیل", u"كھيل", R::ThirdLevel},
        {"Arabic yeh aspirate after Urdu ye aspirate", u"یھ", u"يھ", R::ThirdLevel},
        {"Arabic heh after heh goal", u"ہم", u"هم", R::ThirdLevel},
        {"Arabic heh with hamza sorts with heh goal with hamza", u"نقطۂ", u"نقطه\u0654",
         R::ThirdLevel},
        {"ae after Arabic heh", u"هم", u"ەم", R::ThirdLevel},
        {"heh with yeh above typed in two units", u"ۀ", u"ە\u0654", R::SameKey},
        {"heh with yeh above after heh goal with hamza", u"ۂ", u"ۀ", R::ThirdLevel},
        {"teh marbuta after teh marbuta goal", u"ۃ", u"ة", R::ThirdLevel},
        {"alef wasla after alif", u"اب", u"ٱب", R::ThirdLevel},
        {"high hamza after hamza", u"ء", u"ٴ", R::ThirdLevel},
        {"digits by value", u"۱", u"۲", R::FirstLevel},
        {"digits by first digit", u"۱۰", u"۲", R::FirstLevel},
        {"Arabic-Indic digit after Urdu digit", u"۱", u"١", R::ThirdLevel},
        {"Arabic-Indic digits by value with Urdu ones", u"۱", u"٢", R::FirstLevel},
        {"digits before letters", u"۹", u"ا", R::FirstLevel},
        {"punctuation before digits", u"٬", u"۰", R::FirstLevel},
        {"Urdu full stop before digits", u"۔", u"۰", R::FirstLevel},
        {"other letters of the block after bari ye", u"ے", u"ڤ", R::FirstLevel},
        {"other letters of the block weigh something", u"ب", u"بڤ", R::FirstLevel},
        {"Sindhi and Pashto letters in code point order", u"ٻ", u"ټ", R::FirstLevel},
    };
    for (const OrderCase& c : cases)
        expectOrder(c);
}

// Each letter of the alphabet (aspirates as their two units) sorts after the one before.
TEST_F(ShippedTable, AlphabetIsInDictionaryOrderAtTheFirstLevel) {
    const std::vector<std::u16string> alphabet = {
        u"ا",  u"آ",  u"ب",  u"بھ", u"پ", u"پھ", u"ت",  u"تھ", u"ٹ",  u"ٹھ", u"ث", u"ج",
        u"جھ", u"چ",  u"چھ", u"ح",  u"خ", u"د",  u"دھ", u"ڈ",  u"ڈھ", u"ذ",  u"ر", u"رھ",
        u"ڑ",  u"ڑھ", u"ز",  u"ژ",  u"س", u"ش",  u"ص",  u"ض",  u"ط",  u"ظ",  u"ع", u"غ",
        u"ف",  u"ق",  u"ک",  u"کھ", u"گ", u"گھ", u"ل",  u"لھ", u"م",  u"مھ", u"ن", u"نھ",
        u"ں",  u"ںھ", u"و",  u"وھ", u"ہ", u"ھ",  u"ۃ",  u"ء",  u"ی",  u"یھ", u"ے"};
    ASSERT_EQ(alphabet.size(), 59u);
    for (std::size_t i = 0; i + 1 < alphabet.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "letters " << i << " and " << i + 1);
        const std::string before = table->sortKey(alphabet[i], 1);
        const std::string after = table->sortKey(alphabet[i + 1], 1);
        EXPECT_EQ(before.size(), 1u) << "a letter is one element";
        EXPECT_EQ(after.size(), 1u);
        EXPECT_LT(before, after);
    }
}

// The diacritics in their order, each only at the second level: کم, then ک + mark + م.
TEST_F(ShippedTable, DiacriticsSortInTheirOrderAtTheSecondLevel) {
    const std::u16string marks = u"\u0652\u064E\u0650\u064F\u0670\u0656\u0657\u064B\u064D\u064C"
                                 u"\u0654\u0655\u0651\u0658\u0653";
    std::vector<std::u16string> words = {u"کم"};
    for (char16_t mark : marks)
        words.push_back(std::u16string(u"ک") + mark + u"م");
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        expectOrder({"diacritic order", words[i], words[i + 1], R::SecondLevel});
}

// Urdu digits and the Arabic-Indic digit of the same value differ only at the third level.
TEST_F(ShippedTable, DigitsSortByValueInBothScripts) {
    for (char16_t value = 0; value < 10; ++value) {
        const std::u16string urdu(1, static_cast<char16_t>(0x06F0 + value));
        const std::u16string arabic(1, static_cast<char16_t>(0x0660 + value));
        expectOrder({"same digit in two scripts", urdu, arabic, R::ThirdLevel});
        if (value < 9)
            expectOrder({"next digit", arabic,
                         std::u16string(1, static_cast<char16_t>(0x06F1 + value)), R::FirstLevel});
    }
}

} // namespace
} // namespace tartivo
