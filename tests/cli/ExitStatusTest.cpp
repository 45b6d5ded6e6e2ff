// Exit statuses and messages: trouble (2) writes nothing to standard output, --check
// reports the first line out of order (1).
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tartivo::cli::testing {
namespace {

struct StatusCase {
    std::string name;
    std::vector<std::string> args;
    std::map<std::string, std::string> files; // created in the working folder
    std::string input;
    int exitStatus = 0;
    std::string err;          // the whole of standard error,
    bool errIsPrefix = false; // or only its start
};

// Test names say which case it is; the default would dump the bytes.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<StatusCase> statusCases() {
    const std::string ordered = alef + "\n" + beh + "\n" + teh + "\n";
    const std::string twoOff = alef + "\n" + teh + "\n" + beh + "\n" + alef + "\n";
    const std::string table = "table.txt";
    return {
        // Input that cannot be read or is not text.
        {"MissingInput",
         {"-t", table, "missing.txt"},
         {},
         "",
         2,
         "tartivo-sort: missing.txt: No such file or directory\n"},
        {"FolderAsInput",
         {"-t", table, "sub"},
         {{"sub/x.txt", ""}},
         "",
         2,
         "tartivo-sort: sub: Is a directory\n"},
        {"MissingSecondInputWritesNothing",
         {"-t", table, "in.txt", "missing.txt"},
         {{"in.txt", ordered}},
         "",
         2,
         "tartivo-sort: missing.txt: No such file or directory\n"},
        {"InvalidUtf8NamesFileAndLine",
         {"-t", table, "in.txt", "bad.txt"},
         {{"in.txt", ordered}, {"bad.txt", alef + "\n" + beh + "\n\xD8" + "\n"}},
         "",
         2,
         "tartivo-sort: bad.txt:3: invalid UTF-8\n"},
        {"InvalidUtf8OnStandardInput",
         {"-t", table},
         {},
         "\n\x80",
         2,
         "tartivo-sort: -:2: invalid UTF-8\n"},
        {"NulByteInUtf8",
         {"-t", table, "bad.txt"},
         {{"bad.txt", alef + "\n" + beh + std::string(1, '\0') + "\n"}},
         "",
         2,
         "tartivo-sort: bad.txt:2: NUL character in text\n"},
        {"LoneSurrogateInUtf16LittleEndian",
         {"-t", table, "bad.txt"},
         {{"bad.txt", std::string("\xFF\xFE\x27\x06\x0A\x00\x0A\x00\x00\xD8\x0A\x00", 12)}},
         "",
         2,
         "tartivo-sort: bad.txt:3: unpaired UTF-16 surrogate\n"},
        {"LoneLowSurrogateInUtf16BigEndian",
         {"-t", table, "bad.txt"},
         {{"bad.txt", std::string("\xFE\xFF\x06\x27\xDC\x00\x00\x0A", 8)}},
         "",
         2,
         "tartivo-sort: bad.txt:1: unpaired UTF-16 surrogate\n"},
        {"NulInUtf16",
         {"-t", table, "bad.txt"},
         {{"bad.txt", std::string("\xFF\xFE\x0A\x00\x00\x00", 6)}},
         "",
         2,
         "tartivo-sort: bad.txt:2: NUL character in text\n"},
        // Tables that cannot be used.
        {"MissingTable",
         {"-t", "nope.txt"},
         {},
         ordered,
         2,
         "tartivo-sort: nope.txt: cannot open collation table: No such file or directory\n"},
        {"EmptyTableName",
         {"-t", ""},
         {},
         ordered,
         2,
         "tartivo-sort: : cannot open collation table: No such file or directory\n"},
        {"EmptyTableRejected",
         {"-t", "empty.txt"},
         {{"empty.txt", ""}},
         ordered,
         2,
         "tartivo-sort: empty.txt: not a valid collation table\n"},
        {"TableWithEmptyWeightsRejected",
         {"-t", "bad.txt"},
         {{"bad.txt", "1=\r\n[0627]]\r\n"}},
         ordered,
         2,
         "tartivo-sort: bad.txt: not a valid collation table\n"},
        {"HeaderOnlyTableRejected",
         {"-t", "bad.txt"},
         {{"bad.txt", "1=\r\n"}},
         ordered,
         2,
         "tartivo-sort: bad.txt: not a valid collation table: it has no letter entries\n"},
        {"TextFileAsTableRejected",
         {"-t", "bad.txt"},
         {{"bad.txt", "# Notes\nroot:x:0:0=\n[zz]\n"}},
         ordered,
         2,
         "tartivo-sort: bad.txt: not a valid collation table: it has no letter entries\n"},
        {"FolderAsTable",
         {"-t", "sub"},
         {{"sub/x.txt", ""}},
         ordered,
         2,
         "tartivo-sort: sub: cannot open collation table: Is a directory\n"},
        // Usage.
        {"UnknownOption", {"-t", table, "--bogus"}, {}, "", 2, "tartivo-sort: ", true},
        {"LevelZero", {"-t", table, "-l", "0"}, {}, "", 2, "tartivo-sort: ", true},
        {"LevelFour", {"-t", table, "--levels=4"}, {}, "", 2, "tartivo-sort: ", true},
        {"LevelNotANumber", {"-t", table, "-l", "x"}, {}, "", 2, "tartivo-sort: ", true},
        {"CheckWithOutput",
         {"-t", table, "-c", "-o", "out.txt"},
         {},
         "",
         2,
         "tartivo-sort: ",
         true},
        {"CheckWithKeys", {"-t", table, "-c", "-k"}, {}, "", 2, "tartivo-sort: ", true},
        {"CheckWithTwoFiles",
         {"-t", table, "-c", "a.txt", "b.txt"},
         {{"a.txt", ordered}, {"b.txt", ordered}},
         "",
         2,
         "tartivo-sort: extra operand 'b.txt' not allowed with --check\n"},
        // --check.
        {"CheckSorted", {"-t", table, "-c", "in.txt"}, {{"in.txt", ordered}}, "", 0, ""},
        {"CheckSortedWithDuplicates",
         {"-t", table, "--check", "in.txt"},
         {{"in.txt", alef + "\n" + alef + "\n"}},
         "",
         0,
         ""},
        {"CheckEmpty", {"-t", table, "-c", "in.txt"}, {{"in.txt", ""}}, "", 0, ""},
        {"CheckReportsFirstDisorder",
         {"-t", table, "-c", "in.txt"},
         {{"in.txt", twoOff}},
         "",
         1,
         "tartivo-sort: in.txt:3: disorder: " + beh + "\n"},
        {"CheckStandardInput",
         {"-t", table, "-c"},
         {},
         teh + "\n" + alef + "\n",
         1,
         "tartivo-sort: -:2: disorder: " + alef + "\n"},
        {"CheckLastLineWithoutLineFeed",
         {"-t", table, "-c", "in.txt"},
         {{"in.txt", beh + "\n" + alef}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + alef + "\n"},
        {"CheckReverse",
         {"-t", table, "-c", "-r", "in.txt"},
         {{"in.txt", ordered}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + beh + "\n"},
        {"CheckReverseSorted",
         {"-t", table, "-cr", "in.txt"},
         {{"in.txt", teh + "\n" + beh + "\n"}},
         "",
         0,
         ""},
        {"CheckUniqueRejectsDuplicates",
         {"-t", table, "-c", "-u", "in.txt"},
         {{"in.txt", alef + "\n" + beh + "\n" + beh + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:3: disorder: " + beh + "\n"},
        {"CheckUsesLevels",
         {"-t", table, "-c", "-l", "2", "in.txt"},
         {{"in.txt", keheh + "\n" + arabicKaf + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + arabicKaf + "\n"},
        {"CheckLevelThree",
         {"-t", table, "-c", "-l", "3", "in.txt"},
         {{"in.txt", keheh + "\n" + arabicKaf + "\n"}},
         "",
         0,
         ""},
        {"CheckLeadingEmptyLineIsSorted",
         {"-t", table, "-c", "in.txt"},
         {{"in.txt", "\n" + alef + "\n"}},
         "",
         0,
         ""},
    };
}

class ExitStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatusTest, StatusAndMessage) {
    const StatusCase& c = GetParam();
    const ScratchFolder folder;
    folder.write("table.txt", fixtureTable);
    std::filesystem::create_directory(folder.path("sub"));
    for (const auto& [name, bytes] : c.files)
        folder.write(name, bytes);

    const ProgramResult result = runSort({c.args, c.input, folder.path(), {}});

    EXPECT_EQ(result.exitStatus, c.exitStatus);
    if (c.errIsPrefix)
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << result.err;
    else
        EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(folder.path("out.txt")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitStatusTest, ::testing::ValuesIn(statusCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SortProgramInfoTest, VersionNamesProgramAndProjectVersion) {
    const ProgramResult result = runSort({"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "tartivo-sort (Tartivo) " TARTIVO_VERSION "\n");
}

TEST(SortProgramInfoTest, HelpListsEveryOption) {
    const ProgramResult result = runSort({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    for (const char* option : {"--table", "--output", "--reverse", "--unique", "--levels", "--keys",
                               "--check", "--version"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

} // namespace
} // namespace tartivo::cli::testing
