// The whole-line sort is the record plan without -k: the fast path it takes when no option
// changes keys or records gives the order the record sort gives, given an option that
// sends the lines through the record sort without changing their keys (-t). --check
// follows that one order, on either path, and finds the same first disorder.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "RandomLines.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace tartivo::cli::testing {
namespace {

// Lines enough to be sorted on two threads (more than 256 KB) or a few hundred.
std::string randomText(std::mt19937& random, bool large) {
    std::string text;
    do
        text += joinLines(randomLines(random, 300), true);
    while (large && text.size() < (std::size_t{1} << 19));
    return text;
}

TEST(WholeLinePlanTest, FastPathAndRecordSortAgree) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    std::mt19937 random(20261216);
    std::bernoulli_distribution coin(0.5);
    for (int round = 0; round < 24; ++round) {
        const std::string text = randomText(random, round % 8 == 7);
        std::vector<std::string> options{"--table", table, "-l" + std::to_string(1 + round % 3)};
        for (const char* option : {"-r", "-u", "-n"})
            if (coin(random))
                options.push_back(option);
        std::vector<std::string> throughRecords = options;
        throughRecords.insert(throughRecords.end(), {"-t", "\t"});
        SCOPED_TRACE(::testing::PrintToString(options) + " round " + std::to_string(round));

        const ProgramResult fast = runSort(options, text);
        const ProgramResult records = runSort(throughRecords, text);
        ASSERT_EQ(fast.exitStatus, 0) << fast.err;
        ASSERT_EQ(records.exitStatus, 0) << records.err;
        EXPECT_EQ(fast.out, records.out);

        options.push_back("-c");
        throughRecords.push_back("-c");
        EXPECT_EQ(runSort(options, fast.out).exitStatus, 0);
        const ProgramResult fastCheck = runSort(options, text);
        const ProgramResult recordCheck = runSort(throughRecords, text);
        EXPECT_EQ(fastCheck.exitStatus, recordCheck.exitStatus);
        EXPECT_EQ(fastCheck.err, recordCheck.err);
    }
}

} // namespace
} // namespace tartivo::cli::testing
