// tartivo-sort given more input than its memory holds: a message naming the input and exit
// status 2, not an abort, and standard output and the -o file left alone.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tartivo::cli::testing {
namespace {

// AddressSanitizer reserves terabytes of address space at start-up, so an address-space
// limit stops a sanitized program before main.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitized = true;
#elif defined(__has_feature)
constexpr bool addressSanitized = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitized = false;
#endif

// Address space for the program: ample for a small input, far too little for the big ones.
constexpr const char* addressSpaceKiB = "32768";

// Runs tartivo-sort with args under the limit.
ProgramResult runLimited(const std::vector<std::string>& args) {
    ProgramRequest request;
    request.args = {"-c", std::string("ulimit -v ") + addressSpaceKiB + " && exec \"$0\" \"$@\"",
                    sortProgramPath()};
    request.args.insert(request.args.end(), args.begin(), args.end());
    return runProgram("/bin/sh", request);
}

// megabytes of line repeated.
std::string repeated(const std::string& line, std::size_t megabytes) {
    std::string text;
    text.reserve(megabytes << 20);
    while (text.size() + line.size() <= megabytes << 20)
        text += line;
    return text;
}

// Lines of one letter each: every byte of input costs the sorter dozens of bytes.
std::string lines(std::size_t megabytes) {
    return repeated(beh + "\n", megabytes);
}

class MemoryLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (addressSanitized)
            GTEST_SKIP() << "an address-space limit stops AddressSanitizer itself";
        table = folder.write("table.txt", fixtureTable);
    }

    ScratchFolder folder;
    std::string table;
};

TEST_F(MemoryLimitTest, SmallInputSortsUnderTheLimit) {
    const std::string input = folder.write("small.txt", teh + "\n" + alef + "\n");
    const ProgramResult result = runLimited({"--table", table, input});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, alef + "\n" + teh + "\n");
}

// 4 MiB are read and checked within the limit; their records are not.
TEST_F(MemoryLimitTest, InputTooLargeToSortIsReportedByName) {
    const std::string input = folder.write("big.txt", lines(4));
    const ProgramResult result = runLimited({"--table", table, input});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tartivo-sort: " + input + ": not enough memory to sort it\n");
}

// 48 MiB do not even fit into the address space, mapped or read.
TEST_F(MemoryLimitTest, InputTooLargeToReadIsReportedByName) {
    const std::string output = folder.write("sorted.txt", "kept\n");
    const std::string input = folder.write("huge.txt", lines(48));
    const ProgramResult result = runLimited({"--table", table, "-o", output, input});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tartivo-sort: " + input + ": not enough memory to read it\n");
    EXPECT_EQ(folder.read("sorted.txt"), "kept\n");
}

// A table of millions of contraction lines for one letter: far larger than any table, it is
// refused by its size before it is read.
TEST_F(MemoryLimitTest, TableTooLargeToLoadIsReportedByName) {
    const std::string bigTable = folder.write(
        "big-table.txt", fixtureTable + repeated("[0627,0628][0001,0001,0001]\r\n", 48));
    const std::string input = folder.write("small.txt", teh + "\n" + alef + "\n");
    const ProgramResult result = runLimited({"--table", bigTable, input});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "tartivo-sort: " + bigTable + ": not a valid collation table: larger than 16 MB\n");
}

} // namespace
} // namespace tartivo::cli::testing
