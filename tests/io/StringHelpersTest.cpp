/*
 * Pins the results of the text conversion, parsing, classification, trimming and byte-swapping
 * helpers to literal values. Most tests list inputs beside outputs, with cases picked at the
 * limits: embedded zeros, null pointers, negative counts, the ends of the 32-bit range, and units
 * whose low byte looks like an ASCII character. Some helpers also check each other: narrowing must
 * undo widening, and parsing must undo formatting. The three trimming helpers share one constant
 * table, so they must agree on what counts as blank. No test changes shared state, so the tests
 * can run in any order.
 */
#include "io/StringHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tartivo {
namespace {

constexpr int32_t minInt = std::numeric_limits<int32_t>::min();
constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();

struct WidenCase {
    std::string bytes;
    std::u16string wide;
};

TEST(StringHelpersTest, ToWideStringWidensEachByte) {
    // As a signed byte 0x80 is -128, which in sixteen bits is 0xFF80, while 0x7F stays 0x007F. The
    // last case passes its length explicitly, because a bare literal would end at the embedded
    // zero and hide that zero bytes are widened too.
    const std::vector<WidenCase> cases = {
        {"", u""},
        {"abc", u"abc"},
        {"\x7F", u"\u007F"},
        {"\x80", u"\uFF80"}, // high bytes widen as signed values
        {"\xE9", u"\uFFE9"},
        {"\xFF", u"\uFFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const WidenCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(toWideString(c.bytes), c.wide);
    }
}

TEST(StringHelpersTest, CharsToWideStringStopsAtTheFirstZeroByte) {
    EXPECT_EQ(charsToWideString("ab\0cd"), u"ab");
    EXPECT_EQ(charsToWideString(""), u"");
    EXPECT_EQ(charsToWideString("\x80z"), u"\uFF80z");
    // Null is accepted and reads as empty text.
    EXPECT_EQ(charsToWideString(nullptr), u"");
}

TEST(StringHelpersTest, ToByteStringKeepsTheLowByte) {
    EXPECT_EQ(toByteString(u""), "");
    EXPECT_EQ(toByteString(u"abc"), "abc");
    EXPECT_EQ(toByteString(u"\u0627"), "\x27");
    // Each unit loses its high byte whatever it held: 0xFF80 gives 0x80, 0x1234 gives 0x34 and
    // 0x00FF gives 0xFF.
    EXPECT_EQ(toByteString(u"\uFF80\u1234\u00FF"), "\x80\x34\xFF");
    // U+0100 narrows to a zero byte, which must count as content, so both sides state a length of
    // 2.
    EXPECT_EQ(toByteString(std::u16string(u"\u0100x", 2)), std::string("\0x", 2));
}

TEST(StringHelpersTest, EveryByteSurvivesWideningAndNarrowing) {
    std::string all;
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    const std::u16string wide = toWideString(all);
    // Byte 0 comes first in the input, so a conversion that stopped at zero would give an empty
    // string here.
    ASSERT_EQ(wide.size(), 256u);
    // Sign extension changes only the high byte of a unit, so keeping the low byte restores the
    // input: 0xE9 widens to 0xFFE9 and narrows back to 0xE9.
    EXPECT_EQ(toByteString(wide), all);
}

TEST(StringHelpersTest, BytesToStringStopsAtZeroOrCount) {
    const char text[] = "abcdef";
    // The count may exceed the array. The zero after the last letter has to end the read within
    // the seven bytes.
    EXPECT_EQ(bytesToString(text, 100), "abcdef");
    EXPECT_EQ(bytesToString(text, 3), "abc");
    EXPECT_EQ(bytesToString(text, 1), "a");
    EXPECT_EQ(bytesToString(text, 0), "");
    EXPECT_EQ(bytesToString(text, -1), "");
    // A negative count means no text. The lowest value is tried as well because its negation does
    // not fit in 32 bits.
    EXPECT_EQ(bytesToString(text, minInt), "");
    EXPECT_EQ(bytesToString("ab\0cd", 5), "ab");
    EXPECT_EQ(bytesToString(nullptr, 5), "");
    // The count alone bounds a buffer without a terminator.
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_EQ(bytesToString(unterminated, 3), "xyz");
}

TEST(StringHelpersTest, UnitsToWideStringStopsAtZeroOrCount) {
    const char16_t text[] = u"\u0627\u0628\u062A";
    EXPECT_EQ(unitsToWideString(text, 100), u"\u0627\u0628\u062A");
    EXPECT_EQ(unitsToWideString(text, 2), u"\u0627\u0628");
    EXPECT_EQ(unitsToWideString(text, 0), u"");
    EXPECT_EQ(unitsToWideString(text, -7), u"");
    // Whichever limit comes first wins: here the zero at index 1 ends the text before the count of
    // 3 does.
    EXPECT_EQ(unitsToWideString(u"a\0b", 3), u"a");
    // Only a whole zero unit ends the text, so a scan by single bytes would stop too early on
    // these units.
    EXPECT_EQ(unitsToWideString(u"\u0100\u0200", 5), u"\u0100\u0200"); // zero low bytes
    EXPECT_EQ(unitsToWideString(nullptr, 5), u"");
    const char16_t unterminated[2] = {u'x', u'y'};
    EXPECT_EQ(unitsToWideString(unterminated, 2), u"xy");
}

struct NumberCase {
    int32_t value;
    std::u16string text;
    std::u16string urdu;
};

TEST(StringHelpersTest, NumbersToText) {
    // Urdu text is the decimal text with 0x06C0 added to each unit: '7' is 0x37 and becomes
    // 0x06F7, and '-' is 0x2D and becomes 0x06ED. The lowest value needs its own case, since its
    // magnitude 2147483648 does not fit in int32_t.
    const std::vector<NumberCase> cases = {
        {0, u"0", u"\u06F0"},
        {7, u"7", u"\u06F7"},
        {1234, u"1234", u"\u06F1\u06F2\u06F3\u06F4"},
        {9876543, u"9876543", u"\u06F9\u06F8\u06F7\u06F6\u06F5\u06F4\u06F3"},
        {-5, u"-5", u"\u06ED\u06F5"}, // the minus sign shifts like the digits
        {maxInt, u"2147483647", u"\u06F2\u06F1\u06F4\u06F7\u06F4\u06F8\u06F3\u06F6\u06F4\u06F7"},
        {minInt, u"-2147483648",
         u"\u06ED\u06F2\u06F1\u06F4\u06F7\u06F4\u06F8\u06F3\u06F6\u06F4\u06F8"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(intToWideString(c.value), c.text);
        EXPECT_EQ(intToUrduDigits(c.value), c.urdu);
    }
}

struct ParseCase {
    std::u16string text;
    int32_t value;
};

TEST(StringHelpersTest, WideStringToIntReadsADecimalPrefix) {
    // Parsing skips leading white space, takes at most one sign, then reads digits up to the first
    // other character, so "0x1A" yields the 0 before the x. No digits means 0. Leading zeros do
    // not count towards overflow, however many there are.
    const std::vector<ParseCase> cases = {
        {u"42", 42},
        {u"007", 7},
        {u"-17", -17},
        {u"+5", 5},
        {u" \t\n\v\f\r-17abc", -17},
        {u"12 34", 12},
        {u"", 0},
        {u"abc", 0},
        {u"-", 0},
        {u"+-3", 0},
        {u"- 3", 0},
        {u"0x1A", 0},
        {u"\u06F1\u06F2", 0},  // Extended Arabic-Indic digits narrow to 0xF1 0xF2
        {u"\u0661", 0},        // Arabic-Indic one narrows to 'a'
        {u"\u0631\u0632", 12}, // reh and zain narrow to '1' and '2'
        {u"\u00A05", 0},       // no-break space is not white space
        {u"2147483647", maxInt},
        {u"-2147483648", minInt},
        // Beyond 32 bits the result clamps to the nearest limit.
        {u"2147483648", maxInt},
        {u"-2147483649", minInt},
        {u"99999999999999999999999999", maxInt},
        {u"-99999999999999999999999999", minInt},
        {u"00000000000000000000000012", 12},
    };
    for (const ParseCase& c : cases) {
        // The trace shows the low bytes only, so the reh and zain case prints as 12.
        SCOPED_TRACE(toByteString(c.text));
        EXPECT_EQ(wideStringToInt(c.text), c.value);
    }
}

TEST(StringHelpersTest, NumbersRoundTrip) {
    for (const int32_t value : {0, 1, -1, 10, -999, 65536, maxInt, minInt}) {
        EXPECT_EQ(wideStringToInt(intToWideString(value)), value);
    }
}

TEST(StringHelpersTest, IsAllDigitsAcceptsOnlyAsciiDigits) {
    // Empty text passes because no unit fails, so a true result does not prove that there is a
    // number to read.
    EXPECT_TRUE(isAllDigits(u""));
    EXPECT_TRUE(isAllDigits(u"0123456789"));
    EXPECT_FALSE(isAllDigits(u"-1"));
    EXPECT_FALSE(isAllDigits(u"+1"));
    EXPECT_FALSE(isAllDigits(u"12a"));
    EXPECT_FALSE(isAllDigits(u" 1"));
    EXPECT_FALSE(isAllDigits(u"\u06F1"));
    EXPECT_FALSE(isAllDigits(u"\u0661"));
    // Whole units are compared here, unlike in wideStringToInt, which narrows first.
    EXPECT_FALSE(isAllDigits(u"\u0131")); // low byte is '1'
    // These are the direct neighbours of the digits, 0x2F below '0' and 0x3A above '9'.
    EXPECT_FALSE(isAllDigits(u"/:"));
}

TEST(StringHelpersTest, HasWildcardFindsAsteriskAndQuestionMark) {
    EXPECT_FALSE(hasWildcard(u""));
    EXPECT_FALSE(hasWildcard(u"abc"));
    EXPECT_TRUE(hasWildcard(u"a*b"));
    EXPECT_TRUE(hasWildcard(u"?"));
    EXPECT_TRUE(hasWildcard(u"\u0627\u0628?"));
    EXPECT_FALSE(hasWildcard(u"\uFF0A\uFF1F")); // full-width forms
    EXPECT_FALSE(hasWildcard(u"\u062A\u063F")); // low bytes are '*' and '?'
    EXPECT_FALSE(hasWildcard(u"\u061F"));       // Arabic question mark
}

TEST(StringHelpersTest, IsBlankUnitKnowsFourUnits) {
    for (const char16_t unit : {u'\t', u'\n', u'\r', u' '}) {
        EXPECT_TRUE(isBlankUnit(unit)) << static_cast<int>(unit);
    }
    // Vertical tab and form feed are skipped by wideStringToInt but are not blank here. The last
    // three units have the low bytes of space, tab and carriage return, so a narrowing comparison
    // would wrongly accept them.
    for (const char16_t unit : {u'\0', u'\v', u'\f', u'\u00A0', u'\u200C', u'\u2009', u'\u3000',
                                u'\u0620', u'\u0A09', u'\uFF0D'}) {
        EXPECT_FALSE(isBlankUnit(unit)) << static_cast<int>(unit);
    }
}

TEST(StringHelpersTest, RemoveBlanksDropsItsSetOnly) {
    EXPECT_EQ(removeBlanks(u""), u"");
    EXPECT_EQ(removeBlanks(u" \t\r\n\u200C\u200D"), u"");
    // Blanks go from inside the text as well as from its ends, and the two joiners U+200C and
    // U+200D go with them although isBlankUnit rejects U+200C.
    EXPECT_EQ(removeBlanks(u" \u0627\u200C\u0628 \r\n\u062A\u200D"), u"\u0627\u0628\u062A");
    EXPECT_EQ(removeBlanks(u"a\u00A0b\vc\fd\u2009e\u200Ef\u0620"),
              u"a\u00A0b\vc\fd\u2009e\u200Ef\u0620");
}

struct TrimCase {
    std::string text;
    std::string trimmed;
};

// Stored as bytes so that the narrow, wide and buffer tests can all use it.
const std::vector<TrimCase> trimCases = {
    {"", ""},           {" ", ""},
    {" \t\r\n \n", ""}, {"a", "a"},
    {"  a", "a"},       {"a  ", "a"},
    {" a b ", "a b"},   {"\t\r\nab\r\n", "ab"},
    {"\va\v", "\va\v"}, // vertical tab and form feed are not blank
    {"\fa ", "\fa"},    {"\xA0x\xA0", "\xA0x\xA0"},
};

TEST(StringHelpersTest, TrimStringTrimsTheCallersStringAndReturnsIt) {
    for (const TrimCase& c : trimCases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(trimString(text), c.trimmed);
        EXPECT_EQ(text, c.trimmed);
    }
}

TEST(StringHelpersTest, TrimWideStringTrimsTheCallersStringAndReturnsIt) {
    for (const TrimCase& c : trimCases) {
        SCOPED_TRACE(c.text);
        std::u16string text = toWideString(c.text);
        const std::u16string expected = toWideString(c.trimmed);
        EXPECT_EQ(trimWideString(text), expected);
        EXPECT_EQ(text, expected);
    }
    // Trimming stops at the first unit that is not blank, so U+00A0 protects the space after it
    // and U+0620 the tab before it. The shared table cannot cover this, because byte 0xA0 widens
    // to U+FFA0.
    std::u16string urdu = u"\u00A0 \u0627\u200C\u0628\t\u0620";
    EXPECT_EQ(trimWideString(urdu), u"\u00A0 \u0627\u200C\u0628\t\u0620");
    std::u16string padded = u"\r\n\u0627 \u0628\n";
    EXPECT_EQ(trimWideString(padded), u"\u0627 \u0628");
}

TEST(StringHelpersTest, TrimCharsMovesTheKeptTextToTheStart) {
    for (const TrimCase& c : trimCases) {
        SCOPED_TRACE(c.text);
        std::vector<char> buffer(c.text.begin(), c.text.end());
        buffer.push_back('\0');
        buffer.push_back('#'); // beyond the terminator: left alone
        char* result = trimChars(buffer.data());
        // An equal pointer shows that leading blanks are removed by shifting the text down, not by
        // returning a later address.
        EXPECT_EQ(result, buffer.data());
        EXPECT_EQ(std::string(result), c.trimmed);
        EXPECT_EQ(buffer.back(), '#');
    }
    EXPECT_EQ(trimChars(nullptr), nullptr);
}

TEST(StringHelpersTest, SwapUnitBytesAppendsSwappedUnits) {
    std::u16string target;
    swapUnitBytes(u"\u0627", target);
    EXPECT_EQ(target, u"\u2706");

    target = u"ab";
    // The existing "ab" stays in front. The zero unit swaps to itself and does not end the source,
    // and 'x', 0x0078, becomes 0x7800.
    swapUnitBytes(std::u16string(u"\u1234\u00FF\uFF00\u0000x", 5), target);
    EXPECT_EQ(target, std::u16string(u"ab\u3412\uFF00\u00FF\u0000\u7800", 7));

    target = u"keep";
    swapUnitBytes(u"", target);
    EXPECT_EQ(target, u"keep");

    // One string as both source and target: its own units, swapped, appended once.
    std::u16string same = u"\u0102\u0304";
    // Appending lengthens the source while it is being read and may move its storage, so the
    // number of units to swap has to be fixed beforehand.
    swapUnitBytes(same, same);
    EXPECT_EQ(same, u"\u0102\u0304\u0201\u0403");
}

} // namespace
} // namespace tartivo
