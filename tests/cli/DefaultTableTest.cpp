// Without --table the table shipped beside the program is used, from any working directory;
// a table that happens to lie in the working directory changes nothing.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace tartivo::cli::testing {
namespace {

TEST(DefaultTableTest, TableInWorkingDirectoryIsIgnored) {
    const ScratchFolder folder;
    // Empty, so that using it would fail; the fixture's order would not tell (it agrees
    // with the shipped one on these letters).
    folder.write("UrduCollationTable.txt", "");
    const ProgramResult result =
        runSort(ProgramRequest{{}, teh + "\n" + peh + "\n", folder.path(), {}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, peh + "\n" + teh + "\n");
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

TEST(DefaultTableTest, TableOptionHasNoShortForm) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    // -t is the field separator now: a file name is two characters or more.
    const ProgramResult result = runSort({"-t", table}, alef + "\n");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "tartivo-sort: multi-character tab '" + table + "'\n");
}

} // namespace
} // namespace tartivo::cli::testing
