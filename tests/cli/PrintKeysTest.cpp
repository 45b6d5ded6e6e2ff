// --print-keys: each line's whole compared key (every -k key, then the tie-break) in
// lowercase hex, a TAB, the line; a byte-order sort of the output keeps it as it is.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "RandomLines.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace tartivo::cli::testing {
namespace {

struct KeysCase {
    std::string name;
    std::vector<std::string> options;
    std::string input;
    std::string expected;
};

// Test names say which case it is; the default would dump the bytes.
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(PrintKeysTest, WritesComparedKeyTabLine) {
    const ScratchFolder folder;
    std::vector<std::string> args{"--table", folder.write("table.txt", fixtureTable)};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramResult result = runSort(args, GetParam().input);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().expected);
}

// Pieces of the expected keys. A collation key's bytes 0 and 1 are written 01 01 and
// 01 02, and 00 closes it; the line order's tie-break is the length in UTF-16 units in
// eight bytes, then each unit in two.
const std::string alefKey = "10" "0102" "0102" "00";
const std::string tehKey = "4c" "0102" "0102" "00";
const std::string oneUnit = "0000000000000001";

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintKeysTest,
    ::testing::Values(
        KeysCase{"WholeLineKeyThenUnits",
                 {"--print-keys"},
                 teh + "\n" + alef + "\n",
                 alefKey + oneUnit + "0627\t" + alef + "\n" + tehKey + oneUnit + "062a\t" + teh +
                     "\n"},
        KeysCase{"OneLevel", {"--print-keys", "-l", "1"}, beh + "\n", "2000" + oneUnit + "0628\t" + beh + "\n"},
        KeysCase{"EmptyLine", {"--print-keys"}, "\n", "00" "0000000000000000\t\n"},
        KeysCase{"StablePositionInBytes",
                 {"--print-keys", "-s", "-l", "1"},
                 beh + "\n" + alef + "\n",
                 "1000" "0000000000000003\t" + alef + "\n" + "2000" "0000000000000000\t" + beh +
                     "\n"},
        // A key per field, then the whole line's key (the comma, which the table lacks,
        // placed by the engine: 57 04) and its units.
        KeysCase{"FieldKeyThenLine",
                 {"--print-keys", "-l", "1", "-t", ",", "-k2,2"},
                 alef + "," + beh + "\n",
                 "2000" "10570420" "00" "0000000000000003" "0627002c0628\t" + alef + "," + beh +
                     "\n"},
        // A reversed key and -r's last resort are turned upside down.
        KeysCase{"ReversedKey",
                 {"--print-keys", "-l", "1", "-k1,1r"},
                 beh + "\n",
                 "dfff" "2000" + oneUnit + "0628\t" + beh + "\n"},
        KeysCase{"GlobalReverse",
                 {"--print-keys", "-l", "1", "-r"},
                 beh + "\n",
                 "dfff" "fffffffffffffffe" "f9d7\t" + beh + "\n"},
        KeysCase{"UniqueByKeyUsesPosition",
                 {"--print-keys", "-l", "1", "-u", "-k1,1"},
                 beh + "\n" + beh + "\n",
                 "2000" "0000000000000000\t" + beh + "\n"}),
    [](const auto& info) { return info.param.name; });

// The property that lets an external byte-order sort (GNU sort's merge of sorted runs, a
// distributed sort by key) put the output together: LC_ALL=C sort of the printed lines
// gives them back in the same order, for field keys of every kind.
TEST(PrintKeysPropertyTest, ByteOrderSortKeepsOutput) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    const std::vector<std::vector<std::string>> optionSets{
        {},           {"-k2"},           {"-k2,2", "-k1,1r"}, {"-s", "-k1.2,1.3"},
        {"-r"},       {"-r", "-s", "-k2"}, {"-u", "-k1,1"},   {"-k2b,2", "-l", "2"},
        {"-l", "1"},  {"-t", "\xd9\x8e", "-k2"}, {"-f", "-i"}, {"-b", "-d", "-u"},
        {"-M", "-r"}, {"-k1,1R", "--random-source", folder.write("source", std::string(16, 'r'))}};
    std::mt19937 random(7);
    for (std::size_t round = 0; round < 2 * optionSets.size(); ++round) {
        const std::string input = joinLines(randomLines(random, 400), true);
        std::vector<std::string> args{"--table", table, "--print-keys"};
        const auto& options = optionSets[round % optionSets.size()];
        args.insert(args.end(), options.begin(), options.end());
        const ProgramResult keyed = runSort(args, input);
        ASSERT_EQ(keyed.exitStatus, 0) << keyed.err;

        const ProgramResult resorted = runProgram("/usr/bin/sort", {{}, keyed.out, {}, {"LC_ALL=C"}});
        ASSERT_EQ(resorted.exitStatus, 0) << resorted.err;
        EXPECT_TRUE(resorted.out == keyed.out) << "round " << round;
    }
}

