// --keys: the key in lowercase hex, a TAB, the line; a byte-order sort on the key field
// keeps the output as it is.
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

class SortKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(SortKeysTest, WritesKeyTabLine) {
    const ScratchFolder folder;
    std::vector<std::string> args{"-t", folder.write("table.txt", fixtureTable)};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramResult result = runSort(args, GetParam().input);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortKeysTest,
    ::testing::Values(
        KeysCase{"ThreeLevels",
                 {"-k"},
                 teh + "\n" + alef + "\n",
                 "100101\t" + alef + "\n4c0101\t" + teh + "\n"},
        KeysCase{"LongOption", {"--keys"}, alef + "\n", "100101\t" + alef + "\n"},
        KeysCase{"OneLevel", {"-k", "-l", "1"}, beh + alef + "\n", "2010\t" + beh + alef + "\n"},
        KeysCase{"MarkOnSecondLevel",
                 {"-k", "-l", "2"},
                 beh + zabar + "\n",
                 "200105\t" + beh + zabar + "\n"},
        KeysCase{"ThirdLevelWeight", {"-k"}, arabicKaf + "\n", "500102\t" + arabicKaf + "\n"},
        KeysCase{"LowercaseHexDigits", {"-k", "-l", "1"}, teh + "\n", "4c\t" + teh + "\n"},
        KeysCase{"SpaceWeight", {"-k", "-l", "1"}, "\u200B \u200D\n", "41\t\u200B \u200D\n"},
        KeysCase{"EmptyKeyForUnknownAndEmpty", {"-k"}, "\u200B\r\n\n", "\t\n\t\u200B\r\n"},
        KeysCase{"WithReverseAndUnique",
                 {"-k", "-r", "-u"},
                 alef + "\n" + teh + "\n" + alef + "\n",
                 "4c0101\t" + teh + "\n100101\t" + alef + "\n"}),
    [](const auto& info) { return info.param.name; });

// The property that lets an external byte-order sort (GNU sort's merge of sorted runs, a
// distributed sort by key) put the output together.
TEST(SortKeysPropertyTest, ByteOrderSortOnKeyFieldKeepsOutput) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const std::string input = joinLines(randomLines(random, 400), true);
        const std::vector<std::string> levels{"-l" + std::to_string(1 + round % 3)};
        const ProgramResult keyed = runSort({"-t", table, "--keys", levels[0]}, input);
        ASSERT_EQ(keyed.exitStatus, 0) << keyed.err;

        const ProgramResult resorted =
            runProgram("/usr/bin/sort", {{"-t", "\t", "-k1,1", "-s"}, keyed.out, {}, {"LC_ALL=C"}});
        ASSERT_EQ(resorted.exitStatus, 0) << resorted.err;
        EXPECT_EQ(resorted.out, keyed.out) << "round " << round;
    }
}

} // namespace
} // namespace tartivo::cli::testing
