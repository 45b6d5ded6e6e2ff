// Where the engine places what the shipped table has no line for: other scripts, spaces,
// controls, presentation forms, precomposed letters.
#include "collation/CollationTable.h"
#include "collation/ReservedWeights.h"
#include "tests/data/OrderRelation.h"
#include "tests/data/ShippedFiles.h"
#include "unicode/CharacterData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using order::OrderCase;
using R = order::Relation;

class MixedScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(table.load(TARTIVO_SHIPPED_TABLE)); }
    CollationTable table;
};

TEST_F(MixedScript, EveryCharacterHasItsPlace) {
    const std::vector<OrderCase> cases = {
        {"Latin after every table letter", u"ے", u"apple", R::FirstLevel},
        {"Latin after the other letters of the block", u"ۺ", u"a", R::FirstLevel},
        {"Latin alphabetically", u"apple", u"banana", R::FirstLevel},
        {"case only at the third level", u"apple", u"Apple", R::ThirdLevel},
        {"case after the letters", u"Apple", u"banana", R::FirstLevel},
        {"capital B after small b", u"banana", u"Banana", R::ThirdLevel},
        {"Banana before zoo", u"Banana", u"zoo", R::FirstLevel},
        {"zebra before zoo", u"zebra", u"zoo", R::FirstLevel},
        {"accent at the second level", u"resume", u"résumé", R::SecondLevel},
        {"accented letter with its base letter", u"résumé", u"resumf", R::FirstLevel},
        {"precomposed and decomposed accents key alike", u"r\u00E9sum\u00E9",
         u"re\u0301sume\u0301", R::SameKey},
        {"Arabic letters outside the block after the table's", u"ۺ", u"\u0750", R::FirstLevel},
        {"Arabic script before Latin", u"\u0750", u"a", R::FirstLevel},
        {"Latin before Greek", u"z", u"\u03B1", R::FirstLevel},
        {"Greek before Han", u"\u03C9", u"\u4E00", R::FirstLevel},
        {"a supplementary character is one character", u"\U0001F600", u"\U0001F600a",
         R::FirstLevel},
        {"supplementary characters by code point", u"\U00020000", u"\U00020001",
         R::FirstLevel},
        {"symbols before digits", u"\u2603", u"۰", R::FirstLevel},
        {"emoji with the symbols", u"۞", u"\U0001F600", R::FirstLevel},
        {"digits of other scripts after the table's", u"۹", u"\u0966", R::FirstLevel},
        {"digits of other scripts before letters", u"\u096F", u"ا", R::FirstLevel},
        {"carriage return adds nothing", u"کم", u"کم\r", R::SameKey},
        {"control characters add nothing", u"کم", u"\u0001ک\u007Fم", R::SameKey},
        {"zero width space adds nothing", u"کم", u"ک\u200Bم", R::SameKey},
        {"byte order mark adds nothing", u"کم", u"\uFEFFکم", R::SameKey},
        {"word joiner adds nothing", u"کم", u"کم\u2060", R::SameKey},
        {"Latin word before its extension", u"app", u"apple", R::FirstLevel},
        {"Latin word before a second word", u"app", u"app le", R::FirstLevel},
        {"lam-alif ligature as lam and alif", u"لا", u"\uFEFB", R::ThirdLevel},
        {"lam-alif ligature before the next word", u"\uFEFB", u"لاب", R::FirstLevel},
        {"isolated form as its letter", u"ب", u"\uFE8F", R::ThirdLevel},
        {"final form as its letter", u"کتاب", u"\uFEDB\uFE98\uFE8E\uFE90", R::ThirdLevel},
        {"salla ligature as its letters", u"صلی اللہ علیہ وسلم", u"\uFDFA", R::ThirdLevel},
        {"fullwidth Latin as Latin", u"a", u"\uFF41", R::ThirdLevel},
        {"fi ligature as f and i", u"fi", u"\uFB01", R::ThirdLevel},
        {"no-break space like the space", u"کم سن", u"کم\u00A0سن", R::SameKey},
        {"em space like the space", u"کم سن", u"کم\u2003سن", R::SameKey},
    };
    for (const OrderCase& c : cases)
        order::expectOrder(table, c);
}

TEST_F(MixedScript, CanonicallyEquivalentSpellingsKeyAlike) {
    const std::vector<OrderCase> cases = {
        {"shadda then zabar or zabar then shadda", u"ک\u0651\u064Eم", u"ک\u064E\u0651م",
         R::SameKey},
        {"Arabic yeh and hamza inside a word as medial yeh with hamza", u"سائل",
         u"سائل", R::SameKey},
        {"Arabic yeh and hamza at the end as final yeh with hamza", u"شئ", u"شئ",
         R::SameKey},
        {"Arabic yeh, shadda and hamza as yeh with hamza and shadda", u"بئّ",
         u"بئّ", R::SameKey},
        {"yeh and hamza with another mark between", u"بئَ", u"بئَ",
         R::SameKey},
        {"Farsi yeh and hamza stay as they are", u"سائل", u"سا\u06CC\u0654ل", R::FirstLevel},
    };
    for (const OrderCase& c : cases)
        order::expectOrder(table, c);
}

