// GNU sort's field options: -t, -k with its positions and modifiers, -s, -u with -k, -z,
// --csv, and the ordering options (-n -g -h -M -V -f -i -d -b) with GNU sort's rules, on the
// fixture table (alef < beh < peh < teh < keheh).
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace tartivo::cli::testing {
namespace {

struct FieldCase {
    std::string name;
    std::vector<std::string> options;
    std::string input;
    std::string expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldOptionsTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldOptionsTest, SortsByTheKeys) {
    const ScratchFolder folder;
    std::vector<std::string> args{"--table", folder.write("table.txt", fixtureTable)};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramResult result = runSort(args, GetParam().input);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().expected);
}

const std::string A = alef;
const std::string B = beh;
const std::string P = peh;
const std::string T = teh;

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldOptionsTest,
    ::testing::Values(
        // A TAB adds nothing to a key: without fields, t+a+TAB+b... would run together.
        FieldCase{"TabFieldsKeepHeadwordsApart",
                  {"-t", "\t", "-k1,1"},
                  T + A + "\t" + A + "\n" + T + "\t" + B + "\n",
                  T + "\t" + B + "\n" + T + A + "\t" + A + "\n"},
        FieldCase{"SecondField", {"-t", ",", "-k2,2"}, A + "," + T + "\n" + T + "," + A + "\n",
                  T + "," + A + "\n" + A + "," + T + "\n"},
        FieldCase{"MultiByteSeparator", {"-t", "\u060C", "-k2"},
                  A + "\u060C" + T + "\n" + T + "\u060C" + B + "\n",
                  T + "\u060C" + B + "\n" + A + "\u060C" + T + "\n"},
        // Characters, not bytes: the second letter of each line.
        FieldCase{"CharacterPosition", {"-k1.2,1.2"}, A + T + "\n" + T + B + "\n",
                  T + B + "\n" + A + T + "\n"},
        FieldCase{"EndCharacterInclusive", {"-t", ",", "-k1,1.1", "-s"},
                  B + T + "\n" + B + A + "\n" + A + P + "\n",
                  A + P + "\n" + B + T + "\n" + B + A + "\n"},
        // Without -t the leading blank belongs to the field; b skips it.
        FieldCase{"BlankBelongsToField", {"-k2,2", "-s"}, "x  " + A + "\nx " + B + "\n",
                  "x " + B + "\nx  " + A + "\n"},
        FieldCase{"BlankModifierSkipsIt", {"-k2b,2"}, "x  " + B + "\nx " + A + "\n",
                  "x " + A + "\nx  " + B + "\n"},
        FieldCase{"MissingFieldIsEmpty", {"-t", ",", "-k3"}, A + "," + B + "," + A + "\n" + T + "\n",
                  T + "\n" + A + "," + B + "," + A + "\n"},
        FieldCase{"ReverseOneKey", {"-t", ",", "-k1,1", "-k2,2r"},
                  A + "," + A + "\n" + A + "," + T + "\n" + B + "," + T + "\n",
                  A + "," + T + "\n" + A + "," + A + "\n" + B + "," + T + "\n"},
        FieldCase{"GlobalReverseReachesKeysWithoutModifiers", {"-r", "-t", ",", "-k2,2"},
                  A + "," + A + "\n" + B + "," + T + "\n", B + "," + T + "\n" + A + "," + A + "\n"},
        // Equal keys: the whole line as a last resort, or the input order with -s.
        FieldCase{"LastResortIsWholeLine", {"-t", ",", "-k2,2"},
                  T + "," + A + "\n" + B + "," + A + "\n", B + "," + A + "\n" + T + "," + A + "\n"},
        FieldCase{"StableKeepsInputOrder", {"-s", "-t", ",", "-k2,2"},
                  T + "," + A + "\n" + B + "," + A + "\n", T + "," + A + "\n" + B + "," + A + "\n"},
        FieldCase{"ReverseReversesLastResort", {"-r", "-t", ",", "-k2,2"},
                  B + "," + A + "\n" + T + "," + A + "\n", T + "," + A + "\n" + B + "," + A + "\n"},
        FieldCase{"UniqueByKeyKeepsFirst", {"-u", "-t", ",", "-k2,2"},
                  T + "," + A + "\n" + B + "," + A + "\n" + A + "," + B + "\n",
                  T + "," + A + "\n" + A + "," + B + "\n"},
        FieldCase{"UniqueWithoutKeyDropsIdenticalOnly", {"-u", "-s"},
                  B + "\n" + A + "\n" + B + "\n" + B + "\r\n", A + "\n" + B + "\n" + B + "\r\n"},
        FieldCase{"ZeroTerminated", {"-z", "-t", ",", "-k2"},
                  A + "\n," + T + std::string(1, '\0') + T + "," + B + std::string(1, '\0'),
                  T + "," + B + std::string(1, '\0') + A + "\n," + T + std::string(1, '\0')},
        FieldCase{"NumericKey", {"-t", ",", "-k2,2n"}, A + ",10\n" + B + ",9\n" + T + ",100\n",
                  B + ",9\n" + A + ",10\n" + T + ",100\n"},
        FieldCase{"NumericGlobal", {"-n"}, "10\n9\n", "9\n10\n"},
        // -n as GNU sort reads a number: blanks, '-', digits, one decimal point, nothing more.
        FieldCase{"NumericSignAndFraction", {"-n"}, "-10\n-2\n1.5\n1.25\n", "-10\n-2\n1.25\n1.5\n"},
        FieldCase{"NumericSkipsLeadingBlanks", {"-n"}, " 1\n0\n", "0\n 1\n"},
        FieldCase{"NumericKeyCharactersAfterBlanks", {"-k1.1,1.2nb"}, " 901\n100\n",
                  "100\n 901\n"},
        FieldCase{"NumericWithoutNumberIsZero", {"-n"}, "1\n" + A + "\n-1\n",
                  "-1\n" + A + "\n1\n"},
        FieldCase{"NumericNoPlusNoThousands", {"-n", "-s"}, "+5\n1,000\n0.5\n", "+5\n0.5\n1,000\n"},
        FieldCase{"NumericPointAlone", {"-n", "-s"}, ".5\n-.\n5.\n-0\n", "-.\n-0\n.5\n5.\n"},
        FieldCase{"NumericUrduDigitsAndSeparator", {"-n"}, "\u06F1\u066B\u06F5\n1.25\n\u0661\u0660\n",
                  "1.25\n\u06F1\u066B\u06F5\n\u0661\u0660\n"},
        FieldCase{"NumericLongNumbers", {"-n"}, "123456789012345678901\n99999999999999999999.5\n",
                  "99999999999999999999.5\n123456789012345678901\n"},
        // Equal numbers fall to the whole line in Urdu order, which -r reverses and -s skips.
        FieldCase{"NumericTiesByWholeLine", {"-n"}, "1" + B + "\n01" + A + "\n1" + A + "\n",
                  "01" + A + "\n1" + A + "\n1" + B + "\n"},
        FieldCase{"NumericTiesReversed", {"-n", "-r"}, "1" + A + "\n1" + B + "\n2\n",
                  "2\n1" + B + "\n1" + A + "\n"},
        FieldCase{"NumericTiesStable", {"-n", "-s"}, "1" + B + "\n1" + A + "\n", "1" + B + "\n1" + A + "\n"},
        FieldCase{"NumericUniqueByValue", {"-n", "-u"}, "1.0\n2\n1\n", "1.0\n2\n"},
        FieldCase{"SortWordNumeric", {"--sort=numeric"}, "10\n9\n", "9\n10\n"},
        // -V: digit runs by value inside the text, the rest in Urdu order.
        FieldCase{"VersionDigitRuns", {"-V"}, B + "2\n" + A + "10\n" + A + "9\n",
                  A + "9\n" + A + "10\n" + B + "2\n"},
        // -g: text without a number, NaN, then -inf to inf; exponents and hexadecimal.
        FieldCase{"GeneralNumeric", {"-g"}, "1e3\nnan\n0x10\n-inf\n" + A + "\ninf\n2\n",
                  A + "\nnan\n-inf\n2\n0x10\n1e3\ninf\n"},
        // -h: the unit first (negative numbers the other way), then the number.
        FieldCase{"HumanNumeric", {"-h"}, "2M\n1K\n500\n-1G\n-3\n0.5k\n",
                  "-1G\n-3\n500\n0.5k\n1K\n2M\n"},
        // -M: GNU's English abbreviations in any case and the Urdu months; none first.
        FieldCase{"MonthNames", {"-M"},
                  "Feb\n\u062F\u0633\u0645\u0628\u0631\nJANUARY\n xyz\n\u0645\u0627\u0631\u0686\n",
                  " xyz\nJANUARY\nFeb\n\u0645\u0627\u0631\u0686\n\u062F\u0633\u0645\u0628\u0631\n"},
        // -f: Latin case counts for nothing; -i: what prints nothing counts for nothing.
        FieldCase{"IgnoreCase", {"-f", "-s"}, "b\nB\na\n", "a\nb\nB\n"},
        FieldCase{"IgnoreCaseUnique", {"-f", "-u"}, "B\nb\na\n", "a\nB\n"},
        FieldCase{"IgnoreNonprinting", {"-i", "-s"}, "\x01" + B + "\n" + A + "\u200F\n",
                  A + "\u200F\n\x01" + B + "\n"},
        // -b without -k: the whole line after its leading blanks.
        FieldCase{"GlobalBlanks", {"-b", "-s"}, "  " + B + "\n" + A + "\n", A + "\n  " + B + "\n"},
        // -t '\0' names a separator that no line holds: every line is one field.
        FieldCase{"NulSeparator", {"-t", "\\0", "-k2", "-s"}, A + " " + B + "\n" + B + " " + A + "\n",
                  A + " " + B + "\n" + B + " " + A + "\n"},
        FieldCase{"DictionaryKey", {"-t", ",", "-k2d", "-s"}, "x,-" + B + "\ny," + A + "-\n",
                  "y," + A + "-\nx,-" + B + "\n"},
        // CSV: quoted separators, doubled quotes, line breaks inside quotes.
        FieldCase{"CsvQuotedSeparator", {"--csv", "-k2,2"},
                  "1,\"" + T + "," + A + "\"\n2," + B + "\n",
                  "2," + B + "\n1,\"" + T + "," + A + "\"\n"},
        FieldCase{"CsvQuotesAddNothing", {"--csv", "-k2,2"},
                  "1,\"" + T + "\"\n2," + B + "\n", "2," + B + "\n1,\"" + T + "\"\n"},
        FieldCase{"CsvDoubledQuote", {"--csv", "-k2.2,2.2", "-s"},
                  "1,\"\"\"" + T + "\"\n2,\"" + A + B + "\"\n",
                  "2,\"" + A + B + "\"\n1,\"\"\"" + T + "\"\n"},
        FieldCase{"CsvLineBreakInQuotes", {"--csv", "-k2"},
                  "1,\"" + T + "\n" + A + "\"\n2," + B + "\n",
                  "2," + B + "\n1,\"" + T + "\n" + A + "\"\n"},
        FieldCase{"CsvOtherSeparator", {"--csv", "-t", ";", "-k2"},
                  "1;\"" + T + ";\"\n2;" + B + "\n", "2;" + B + "\n1;\"" + T + ";\"\n"}),
    [](const auto& info) { return info.param.name; });

