// The values that -n, -g, -h and -M compare: table rows for each of GNU sort's rules and the
// Urdu additions, GNU sort as the oracle on generated ASCII keys, UTF-16 read as UTF-8, and
// sort keys in the comparisons' order.
#include "cli/GeneralNumericValue.h"
#include "cli/HumanNumericValue.h"
#include "cli/MonthValue.h"
#include "cli/NumericValue.h"
#include "cli/RandomKeyHash.h"
#include "ProgramRun.h"
#include "io/Utf8Decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tartivo::cli::testing {
namespace {

std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    tartivo::assignUtf16(utf8, out);
    return out;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// One comparison under test: how it compares two keys, how it keys one, GNU sort's option.
struct Comparison {
    const char* option;
    std::function<int(std::string_view, std::string_view)> compare;
    std::function<std::string(std::string_view)> sortKey;
    std::function<int(std::u16string_view, std::u16string_view)> compareUtf16;
};

Comparison numeric() {
    return {"-n",
            [](std::string_view a, std::string_view b) {
                return compareNumeric(readNumericValue(a), readNumericValue(b));
            },
            [](std::string_view a) {
                std::string key;
                appendNumericSortKey(readNumericValue(a), key);
                return key;
            },
            [](std::u16string_view a, std::u16string_view b) {
                return compareNumeric(readNumericValue(a), readNumericValue(b));
            }};
}

Comparison generalNumeric() {
    return {"-g",
            [](std::string_view a, std::string_view b) {
                return compareGeneralNumeric(readGeneralNumericValue(a), readGeneralNumericValue(b));
            },
            [](std::string_view a) {
                std::string key;
                appendGeneralNumericSortKey(readGeneralNumericValue(a), key);
                return key;
            },
            [](std::u16string_view a, std::u16string_view b) {
                return compareGeneralNumeric(readGeneralNumericValue(a), readGeneralNumericValue(b));
            }};
}

Comparison humanNumeric() {
    return {"-h",
            [](std::string_view a, std::string_view b) {
                return compareHumanNumeric(readHumanNumericValue(a), readHumanNumericValue(b));
            },
            [](std::string_view a) {
                std::string key;
                appendHumanNumericSortKey(readHumanNumericValue(a), key);
                return key;
            },
            [](std::u16string_view a, std::u16string_view b) {
                return compareHumanNumeric(readHumanNumericValue(a), readHumanNumericValue(b));
            }};
}

Comparison month() {
    return {"-M",
            [](std::string_view a, std::string_view b) { return readMonth(a) - readMonth(b); },
            [](std::string_view a) {
                std::string key;
                appendMonthSortKey(readMonth(a), key);
                return key;
            },
            [](std::u16string_view a, std::u16string_view b) { return readMonth(a) - readMonth(b); }};
}

struct Row {
    std::string a;
    std::string b;
    int order; // of a against b: -1, 0, 1
};

void checkRows(const Comparison& comparison, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const std::string shown = std::string(comparison.option) + " '" + row.a + "' '" + row.b + "'";
        EXPECT_EQ(sign(comparison.compare(row.a, row.b)), row.order) << shown;
        EXPECT_EQ(sign(comparison.compare(row.b, row.a)), -row.order) << shown;
        EXPECT_EQ(sign(comparison.compareUtf16(utf16(row.a), utf16(row.b))), row.order) << shown << " UTF-16";
        const std::string keyA = comparison.sortKey(row.a);
        const std::string keyB = comparison.sortKey(row.b);
        EXPECT_EQ(sign(keyA.compare(keyB)), row.order) << shown << " sort keys";
    }
}

const std::string urduOne = "\u06F1", urduFive = "\u06F5", urduZero = "\u06F0";
const std::string arabicIndicTwo = "\u0662", arabicDecimal = "\u066B", arabicThousands = "\u066C";

TEST(KeyValueTest, NumericRules) {
    checkRows(numeric(), {
        {"-10", "-2", -1},          // the sign
        {"1.5", "1.25", 1},         // a decimal point, not digit runs
        {" 1", "0", 1},             // leading blanks skipped
        {"\t\n 7", "7", 0},
        {"+1", "0", 0},             // '+' is no sign: no number, so 0
        {"abc", "0", 0},            // no number is 0
        {"", "-0", 0},              // and so is -0
        {"-0.000", "0", 0},
        {"007", "7", 0},            // leading zeros
        {"7.50", "7.5", 0},         // trailing zeros of the fraction
        {".5", "0.4", 1},
        {"5.", "5", 0},
        {"-.5", "-0.4", -1},
        {"-1.5", "-1.55", 1},       // a longer fraction, a larger magnitude
        {"1.5", "1.55", -1},
        {"-10", "-9.99", -1},
        {"1,000", "2", -1},         // no thousands separator: 1
        {"1.2.3", "1.2", 0},        // one decimal point
        {"123456789012345678901234567890", "123456789012345678901234567891", -1}, // exact
        {"-5x", "-5", 0},
        {"- 5", "0", 0},
        {urduOne + urduFive, "15", 0},             // Urdu digits
        {arabicIndicTwo, urduOne, 1},              // Arabic-Indic digits
        {"1" + urduFive, "15", 0},                 // mixed in one number
        {"1" + arabicDecimal + "5", "1.5", 0},     // the Arabic decimal separator
        {"1" + arabicThousands + "5", "1", 0},     // its thousands separator is none
        {"-" + urduOne, "0", -1},
        {urduZero + urduZero, "", 0},
    });
}