// Random marked words: NFD keys as NFC, marks in any canonically equivalent order key
// alike, and control or default-ignorable characters inserted anywhere (but before a
// mark or inside an aspirate, which would cut them from their letter) change nothing.
TEST_F(MixedScript, NormalizationAndIgnorablesLeaveKeysAlone) {
    const std::u16string letters = u"ابپتکگلمنوہیےئأإؤۓيھ ";
    const std::u16string marks = u"\u064E\u064F\u0650\u0651\u0652\u0654\u0670\u064B";
    const std::u16string hamzaSeats = u"\u0623\u0625\u0624\u06D3";
    const std::u16string ignorables = u"\r\u0001\u200B\u200D\u2060\uFEFF";
    std::mt19937 random(1107);
    const auto pick = [&random](const std::u16string& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int n = 0; n < 3000; ++n) {
        std::u16string word;
        const int length = std::uniform_int_distribution<int>(1, 7)(random);
        for (int i = 0; i < length; ++i) {
            const char16_t letter = pick(letters);
            word += letter;
            // The rewrite of أ إ ؤ ۓ puts their hamza mark before any mark typed after them,
            // where their decomposed spelling keeps canonical order (see docs/collation.md).
            if (hamzaSeats.find(letter) != std::u16string::npos)
                continue;
            for (int m = std::uniform_int_distribution<int>(0, 2)(random); m > 0; --m)
                word += pick(marks);
        }
        std::u16string decomposed;
        for (const char16_t unit : word) {
            const std::u32string_view parts = unicode::canonicalDecomposition(unit);
            if (parts.empty())
                decomposed += unit;
            for (const char32_t part : parts)
                decomposed += static_cast<char16_t>(part);
        }
        std::u16string shuffled = word;
        // Neighbouring marks of different classes may trade places.
        for (std::size_t i = 1; i + 1 < shuffled.size(); ++i) {
            const uint8_t a = unicode::combiningClass(shuffled[i]);
            const uint8_t b = unicode::combiningClass(shuffled[i + 1]);
            if (a != 0 && b != 0 && a != b && random() % 2 == 0)
                std::swap(shuffled[i], shuffled[i + 1]);
        }
        std::u16string padded = word;
        for (int k = 0; k < 3; ++k) {
            std::size_t at = std::uniform_int_distribution<std::size_t>(0, padded.size())(random);
            // Not inside an aspirate either: a contraction is two adjacent units.
            while (at < padded.size() &&
                   (unicode::combiningClass(padded[at]) != 0 || padded[at] == u'\u06BE'))
                ++at;
            // Nor right after a yeh with hamza (or an Arabic yeh, which a hamza mark joins),
            // which a CR or a control after it makes final (marks and ignorable joiners
            // between them pass).
            std::size_t before = at;
            while (before > 0 && (unicode::combiningClass(padded[before - 1]) != 0 ||
                                  unicode::isDefaultIgnorable(padded[before - 1])))
                --before;
            if (at == padded.size() ||
                (before > 0 && (padded[before - 1] == u'\u0626' || padded[before - 1] == u'\u064A')))
                at = 0;
            padded.insert(at, 1, pick(ignorables));
        }
        const std::string key = table.sortKey(word, 3);
        ASSERT_EQ(table.sortKey(decomposed, 3), key);
        ASSERT_EQ(table.sortKey(shuffled, 3), key);
        ASSERT_EQ(table.sortKey(padded, 3), key);
    }
}

// Nothing the engine writes past the block is taken for a table weight: the shipped table
// leaves every reserved first-level byte free, and keys avoid the bytes 0x00 and 0x01.
TEST_F(MixedScript, ShippedTableLeavesTheReservedBytesFree) {
    const std::string text = shipped::readBytes(TARTIVO_SHIPPED_TABLE);
    std::size_t lines = 0;
    for (std::size_t at = text.find("]["); at != std::string::npos; at = text.find("][", at + 1)) {
        const int first = std::stoi(text.substr(at + 2, 4), nullptr, 16);
        ++lines;
        EXPECT_EQ(std::count(reservedPrimaryWeights.begin(), reservedPrimaryWeights.end(),
                             static_cast<uint8_t>(first & 0xFF)),
                  0)
            << "line " << lines << " uses reserved byte " << first;
    }
    EXPECT_GT(lines, 200u);
    for (const std::u16string word :
         {u"apple Banana ۲۰۲۴", u"\U0001F600\u4E00\u03B1", u"\uFDFA", u"re\u0301sume\u0301"}) {
        const std::string key = table.sortKey(word, 3);
        EXPECT_FALSE(key.empty());
        for (const char byte : key)
            EXPECT_GT(static_cast<unsigned char>(byte), 1u);
    }
}

// Fewer levels give a prefix of the key for engine-placed characters too.
TEST_F(MixedScript, LevelsStayPrefixes) {
    // The last word puts more first-level bytes than it has units (a symbol, a compatibility
    // ideograph, an accented letter) into a key short enough for the small-word buffer.
    for (const std::u16string word :
         {u"Résumé 12", u"\uFEFB\u0301", u"x\U0001F600y",
          u"\u0622\u0646\u00A9\uF942\u00F5\u0633\u0648\u0631\u062C\u009E\u062F\u0648\u0648"
          u"\u0627\u0632\u06C1"}) {
        for (const bool withoutPunctuation : {false, true}) {
            table.setKeyOptions({.numeric = false, .ignorePunctuation = withoutPunctuation});
            const std::string one = table.sortKey(word, 1);
            const std::string two = table.sortKey(word, 2);
            const std::string three = table.sortKey(word, 3);
            EXPECT_EQ(two.compare(0, one.size(), one), 0);
            EXPECT_EQ(three.compare(0, two.size(), two), 0);
            EXPECT_LT(one.size(), three.size());
        }
    }
}

} // namespace
} // namespace tartivo