struct FailureCase {
    std::string name;
    std::vector<std::string> options;
    std::string input;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FieldFailureTest, ReportsAndWritesNothing) {
    const ScratchFolder folder;
    folder.write("in.csv", GetParam().input);
    std::vector<std::string> args{"--table", folder.write("table.txt", fixtureTable)};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramResult result = runSort(ProgramRequest{args, GetParam().input, folder.path(), {}});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tartivo-sort: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldFailureTest,
    ::testing::Values(
        FailureCase{"FieldZero", {"-k", "0"}, "", "field number is zero: invalid key definition '0'"},
        FailureCase{"EndFieldZero", {"-k1,0"}, "", "field number is zero: invalid key definition '1,0'"},
        FailureCase{"CharacterZero", {"-k1.0"}, "", "character offset is zero: invalid key definition '1.0'"},
        FailureCase{"CharacterNotANumber", {"-k", "1.x"}, "",
                    "invalid number after '.': invalid count at start of 'x'"},
        FailureCase{"FieldNotANumber", {"-k", "x"}, "",
                    "invalid number at field start: invalid count at start of 'x'"},
        FailureCase{"StrayModifier", {"-k1q"}, "", "stray character in key definition: invalid key definition '1q'"},
        FailureCase{"EmptySeparator", {"-t", ""}, "", "empty tab"},
        FailureCase{"TwoCharacterSeparator", {"-t", "ab"}, "", "multi-character tab 'ab'"},
        FailureCase{"CsvQuoteSeparator", {"--csv", "-t", "\""}, "",
                    "--csv cannot separate fields with a quote or a line break"},
        FailureCase{"CsvUnclosedQuote", {"--csv", "in.csv"}, "a,b\nc,\"d\ne\n",
                    "in.csv:2: unclosed quote in CSV record"},
        FailureCase{"BadTextInField", {"-k2", "in.csv"}, "a\n" + alef + " \xFF\n",
                    "in.csv:2: invalid UTF-8"},
        // With -z a fault is placed by its record, whatever the input's form.
        FailureCase{"ZeroTerminatedBadTextInSecondInput", {"-z", "table.txt", "in.csv"},
                    std::string("a\0b\0\xFF", 5), "in.csv:3: invalid UTF-8"},
        FailureCase{"ZeroTerminatedBadUtf16", {"-z", "table.txt", "in.csv"},
                    std::string("\xFF\xFE" "a\0\0\0\x00\xD8", 8), "in.csv:2: unpaired UTF-16 surrogate"}),
    [](const auto& info) { return info.param.name; });