TEST(KeyValueTest, GeneralNumericRules) {
    checkRows(generalNumeric(), {
        {"abc", "nan", -1},         // no number, then NaN, then numbers
        {"nan", "-inf", -1},
        {"-inf", "-1e308", -1},
        {"1e308", "inf", -1},
        {"INF", "infinity", 0},
        {"-0", "0", 0},
        {"1e3", "999", 1},
        {"0x10", "15", 1},          // hexadecimal, as strtold reads it
        {" \v\f\r+5", "5", 0},      // strtold's white space and '+'
        {"1e", "1", 0},             // an exponent without digits is not read
        {"1e400", "1e399", 1},      // long double range
        {"nan", "-nan", -1},        // NaNs by their bytes, as GNU sort 9.1
        {"", "x", 0},
        {urduOne + arabicDecimal + urduFive, "1.5", 0},
    });
}

TEST(KeyValueTest, HumanNumericRules) {
    checkRows(humanNumeric(), {
        {"2K", "1M", -1},           // the unit first
        {"1k", "1K", 0},            // k is K
        {"1023", "1K", -1},
        {"1.5K", "1K", 1},          // then the number
        {"-1K", "-1", -1},          // negative numbers by the negated order
        {"-1M", "-1K", -1},
        {"0M", "0", 0},             // zero has no unit
        {"0M", "1", -1},
        {"1K", "1 K", 1},           // the unit right after the number
        {"1.K", "2", 1},            // the unit may follow a decimal point
        {".K", "0", 0},             // but not a number without digits
        {"1Y", "1R", -1},           // R and Q after Y
        {"1R", "1Q", -1},
        {"1X", "1", 0},
        {" 5G", "5G", 0},
        {urduFive + "K", "5K", 0},
    });
}

TEST(KeyValueTest, MonthRules) {
    const std::vector<std::string> urdu = {"جنوری", "فروری", "مارچ", "اپریل", "مئی", "جون",
                                           "جولائی", "اگست", "ستمبر", "اکتوبر", "نومبر", "دسمبر"};
    for (std::size_t i = 0; i < urdu.size(); ++i) {
        EXPECT_EQ(readMonth(urdu[i]), static_cast<int>(i) + 1) << urdu[i];
        EXPECT_EQ(readMonth(utf16(" " + urdu[i] + " ۲۰۲۴")), static_cast<int>(i) + 1) << urdu[i];
    }
    checkRows(month(), {
        {"JAN", "jan", 0},          // any case
        {"January", "JAN", 0},      // the abbreviation starts the key
        {"  feb", "FEB", 0},        // after leading blanks
        {"xyz", "JAN", -1},         // no month first
        {"JA", "", 0},
        {"DEC", "NOV", 1},
        {"ma", "MAR", -1},
        {"\u0627\u0643\u062A\u0648\u0628\u0631", "اکتوبر", 0}, // Arabic kaf for keheh
        {"\u0645\u0626\u064A", "مئی", 0},                      // Arabic yeh for Farsi yeh
        {"جون", "جولائی", -1},
        {"جنوری", "DEC", -1},
        {"جن", "", 0},
    });
}

// Generated ASCII keys sorted by GNU sort, and by the comparison with GNU's last resort
// (the whole line's bytes), give the same lines in the same order.
void checkAgainstGnu(const Comparison& comparison, const std::function<std::string(std::mt19937&)>& key) {
    std::mt19937 random(2026);
    for (int round = 0; round < 8; ++round) {
        std::vector<std::string> lines(300);
        for (std::string& line : lines)
            line = key(random);
        std::string input;
        for (const std::string& line : lines)
            input += line + "\n";
        const ProgramResult gnu =
            runProgram("/usr/bin/sort", {{comparison.option}, input, {}, {"LC_ALL=C"}});
        ASSERT_EQ(gnu.exitStatus, 0) << gnu.err;
        std::sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
            const int order = comparison.compare(a, b);
            return order != 0 ? order < 0 : a < b;
        });
        std::string ours;
        for (const std::string& line : lines)
            ours += line + "\n";
        ASSERT_EQ(ours, gnu.out) << comparison.option << " round " << round;
    }
}

