// Whatever the lines and options (field keys among them), the output holds exactly the
// input lines (each distinct line once with -u), and --check with the same options accepts
// it.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "RandomLines.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tartivo::cli::testing {
namespace {

TEST(PermutationPropertyTest, OutputIsThePermutationThatCheckAccepts) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    std::mt19937 random(20261215);
    std::bernoulli_distribution coin(0.5);
    for (int round = 0; round < 60; ++round) {
        const std::vector<std::string> lines = randomLines(random, 300);
        // An empty last line exists only through its line feed.
        const bool finalLineFeed = coin(random) || (!lines.empty() && lines.back().empty());
        std::vector<std::string> options{"--table", table, "-l" + std::to_string(1 + round % 3)};
        if (coin(random))
            options.push_back("-r");
        const bool unique = coin(random);
        if (unique)
            options.push_back("-u");
        // Field keys, which --check follows too (-u with them is unique by key, not line).
        if (!unique && round % 3 == 1)
            options.push_back("-k2");
        if (!unique && round % 3 == 2)
            options.insert(options.end(), {"-s", "-k1.2"});
        SCOPED_TRACE(::testing::PrintToString(options) + " round " + std::to_string(round));

        const ProgramResult sorted = runSort(options, joinLines(lines, finalLineFeed));
        ASSERT_EQ(sorted.exitStatus, 0) << sorted.err;

        std::vector<std::string> expected = lines;
        std::sort(expected.begin(), expected.end());
        if (unique)
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        std::vector<std::string> got = splitLines(sorted.out);
        ASSERT_TRUE(sorted.out.empty() || sorted.out.back() == '\n');
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);

        options.push_back("-c");
        const ProgramResult checked = runSort(options, sorted.out);
        EXPECT_EQ(checked.exitStatus, 0) << checked.err;
    }
}

} // namespace
} // namespace tartivo::cli::testing