// UTF-16 text with its little-endian mark.
std::string utf16WithMark(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

struct ZeroTerminatedCase {
    std::string name;
    std::vector<std::string> inputs; // files in.0, in.1, ...
    std::string expected;
};

void PrintTo(const ZeroTerminatedCase& c, std::ostream* os) {
    *os << c.name;
}

class ZeroTerminatedInputsTest : public ::testing::TestWithParam<ZeroTerminatedCase> {};

// -z reads several inputs, UTF-8 and UTF-16 alike, as GNU sort -z does: each input's last
// record ends with it; an LF is part of a record.
TEST_P(ZeroTerminatedInputsTest, SortsTheRecordsOfAll) {
    const ScratchFolder folder;
    std::vector<std::string> args{"--table", folder.write("table.txt", fixtureTable), "-z",
                                  "-t", ",", "-k2"};
    for (std::size_t i = 0; i < GetParam().inputs.size(); ++i)
        args.push_back(folder.write("in." + std::to_string(i), GetParam().inputs[i]));
    const ProgramResult result = runSort(args);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().expected);
    // The same options' check accepts what they wrote.
    EXPECT_EQ(runSort({"--table", args[1], "-z", "-t", ",", "-k2", "-c"}, result.out).exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroTerminatedInputsTest,
    ::testing::Values(
        ZeroTerminatedCase{"TwoUtf8Inputs",
                           {std::string("b,2\0a,1\0", 8), std::string("d,0\0c,3", 7)},
                           std::string("d,0\0a,1\0b,2\0c,3\0", 16)},
        ZeroTerminatedCase{"Utf16AfterUtf8",
                           {std::string("b,2\0", 4), utf16WithMark(std::string("e,9\0f,\n1\0", 9))},
                           std::string("f,\n1\0b,2\0e,9\0", 13)},
        ZeroTerminatedCase{"Utf16Alone",
                           {utf16WithMark(std::string("x,3\0y,2", 7))},
                           std::string("y,2\0x,3\0", 8)}),
    [](const auto& info) { return info.param.name; });

// -R: a random order that one --random-source repeats and another changes, with lines of
// equal keys side by side (under f, a and A are equal); a source too short or missing is
// refused with GNU sort's message.
TEST(RandomSortTest, EqualKeysTogetherInAnOrderTheSourceChooses) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    const std::string first = folder.write("first", std::string(16, 'a'));
    const std::string second = folder.write("second", std::string(16, 'b'));
    std::string input;
    for (int i = 0; i < 100; ++i) {
        const std::string number = std::to_string(i);
        input.append("x").append(number).append("\nX").append(number).append("\n");
    }
    const auto sorted = [&](const std::string& source) {
        const ProgramResult result =
            runSort({"--table", table, "-R", "-f", "--random-source=" + source}, input);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return result.out;
    };
    const std::string once = sorted(first);
    EXPECT_EQ(sorted(first), once);
    EXPECT_NE(sorted(second), once);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < once.size();) {
        const std::size_t end = once.find('\n', start);
        lines.push_back(once.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 200U);
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        EXPECT_EQ(lines[i].substr(1), lines[i + 1].substr(1)) << "apart: " << lines[i];
        numbers.push_back(lines[i].substr(1));
    }
    EXPECT_FALSE(std::is_sorted(numbers.begin(), numbers.end()));

    const std::string shortSource = folder.write("short", "abc");
    for (const auto& [source, message] :
         {std::pair{shortSource, "'" + shortSource + "': end of file"},
          std::pair{folder.path("none"), "open failed: " + folder.path("none") + ": No such file or directory"}}) {
        const ProgramResult result = runSort({"--table", table, "-R", "--random-source", source}, input);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.err, "tartivo-sort: " + message + "\n");
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
} // namespace tartivo::cli::testing
