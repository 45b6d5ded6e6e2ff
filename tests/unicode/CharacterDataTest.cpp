/*
 * Compares the character property lookups with literal rows of code points and expected results.
 * Tests of a single property then send the shared lists of surrogates and out-of-range values
 * through the same function, to pin what it returns when it has no data. The checks are EXPECT
 * macros, so a wrong row is reported with its code point and the remaining rows still run. The
 * tests share only constant data and need no order among themselves.
 */
#include "unicode/CharacterData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Expected values are read off the Unicode Character Database by hand, one row per case;
// none of them comes from the generator.
namespace tartivo::unicode {
namespace {

// Four digits is a minimum width: U+0041 is padded, U+1F600 is not cut. The longest result,
// U+FFFFFFFF, takes 11 bytes with its terminator and so fits the buffer.
std::string hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Turns a sequence into text so that a failed comparison prints code points: e and U+0301 give
// "U+0065 U+0301 ". The trailing space is harmless because both sides of a comparison get it, and
// an empty sequence gives an empty string.
std::string hex(std::u32string_view codes) {
    std::string out;
    for (char32_t c : codes)
        out += hex(c) + " ";
    return out;
}

// Code points that no table covers: surrogates and values above U+10FFFF.
const std::vector<char32_t> kSurrogates = {0xD800, 0xDBFF, 0xDC00, 0xDFFF};
// 0x110000 is the first value past the last code point and 0xFFFFFFFF the largest that char32_t
// holds here, so a lookup that indexed its tables without a range check would show up at either
// end.
const std::vector<char32_t> kBeyondUnicode = {0x110000, 0x1FFFFF, 0x7FFFFFFF, 0xFFFFFFFF};

// The rows and the surrogate list together meet every enumerator of Category; Cs comes only from
// that list. A category added to the enum needs a row here to keep this so.
TEST(CharacterDataTest, CategoryOfEachKind) {
    using C = Category;
    const struct {
        char32_t c;
        Category category;
    } cases[] = {
        {U'A', C::Lu}, {U'z', C::Ll}, {0x00E9, C::Ll}, {0x01C5, C::Lt},
        {0x02B0, C::Lm}, {0x0640, C::Lm},  // Arabic tatweel
        {0x0627, C::Lo}, {0x06A9, C::Lo}, {0x06BE, C::Lo}, {0x06D2, C::Lo},
        {0x4E00, C::Lo}, {0x20000, C::Lo}, {0xAC00, C::Lo},
        {0x064E, C::Mn}, {0x0651, C::Mn}, {0x0670, C::Mn}, {0x0301, C::Mn},
        {0x0903, C::Mc}, {0x20DD, C::Me},
        {U'0', C::Nd}, {U'9', C::Nd}, {0x0660, C::Nd}, {0x06F4, C::Nd},
        {0x0966, C::Nd}, {0x1D7CE, C::Nd},
        {0x2160, C::Nl}, {0x00B2, C::No}, {0x00BD, C::No},
        {U'_', C::Pc}, {U'-', C::Pd}, {U'(', C::Ps}, {U')', C::Pe},
        {0x00AB, C::Pi}, {0x00BB, C::Pf}, {U'.', C::Po}, {U'?', C::Po},
        {0x060C, C::Po}, {0x061F, C::Po}, {0x06D4, C::Po}, {0x066A, C::Po},
        {U'+', C::Sm}, {U'$', C::Sc}, {U'^', C::Sk}, {0x00A9, C::So},
        {U' ', C::Zs}, {0x00A0, C::Zs}, {0x3000, C::Zs},
        {0x2028, C::Zl}, {0x2029, C::Zp},
        {0x0000, C::Cc}, {U'\t', C::Cc}, {U'\r', C::Cc}, {0x009F, C::Cc},
        {0x200C, C::Cf}, {0x200B, C::Cf}, {0xFEFF, C::Cf}, {0x0600, C::Cf},
        {0xE000, C::Co}, {0xF8FF, C::Co}, {0x10FFFD, C::Co},
        // Arabic presentation forms A and B
        {0xFB50, C::Lo}, {0xFB8E, C::Lo}, {0xFDF2, C::Lo}, {0xFDFA, C::Lo},
        {0xFDFC, C::Sc}, {0xFE70, C::Lo}, {0xFEEC, C::Lo}, {0xFEFB, C::Lo},
        {0xFEFC, C::Lo},
        // emoji beyond the Basic Multilingual Plane
        {0x1F600, C::So}, {0x1F3FB, C::Sk},
        // unassigned, noncharacters included
        {0x0378, C::Cn}, {0xFE75, C::Cn}, {0xFDD0, C::Cn}, {0xFFFF, C::Cn},
        {0x2FFFF, C::Cn}, {0xE0000, C::Cn}, {0x10FFFF, C::Cn},
    };
    for (const auto& row : cases)
        EXPECT_EQ(category(row.c), row.category) << hex(row.c);
    // The two lists are checked apart because their categories differ, Cs against Cn. The later
    // tests that use them expect the same answer from both and so loop over them together.
    for (char32_t c : kSurrogates)
        EXPECT_EQ(category(c), C::Cs) << hex(c);
    for (char32_t c : kBeyondUnicode)
        EXPECT_EQ(category(c), C::Cn) << hex(c);
}

// A mark need not have a nonzero class: U+0903 is Mc in the category test, yet it expects 0 here,
// as do the letters and the unassigned U+0378.
TEST(CharacterDataTest, CombiningClass) {
    const struct {
        char32_t c;
        int combiningClass;
    } cases[] = {
        {0x064B, 27}, {0x064E, 30}, {0x0651, 33}, {0x0652, 34}, {0x0670, 35}, {0x0654, 230},
        {0x0655, 220}, {0x0301, 230}, {0x0316, 220}, {0x0327, 202}, {0x093C, 7}, {0x05B0, 10},
        {0x1D167, 1}, {U'A', 0}, {0x0627, 0}, {0x0903, 0}, {0x0640, 0}, {0x200C, 0}, {0x0378, 0},
    };
    for (const auto& row : cases)
        EXPECT_EQ(combiningClass(row.c), row.combiningClass) << hex(row.c);
    for (const auto& list : {kSurrogates, kBeyondUnicode})
        for (char32_t c : list)
            EXPECT_EQ(combiningClass(c), 0) << hex(c);
}

// One lookup must reach the final form: U+212B goes straight to U+00E5, not to U+00C5, which would
// fold again. Both sigmas, U+03A3 and U+03C2, meet at U+03C3, which maps to itself.
TEST(CharacterDataTest, SimpleFold) {
    const struct {
        char32_t c;
        char32_t folded;
    } cases[] = {
        {U'A', U'a'}, {U'Z', U'z'}, {U'a', U'a'}, {U'1', U'1'}, {0x00C5, 0x00E5}, {0x212B, 0x00E5},
        {0x0130, 0x0130},  // only full and Turkic foldings, which are not simple
        {0x1E9E, 0x00DF},  // the S line, not the full "ss"
        {0x0399, 0x03B9}, {0x03A3, 0x03C3}, {0x03C2, 0x03C3}, {0x03C3, 0x03C3}, {0x1F88, 0x1F80},
        {0x0401, 0x0451}, {0x0410, 0x0430}, {0x0451, 0x0451},
        {0xAB70, 0x13A0}, {0x13A0, 0x13A0},  // Cherokee folds to its capitals
        {0x1E900, 0x1E922}, {0x0627, 0x0627}, {0xFF21, 0xFF41},
    };
    for (const auto& row : cases)
        EXPECT_EQ(simpleFold(row.c), row.folded) << hex(row.c);
    // The fallback is the value itself, not zero or a replacement character, so folding leaves
    // ill-formed input unchanged.
    for (const auto& list : {kSurrogates, kBeyondUnicode})
        for (char32_t c : list)
            EXPECT_EQ(simpleFold(c), c) << hex(c);
}

TEST(CharacterDataTest, DecimalValue) {
    const struct {
        // U+1D7F6 lies 40 places after U+1D7CE in one unbroken run of digits and still has to give
        // 0, so the distance from the start of a run is not the value.
        char32_t first;  // digit zero of a script; the next nine follow it
    } zeros[] = {{U'0'}, {0x0660}, {0x06F0}, {0x0966}, {0xFF10}, {0x1D7CE}, {0x1D7F6}};
    // A failure names the zero of the script, not the digit tested; add the expected value to find
    // it, so U+0660 with 7 means U+0667.
    for (const auto& row : zeros)
        for (int value = 0; value < 10; ++value)
            EXPECT_EQ(decimalValue(row.first + static_cast<char32_t>(value)), value)
                << hex(row.first);
    // The slash and colon enclose the ASCII digits, U+065F and U+066A the Arabic-Indic ones, and
    // U+06FA follows U+06F9, which catches ranges that are off by one. U+00B2, U+00BD and U+2160
    // are numbers, but of category No or Nl, so they have no decimal value.
    const char32_t notDigits[] = {U'/',   U':',   U'A',   0x00B2, 0x00BD,
                                  0x2160, 0x0627, 0x065F, 0x066A, 0x06FA};
    for (char32_t c : notDigits)
        EXPECT_EQ(decimalValue(c), -1) << hex(c);
    for (const auto& list : {kSurrogates, kBeyondUnicode})
        for (char32_t c : list)
            EXPECT_EQ(decimalValue(c), -1) << hex(c);
}

// Used by both decomposition tests. An empty decomposition is the expected answer for a code point
// that stays itself, not a row left blank.
struct DecompositionCase {
    char32_t c;
    std::u32string decomposition;
};

// Hangul syllables follow from arithmetic. U+D4DB is 10459 past U+AC00; 10459 / 588 is 17
// remainder 463, and 463 / 28 is 16 remainder 15, which gives U+1111, U+1171 and U+11B6. U+ABFF
// and U+D7A4 sit just outside the syllables and must not enter that calculation.
TEST(CharacterDataTest, CanonicalDecomposition) {
    const DecompositionCase cases[] = {
        {0x00E9, U"e\u0301"},
        {0x0622, U"\u0627\u0653"}, {0x0623, U"\u0627\u0654"}, {0x0625, U"\u0627\u0655"},
        {0x0624, U"\u0648\u0654"}, {0x0626, U"\u064A\u0654"}, {0x06C2, U"\u06C1\u0654"},
        {0x06D3, U"\u06D2\u0654"},
        {0x0130, U"I\u0307"},
        {0x212B, U"A\u030A"},                        // a singleton, then again
        {0x1E09, U"c\u0327\u0301"},                  // c-cedilla, then acute
        {0x1F88, U"\u0391\u0313\u0345"},             // three steps
        {0x01C4, U""}, {0xFB01, U""}, {0xFEFB, U""},  // compatibility only
        {U'a', U""}, {0x0627, U""}, {0x06A9, U""}, {0x0654, U""}, {0x0378, U""},
        // Hangul syllables: LV, LVT, the first and the last
        {0xAC00, U"\u1100\u1161"}, {0xAC01, U"\u1100\u1161\u11A8"}, {0xD4DB, U"\u1111\u1171\u11B6"},
        {0xD7A3, U"\u1112\u1175\u11C2"}, {0xD7A4, U""}, {0xABFF, U""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(hex(canonicalDecomposition(row.c)), hex(row.decomposition)) << hex(row.c);
    for (const auto& list : {kSurrogates, kBeyondUnicode})
        for (char32_t c : list)
            EXPECT_TRUE(canonicalDecomposition(c).empty()) << hex(c);
}

// Spaces in the expected text count: U+FE70 starts with one, and U+FDFA has three among its 18
// code points. In the row for U+00BD the escape takes exactly four hex digits, so the text is 1,
// U+2044, 2.
TEST(CharacterDataTest, CompatibilityDecomposition) {
    const DecompositionCase cases[] = {
        {0xFEFB, U"\u0644\u0627"}, {0xFEFC, U"\u0644\u0627"},
        {0xFDF2, U"\u0627\u0644\u0644\u0647"},
        {0xFDFA, U"\u0635\u0644\u0649 \u0627\u0644\u0644\u0647 \u0639\u0644\u064A\u0647 "
                 U"\u0648\u0633\u0644\u0645"},
        {0xFB8E, U"\u06A9"}, {0xFEEC, U"\u0647"}, {0xFB50, U"\u0671"}, {0xFE70, U" \u064B"},
        {0xFB01, U"fi"}, {0x00BD, U"1\u20442"}, {0x00B2, U"2"}, {0x1D7CE, U"0"}, {0xFF21, U"A"},
        {0x01C4, U"DZ\u030C"},                  // through the canonical decomposition of U+017D
        {0x1E9B, U"s\u0307"},                   // its canonical one keeps the long s
        // where there is only a canonical decomposition, it is also the compatibility one
        {0x00E9, U"e\u0301"}, {0x0622, U"\u0627\u0653"}, {0x0626, U"\u064A\u0654"},
        {0x1F88, U"\u0391\u0313\u0345"}, {0xAC01, U"\u1100\u1161\u11A8"},
        {U'a', U""}, {0x0627, U""}, {0x0378, U""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(hex(compatibilityDecomposition(row.c)), hex(row.decomposition)) << hex(row.c);
    // The counterpart of the U+1E9B row above: the two lookups must disagree on this code point.
    EXPECT_EQ(hex(canonicalDecomposition(0x1E9B)), hex(U"\u017F\u0307"));
    for (const auto& list : {kSurrogates, kBeyondUnicode})
        for (char32_t c : list)
            EXPECT_TRUE(compatibilityDecomposition(c).empty()) << hex(c);
}

// The lookups return views, so what they point at has to outlive later calls. A syllable's jamo
// built in one reused buffer would pass the tests above, which read each result at once, and fail
// here.
TEST(CharacterDataTest, DecompositionsStayValidAfterLaterLookups) {
    const std::u32string_view first = canonicalDecomposition(0xAC01);
    const std::u32string_view ligature = compatibilityDecomposition(0xFEFB);
    // These 256 lookups end at U+ACFF, whose jamo differ from those of U+AC01, so a shared buffer
    // would no longer hold the first answer.
    for (char32_t c = 0xAC00; c < 0xAD00; ++c)
        (void)canonicalDecomposition(c);
    EXPECT_EQ(hex(first), hex(U"\u1100\u1161\u11A8"));
    EXPECT_EQ(hex(ligature), hex(U"\u0644\u0627"));
}

// The property cannot be derived from the category: U+200B and U+0600 are both Cf, but only the
// first is ignorable, and U+E0000 is ignorable although unassigned. U+E0FFF and U+E1000 mark the
// two sides of a range's end.
TEST(CharacterDataTest, DefaultIgnorable) {
    const char32_t ignorable[] = {0x00AD, 0x034F, 0x061C, 0x180E, 0x200B, 0x200C, 0x200D, 0x200E,
                                  0x200F, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064, 0xFEFF, 0xFE00,
                                  0x1D173, 0xE0001, 0xE0000, 0xE0FFF};
    for (char32_t c : ignorable)
        EXPECT_TRUE(isDefaultIgnorable(c)) << hex(c);
    // Visible here means only not ignorable; space, tab and carriage return belong to the list
    // too.
    const char32_t visible[] = {U' ', U'\t', U'\r', 0x00A0, U'A', 0x0627, 0x0640, 0x064E, 0x0600,
                                0x06DD, 0x2070, 0x1F600, 0xE1000};
    for (char32_t c : visible)
        EXPECT_FALSE(isDefaultIgnorable(c)) << hex(c);
    for (const auto& list : {kSurrogates, kBeyondUnicode})
        for (char32_t c : list)
            EXPECT_FALSE(isDefaultIgnorable(c)) << hex(c);
}

// Script does not follow from where a character is used or encoded: U+0627 and the digit U+0660
// are Arabic, but the comma U+060C and the tatweel U+0640 are Common and the mark U+064B is
// Inherited. Private-use U+E000 gets Unknown, just as the unassigned U+0378 does.
TEST(CharacterDataTest, Script) {
    using S = Script;
    const struct {
        char32_t c;
        Script script;
    } cases[] = {
        {U'A', S::Latin}, {0x00E9, S::Latin}, {0xFB01, S::Latin}, {0xFF21, S::Latin},
        {0x0627, S::Arabic}, {0x06A9, S::Arabic}, {0x0660, S::Arabic},
        {0x06F0, S::Arabic}, {0xFB50, S::Arabic}, {0xFEFB, S::Arabic},
        {0xFDFA, S::Arabic},
        {0x4E00, S::Han}, {0x3400, S::Han}, {0x20000, S::Han}, {0x2A6DF, S::Han},
        {0x30000, S::Han},
        {U'0', S::Common}, {U'9', S::Common}, {U',', S::Common}, {U'?', S::Common},
        {U' ', S::Common}, {0x060C, S::Common}, {0x061F, S::Common},
        {0x0640, S::Common}, {0x1F600, S::Common},
        {0x064B, S::Inherited}, {0x0651, S::Inherited}, {0x0301, S::Inherited},
        {0x200C, S::Inherited},
        {0x0915, S::Devanagari}, {0xAC00, S::Hangul}, {0x0391, S::Greek},
        {0x0410, S::Cyrillic}, {0x1E900, S::Adlam}, {0x05D0, S::Hebrew},
        {0x0378, S::Unknown}, {0xE000, S::Unknown},
    };
    for (const auto& row : cases)
        EXPECT_EQ(script(row.c), row.script) << hex(row.c);
    for (const auto& list : {kSurrogates, kBeyondUnicode})
        for (char32_t c : list)
            EXPECT_EQ(script(c), S::Unknown) << hex(c);
}

} // namespace
} // namespace tartivo::unicode
