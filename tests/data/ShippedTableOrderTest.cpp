// Dictionary-order rules of the shipped table, checked through the engine.
#include "collation/CharacterClasses.h"
#include "collation/CollationTable.h"
#include "tests/data/OrderRelation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tartivo {
namespace {

using order::OrderCase;
using order::Relation;

// The table is loaded once and shared by the tests of this suite, which ask it for sort keys and
// comparisons. A test that changed its contents would affect the tests run after it.
class ShippedTable : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite. The pointer is set before the
    // load is checked, so it is not null even when loading fails.
    static void SetUpTestSuite() {
        table = std::make_unique<CollationTable>();
        ASSERT_TRUE(table->load(TARTIVO_SHIPPED_TABLE));
    }
    // Frees the table after the last test of the suite instead of leaving it to the destruction of
    // static objects at program exit.
    static void TearDownTestSuite() { table.reset(); }

    // Dereferences the shared pointer, so it may be called only between SetUpTestSuite and
    // TearDownTestSuite.
    static void expectOrder(const OrderCase& c) { order::expectOrder(*table, c); }

    static inline std::unique_ptr<CollationTable> table;
};

using R = Relation;

TEST_F(ShippedTable, FollowsTheUrduDictionaryRules) {
    // A row holds a title, two words in ascending order and the level that tells them apart;
    // SameKey means that no level does. A lower level decides only when the levels above it are
    // equal. Alif with hamza shows this: it differs from plain alif at the second level, yet stays
    // before alif madda at the first. In the same way a marked word comes before the unmarked word
    // with one more letter, because the extra letter counts at the first level and the mark only
    // at the second.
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
    // An aspirate is written as two code units, the base letter and do-chashmi he, but has a place
    // of its own right after its base. Do-chashmi he also appears alone, between heh goal and teh
    // marbuta goal.
    const std::vector<std::u16string> alphabet = {
        u"ا",  u"آ",  u"ب",  u"بھ", u"پ", u"پھ", u"ت",  u"تھ", u"ٹ",  u"ٹھ", u"ث", u"ج",
        u"جھ", u"چ",  u"چھ", u"ح",  u"خ", u"د",  u"دھ", u"ڈ",  u"ڈھ", u"ذ",  u"ر", u"رھ",
        u"ڑ",  u"ڑھ", u"ز",  u"ژ",  u"س", u"ش",  u"ص",  u"ض",  u"ط",  u"ظ",  u"ع", u"غ",
        u"ف",  u"ق",  u"ک",  u"کھ", u"گ", u"گھ", u"ل",  u"لھ", u"م",  u"مھ", u"ن", u"نھ",
        u"ں",  u"ںھ", u"و",  u"وھ", u"ہ", u"ھ",  u"ۃ",  u"ء",  u"ی",  u"یھ", u"ے"};
    // The loop compares neighbours only, so it would still pass if a letter were dropped from the
    // list. The fixed count catches that.
    ASSERT_EQ(alphabet.size(), 59u);
    // Strict order between neighbours gives the order of the whole list, so 58 comparisons are
    // enough for 59 letters. Writing i + 1 < size also avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < alphabet.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "letters " << i << " and " << i + 1);
        // The second argument limits the key to the first level. Without that limit the key could
        // hold more than the single byte expected below, and a difference at a lower level could
        // hide equal first-level weights.
        const std::string before = table->sortKey(alphabet[i], 1);
        const std::string after = table->sortKey(alphabet[i + 1], 1);
        // At the first level an element takes one byte. An aspirate weighed as base plus he would
        // give two bytes here, and the comparison below could still pass, so the size has to be
        // checked separately.
        EXPECT_EQ(before.size(), 1u) << "a letter is one element";
        EXPECT_EQ(after.size(), 1u);
        // std::string compares its characters as unsigned bytes, so weights of 0x80 and above also
        // sort in numeric order, whether or not char is signed.
        EXPECT_LT(before, after);
    }
}

// The diacritics in their order, each only at the second level: کم, then ک + mark + م.
TEST_F(ShippedTable, DiacriticsSortInTheirOrderAtTheSecondLevel) {
    // The order of the units in this string is the expected order. A mark added at the wrong place
    // makes the comparison with one of its neighbours fail.
    const std::u16string marks = u"\u0652\u064E\u0650\u064F\u0670\u0656\u0657\u064B\u064D\u064C"
                                 u"\u0654\u0655\u0651\u0658\u0653";
    // The unmarked word comes first, so the first pair checks that no mark sorts before a mark.
    // The 15 marks then give 16 words and 15 pairs.
    std::vector<std::u16string> words = {u"کم"};
    // The carrier letter matters. On alif, U+0653 makes alif madda, which differs from alif at the
    // first level; on kaf it remains a mark of the second level.
    for (char16_t mark : marks)
        words.push_back(std::u16string(u"ک") + mark + u"م");
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        expectOrder({"diacritic order", words[i], words[i + 1], R::SecondLevel});
}

