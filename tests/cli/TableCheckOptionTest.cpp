// tartivo-sort --check-table FILE: findings on standard output as FILE:LINE: text, and the
// exit status says clean (0), findings (1) or an unreadable file or bad usage (2).
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tartivo::cli::testing {
namespace {

const std::string cleanTable = "2=\r\n"
                               "[0627][0064,0005,0005]\r\n"
                               "[0628][0066,0005,0005]\r\n";
const std::string faultyTable = "2=\r\n"
                                "[0627][0064,0005,0005]\r\n"
                                "[0628][0166,0005,0005]\r\n"
                                "[0627][0065,0005,0005]\r\n";

struct CheckCase {
    std::string name;
    std::vector<std::string> args;
    int exitStatus = 0;
    std::vector<std::string> outLines; // each a prefix of one line of standard output
    // A prefix of standard error, as for NoFileName, which fixes just the program's name; empty
    // means that nothing may be written there.
    std::string err;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// CheckCase.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<CheckCase> checkCases() {
    return {
        {"Clean", {"--check-table", "clean.txt"}, 0, {}, ""},
        {"CleanWithEqualsForm", {"--check-table=clean.txt"}, 0, {}, ""},
        {"Findings",
         {"--check-table", "faulty.txt"},
         1,
         {"faulty.txt:1: the header declares 0x02 lists but the lines open 0x03",
          "faulty.txt:3: first-level weight 0x166 is above 0xFF, and the loader keeps its low "
          "byte 0x66",
          "faulty.txt:4: a second own line for U+0627 (the first is on line 2)"},
         ""},
        {"OtherOptionsDoNotMatter",
         {"-r", "--check-table", "faulty.txt", "-l", "2"},
         1,
         {"faulty.txt:1:", "faulty.txt:3:", "faulty.txt:4:"},
         ""},
        {"MissingFile",
         {"--check-table", "missing.txt"},
         2,
         {},
         "tartivo-sort: missing.txt: No such file or directory\n"},
        {"Folder", {"--check-table", "sub"}, 2, {}, "tartivo-sort: sub: Is a directory\n"},
        {"NoFileName", {"--check-table"}, 2, {}, "tartivo-sort: "},
        {"ExtraOperand",
         {"--check-table", "clean.txt", "words.txt"},
         2,
         {},
         "tartivo-sort: extra operand 'words.txt' not allowed with --check-table\n"},
    };
}

class TableCheckOptionTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TableCheckOptionTest, StatusAndReport) {
    const CheckCase& c = GetParam();
    const ScratchFolder folder;
    folder.write("clean.txt", cleanTable);
    folder.write("faulty.txt", faultyTable);
    folder.write("words.txt", "\u0628\n\u0627\n");
    // A real folder for the Folder case, which expects a different message from the one for a
    // missing file.
    std::filesystem::create_directory(folder.path("sub"));

    const ProgramResult result = runSort({c.args, "", folder.path(), {}});

    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << result.err;
    // An empty prefix matches any text, so the comparison above proves nothing for these cases and
    // silence is checked separately.
    if (c.err.empty()) {
        EXPECT_EQ(result.err, "");
    }
    std::vector<std::string> outLines;
    for (std::size_t start = 0; start < result.out.size();) {
        const std::size_t end = result.out.find('\n', start);
        // Has to stop the test: end + 1 would wrap from npos to 0 and the loop would start over
        // for ever.
        ASSERT_NE(end, std::string::npos) << "unterminated line: " << result.out;
        outLines.push_back(result.out.substr(start, end - start));
        start = end + 1;
    }
    // The loop below indexes both lists with one counter, so differing sizes must end the test
    // here.
    ASSERT_EQ(outLines.size(), c.outLines.size()) << result.out;
    for (std::size_t i = 0; i < outLines.size(); ++i)
        EXPECT_EQ(outLines[i].substr(0, c.outLines[i].size()), c.outLines[i]);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableCheckOptionTest, ::testing::ValuesIn(checkCases()),
                         [](const auto& info) { return info.param.name; });

// The parameterised tests are registered as Cases/TableCheckOptionTest, so this plain test can use
// the same suite name without mixing with them.
TEST(TableCheckOptionTest, HelpNamesTheOption) {
    const ProgramResult result = runSort({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("--check-table"), std::string::npos);
}

} // namespace
} // namespace tartivo::cli::testing
