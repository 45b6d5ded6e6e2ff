// Without -t the table comes from the working directory, else from beside the program.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace tartivo::cli::testing {
namespace {

TEST(DefaultTableTest, TableInWorkingDirectoryWins) {
    const ScratchFolder folder;
    // The fixture orders peh before teh, which no code-point order does.
    folder.write("UrduCollationTable.txt", fixtureTable);
    const ProgramResult result =
        runSort(ProgramRequest{{}, teh + "\n" + peh + "\n", folder.path(), {}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, peh + "\n" + teh + "\n");
}

TEST(DefaultTableTest, BadTableInWorkingDirectoryIsReportedByName) {
    const ScratchFolder folder;
    folder.write("UrduCollationTable.txt", "");
    const ProgramResult result = runSort(ProgramRequest{{}, alef + "\n", folder.path(), {}});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "tartivo-sort: UrduCollationTable.txt: not a valid collation table\n");
    EXPECT_EQ(result.out, "");
}

// The build tree keeps the shipped table where an installation does, so the program
// finds it from any working directory.
TEST(DefaultTableTest, ShippedTableFoundFromAnyFolder) {
    const ScratchFolder folder;
    const ProgramResult result = runSort(
        ProgramRequest{{}, teh + "\n" + peh + "\n" + beh + "\n" + alef + "\n", folder.path(), {}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, alef + "\n" + beh + "\n" + peh + "\n" + teh + "\n");
}

} // namespace
} // namespace tartivo::cli::testing