// Digits of one value share the first level: Urdu, then Arabic-Indic, then ASCII at the third.
TEST_F(ShippedTable, DigitsSortByValueInEveryScript) {
    // For value 3 the three strings are U+06F3, U+0663 and ASCII 3. The sums are computed as int,
    // hence the casts back to char16_t.
    for (char16_t value = 0; value < 10; ++value) {
        const std::u16string urdu(1, static_cast<char16_t>(0x06F0 + value));
        const std::u16string arabic(1, static_cast<char16_t>(0x0660 + value));
        const std::u16string ascii(1, static_cast<char16_t>(u'0' + value));
        expectOrder({"same digit in two scripts", urdu, arabic, R::ThirdLevel});
        expectOrder({"ASCII digit after the others of its value", arabic, ascii, R::ThirdLevel});
        // Compares the last form of one value with the first form of the next, which links the 30
        // digits into one chain. Nine has no successor: 0x06F1 + 9 is U+06FA, which lies past the
        // Urdu digits.
        if (value < 9)
            expectOrder({"next digit", ascii,
                         std::u16string(1, static_cast<char16_t>(0x06F1 + value)), R::FirstLevel});
    }
    // The leading ASCII 1 sorts after the Urdu one at the third level, but 0 against 1 in the next
    // place differs at the first level, and that decides.
    expectOrder({"numbers in mixed scripts digit by digit", u"باب 10", u"باب ۱۱", R::FirstLevel});
    expectOrder({"a number in two scripts", u"باب ۱۰", u"باب 10", R::ThirdLevel});
}

// ASCII and general marks sit among the Arabic ones; a mark and its twin in the other script
// share a first-level weight, the Arabic one first, with no other mark between them.
TEST_F(ShippedTable, MarksOfBothScriptsInterleave) {
    // Several first-level rows start from a late member of one group and end at a member of the
    // next. For example, the exclamation mark shares its weight with the question mark and must
    // still come before the Urdu full stop.
    const std::vector<OrderCase> cases = {
        {"the space before every mark", u"کم سن", u"کم-سن", R::FirstLevel},
        {"hyphen with the comma", u"کم،", u"کم-", R::ThirdLevel},
        {"comma before semicolon", u",", u";", R::FirstLevel},
        {"colon with the semicolon", u"؛", u":", R::ThirdLevel},
        {"semicolon before question mark", u":", u"؟", R::FirstLevel},
        {"exclamation with the question mark", u"?", u"!", R::ThirdLevel},
        {"question mark before full stop", u"!", u"۔", R::FirstLevel},
        {"quotation mark with the full stop", u".", u"\"", R::ThirdLevel},
        {"full stop before percent", u"\"", u"٪", R::FirstLevel},
        {"brackets with the percent sign", u"%", u"(", R::ThirdLevel},
        {"quotes of both kinds", u")", u"\u201C", R::FirstLevel},
        {"symbols after punctuation", u"#", u"+", R::FirstLevel},
        {"currency last", u"~", u"$", R::FirstLevel},
        {"marks before digits", u"$", u"۰", R::FirstLevel},
        {"a word before its punctuated form", u"کم", u"کم.", R::FirstLevel},
        {"en dash with the hyphen", u"a-b", u"a\u2013b", R::ThirdLevel},
    };
    for (const OrderCase& c : cases)
        expectOrder(c);

    std::vector<std::u16string> marks;
    // Starting at 0x21 leaves out the ASCII space. The upper bound also lies well below the
    // largest char16_t, so the counter cannot wrap.
    for (char16_t unit = 0x21; unit < 0x3000; ++unit)
        if (isPunctuationOrSymbol(unit))
            marks.emplace_back(1, unit);
    for (const auto& [arabic, ascii] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"،", u","}, {u"؛", u";"}, {u"؟", u"?"}, {u"۔", u"."}, {u"٪", u"%"}}) {
        expectOrder({"twin marks", arabic, ascii, R::ThirdLevel});
        // A mark lies between the twins only if it sorts strictly after the Arabic one and
        // strictly before the ASCII one. Both comparisons are strict, so the twins themselves may
        // be in the list: neither sorts before itself. The comparison runs through the third
        // level, because the twins are equal above it.
        for (const std::u16string& mark : marks)
            EXPECT_FALSE(table->compareWords(arabic, mark, 3) < 0 &&
                         table->compareWords(mark, ascii, 3) < 0)
                << "between twins: U+" << std::hex << static_cast<int>(mark[0]);
    }
}

// TAB and every other space sort like the space.
TEST_F(ShippedTable, EverySpaceSortsAsTheSpace) {
    // SameKey is stricter than what is asked of the twin marks. Not even the third level may
    // separate two kinds of space, so words that differ only in the space they contain get equal
    // keys.
    for (const char16_t space : {u'\t', u'\u00A0', u'\u1680', u'\u2000', u'\u2005', u'\u200A',
                                 u'\u202F', u'\u205F', u'\u3000'})
        expectOrder({"a space", u"کم سن", u"کم" + std::u16string(1, space) + u"سن", R::SameKey});
}

} // namespace
} // namespace tartivo