// Lines of a word, a TAB and a number of 1 to 19 digits (some with leading zeros, many
// repeated), then, in the odd ones, one more line whose second field is no such number.
struct NumberColumn {
    std::size_t lines;
    std::string oddLine;
    bool oddFirst;
};

std::string numberLines(std::mt19937& random, const NumberColumn& column) {
    const std::string words[] = {alef, beh, peh + zabar, teh};
    std::string text;
    for (std::size_t i = 0; i < column.lines; ++i) {
        text += words[random() % 4] + "\t" + std::string(random() % 4 == 0 ? random() % 3 : 0, '0');
        const std::size_t digits = 1 + random() % (random() % 8 == 0 ? 17 : 3);
        for (std::size_t d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
        text += "\n";
    }
    return column.oddFirst ? column.oddLine + text : text + column.oddLine;
}

// Columns of numbers by value (n, g, h, V), -r and -u among them, on inputs small and large enough for
// two threads, all numbers or not quite.
TEST(PrintKeysPropertyTest, NumberColumnsKeepOutput) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    const std::vector<std::vector<std::string>> optionSets{
        {"-k2,2n"}, {"-k2,2nr"}, {"-u", "-k2,2n"}, {"-k2n", "-k1,1"}, {"-s", "-n", "-k2,2"},
        {"-k2,2g"}, {"-k2,2hr"}, {"-k2,2V"}, {"-u", "-n"}};
    const std::vector<NumberColumn> columns{
        {300, "", false},
        {40000, "", false},
        {40000, beh + "\t" + teh + "\n", true},                    // a header
        {40000, alef + "\t12345678901234567890\n", false},          // twenty digits
        {300, alef + "\t\n", false},                                // an empty field
    };
    std::mt19937 random(11);
    for (const NumberColumn& column : columns) {
        const std::string input = numberLines(random, column);
        for (const auto& options : optionSets) {
            std::vector<std::string> args{"--table", table, "--print-keys", "-t", "\t"};
            args.insert(args.end(), options.begin(), options.end());
            const ProgramResult keyed = runSort(args, input);
            ASSERT_EQ(keyed.exitStatus, 0) << keyed.err;
            const ProgramResult resorted =
                runProgram("/usr/bin/sort", {{}, keyed.out, {}, {"LC_ALL=C"}});
            ASSERT_EQ(resorted.exitStatus, 0) << resorted.err;
            EXPECT_TRUE(resorted.out == keyed.out)
                << options.back() << " with " << column.lines << " lines and '" << column.oddLine
                << "'";
        }
    }
}

// Lines of three TAB-separated fields from the shipped table's letters, marks that may
// follow a TAB, letters whose key changes at a word's end, digits and a joiner, with many
// ties on the second field: those are settled by the whole line, whose first bytes must
// come out as the line keys alone, however its first field ends.
TEST(PrintKeysPropertyTest, TabFieldsKeepOutputWithShippedTable) {
    const std::vector<std::string> pieces{
        "\u0627", "\u0628", "\u062A", "\u06A9", "\u06CC", "\u06D2", "\u06C1", "\u06BE",
        "\u0621", "\u0626", "\u0624", "\u0648", "\u0644", "\u0646", "\u064E", "\u0650",
        "\u0651", "\u0654", "\u0670", "1",      "\u06F1", "0",      "\u200C", " "};
    const std::vector<std::string> ends{"\u0626", "\u0654", "\u06CC", "\u06C1", "\u0650", ""};
    // Words of about eight first-level bytes, so that how the first field ends decides.
    const std::vector<std::string> stems{"\u0627\u0648\u06CC\u0632\u0648\u06A9\u0648",
                                         "\u0628\u0627\u062A\u0646\u06CC\u0644"};
    std::mt19937 random(5);
    std::string input;
    for (int line = 0; line < 3000; ++line) {
        input += stems[random() % stems.size()] + ends[random() % ends.size()];
        if (random() % 2 == 0)
            input += pieces[random() % pieces.size()];
        input += "\t" + pieces[random() % 3] + "\t";
        for (std::size_t i = random() % 7; i > 0; --i)
            input += pieces[random() % pieces.size()];
        input += "\n";
    }
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{"-k2,2"}, {"-k2,2", "-r"}, {"-k3,3n"}, {"-k2,2", "-l", "2"}}) {
        std::vector<std::string> args{"--print-keys", "-t", "\t"};
        args.insert(args.end(), options.begin(), options.end());
        const ProgramResult keyed = runSort(args, input);
        ASSERT_EQ(keyed.exitStatus, 0) << keyed.err;
        const ProgramResult resorted = runProgram("/usr/bin/sort", {{}, keyed.out, {}, {"LC_ALL=C"}});
        ASSERT_EQ(resorted.exitStatus, 0) << resorted.err;
        EXPECT_TRUE(resorted.out == keyed.out) << options.back();
    }
}

} // namespace
} // namespace tartivo::cli::testing