std::string randomText(std::mt19937& random, std::string_view alphabet, int longest) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(0, longest)(random);
    for (int i = 0; i < length; ++i)
        text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return text;
}

TEST(KeyValueTest, NumericAgreesWithGnuSort) {
    checkAgainstGnu(numeric(), [](std::mt19937& random) {
        return randomText(random, " \t-0000123456789..a+,", 8);
    });
}

TEST(KeyValueTest, GeneralNumericAgreesWithGnuSort) {
    // NaNs are left out: GNU sort 9.1 orders equal NaNs by bytes that include the unset
    // padding of a long double, so not by their lines (the table rows place them).
    const std::vector<std::string> words = {"inf", "-inf", "INFINITY",
                                            "0x1p3", "0x.8", "1e400", "-1e-400", "1e-4950", "x"};
    checkAgainstGnu(generalNumeric(), [&words](std::mt19937& random) {
        if (random() % 4 == 0)
            return randomText(random, " ", 2) + words[random() % words.size()] + randomText(random, "0e", 2);
        return randomText(random, " +-0123456789..eE", 7);
    });
}

// GNU sort 9.1 knows no R and Q units yet, so they are left out here.
TEST(KeyValueTest, HumanNumericAgreesWithGnuSort) {
    checkAgainstGnu(humanNumeric(), [](std::mt19937& random) {
        return randomText(random, " -00123456789.", 5) + randomText(random, "KkMGTPEZYx ", 2);
    });
}

TEST(KeyValueTest, MonthAgreesWithGnuSort) {
    const std::vector<std::string> parts = {"JAN", "feb", "Mar", "aPR", "MAY", "jun", "JUL", "aug",
                                            "SEP", "oct", "NOV", "dec", "JA", "MA", "DE", "X", "JANUARY"};
    checkAgainstGnu(month(), [&parts](std::mt19937& random) {
        return randomText(random, " \t", 2) + parts[random() % parts.size()] + randomText(random, "ANx", 2);
    });
}

// Sort keys follow the comparisons on generated keys with Urdu digits and separators too.
TEST(KeyValueTest, SortKeysFollowTheComparisons) {
    const std::string alphabet = " -.0123456789KMeinfax";
    const std::vector<std::string> extra = {urduOne, urduFive, arabicIndicTwo, arabicDecimal, "جون", "JUL"};
    std::mt19937 random(22);
    for (const Comparison& comparison : {numeric(), generalNumeric(), humanNumeric(), month()}) {
        std::vector<std::string> keys;
        for (int i = 0; i < 400; ++i) {
            std::string key = randomText(random, alphabet, 6);
            if (random() % 3 == 0)
                key.insert(random() % (key.size() + 1), extra[random() % extra.size()]);
            keys.push_back(key);
        }
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const std::string& a = keys[i];
            const std::string& b = keys[i + 1];
            EXPECT_EQ(sign(comparison.sortKey(a).compare(comparison.sortKey(b))),
                      sign(comparison.compare(a, b)))
                << comparison.option << " '" << a << "' '" << b << "'";
            EXPECT_EQ(sign(comparison.compareUtf16(utf16(a), utf16(b))), sign(comparison.compare(a, b)))
                << comparison.option << " '" << a << "' '" << b << "' UTF-16";
        }
    }
}

// -R's hash is SipHash-2-4 under the first 16 bytes of --random-source: the reference
// vectors of its authors (secret 00 01 ... 0f, messages 00 01 ... of each length).
TEST(RandomKeyHashTest, ReferenceVectors) {
    const ScratchFolder folder;
    std::string secret;
    for (int i = 0; i < 16; ++i)
        secret += static_cast<char>(i);
    const auto read = RandomKeyHash::fromFile(folder.write("source", secret + "ignored"));
    ASSERT_TRUE(std::holds_alternative<RandomKeyHash>(read));
    const RandomKeyHash& hash = std::get<RandomKeyHash>(read);
    const std::vector<std::pair<std::size_t, uint64_t>> vectors = {
        {0, 0x726fdb47dd0e0e31ULL}, {1, 0x74f839c593dc67fdULL}, {7, 0xab0200f58b01d137ULL},
        {8, 0x93f5f5799a932462ULL}, {15, 0xa129ca6149be45e5ULL}, {63, 0x958a324ceb064572ULL}};
    for (const auto& [length, expected] : vectors) {
        std::string message;
        for (std::size_t i = 0; i < length; ++i)
            message += static_cast<char>(i);
        EXPECT_EQ(hash(message), expected) << length << " bytes";
    }
}

} // namespace
} // namespace tartivo::cli::testing
