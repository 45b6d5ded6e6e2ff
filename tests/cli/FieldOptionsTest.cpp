// GNU sort's field options: -t, -k with its positions and modifiers, -s, -u with -k, -z,
// --csv, -n and -d, on the fixture table (alef < beh < peh < teh < keheh).
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tartivo::cli::testing
