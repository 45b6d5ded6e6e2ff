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

// Runs the sort program once for each row of a list of cases and compares its exit status and
// standard error with what the row expects. A row gives the arguments, the files and standard
// input to set up, and either the whole message or only its start. One test body serves them all:
// it fills a scratch folder, runs the program inside it, and also requires that standard output
// stays empty and that no out.txt appears. Every row must therefore be a refusal or a -c run,
// because a plain successful sort would print its lines. The --version and --help tests do print
// and so stand apart.
struct StatusCase {
    std::string name;
    std::vector<std::string> args;
    // A name may lie under sub/, since the test body creates that folder before it writes these
    // files.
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
    // The name is relative, as the other file names in the rows are, and works because the program
    // runs inside the scratch folder. Messages can then be compared whole, with no path that
    // changes from run to run.
    const std::string table = "table.txt";
    return {
        // Input that cannot be read or is not text.
        {"MissingInput",
         {"--table", table, "missing.txt"},
         {},
         "",
         2,
         "tartivo-sort: cannot read: missing.txt: No such file or directory\n"},
        {"FolderAsInput",
         {"--table", table, "sub"},
         {{"sub/x.txt", ""}},
         "",
         2,
         "tartivo-sort: read failed: sub: Is a directory\n"},
        {"MissingSecondInputWritesNothing",
         {"--table", table, "in.txt", "missing.txt"},
         {{"in.txt", ordered}},
         "",
         2,
         "tartivo-sort: cannot read: missing.txt: No such file or directory\n"},
        {"InvalidUtf8NamesFileAndLine",
         {"--table", table, "in.txt", "bad.txt"},
         {{"in.txt", ordered}, {"bad.txt", alef + "\n" + beh + "\n\xD8" + "\n"}},
         "",
         2,
         "tartivo-sort: bad.txt:3: invalid UTF-8\n"},
        {"InvalidUtf8OnStandardInput",
         {"--table", table},
         {},
         "\n\x80",
         2,
         "tartivo-sort: -:2: invalid UTF-8\n"},
        {"NulByteInUtf8",
         {"--table", table, "bad.txt"},
         {{"bad.txt", alef + "\n" + beh + std::string(1, '\0') + "\n"}},
         "",
         2,
         "tartivo-sort: bad.txt:2: NUL character in text\n"},
        {"LoneSurrogateInUtf16LittleEndian",
         {"--table", table, "bad.txt"},
         {{"bad.txt", std::string("\xFF\xFE\x27\x06\x0A\x00\x0A\x00\x00\xD8\x0A\x00", 12)}},
         "",
         2,
         "tartivo-sort: bad.txt:3: unpaired UTF-16 surrogate\n"},
        {"LoneLowSurrogateInUtf16BigEndian",
         {"--table", table, "bad.txt"},
         {{"bad.txt", std::string("\xFE\xFF\x06\x27\xDC\x00\x00\x0A", 8)}},
         "",
         2,
         "tartivo-sort: bad.txt:1: unpaired UTF-16 surrogate\n"},
        {"NulInUtf16",
         {"--table", table, "bad.txt"},
         {{"bad.txt", std::string("\xFF\xFE\x0A\x00\x00\x00", 6)}},
         "",
         2,
         "tartivo-sort: bad.txt:2: NUL character in text\n"},
        // Tables that cannot be used.
        {"MissingTable",
         {"--table", "nope.txt"},
         {},
         ordered,
         2,
         "tartivo-sort: nope.txt: cannot open collation table: No such file or directory\n"},
        {"EmptyTableName",
         {"--table", ""},
         {},
         ordered,
         2,
         "tartivo-sort: : cannot open collation table: No such file or directory\n"},
        {"EmptyTableRejected",
         {"--table", "empty.txt"},
         {{"empty.txt", ""}},
         ordered,
         2,
         "tartivo-sort: empty.txt: not a valid collation table\n"},
        {"TableWithEmptyWeightsRejected",
         {"--table", "bad.txt"},
         {{"bad.txt", "1=\r\n[0627]]\r\n"}},
         ordered,
         2,
         "tartivo-sort: bad.txt: not a valid collation table\n"},
        {"HeaderOnlyTableRejected",
         {"--table", "bad.txt"},
         {{"bad.txt", "1=\r\n"}},
         ordered,
         2,
         "tartivo-sort: bad.txt: not a valid collation table: it has no letter entries\n"},
        {"TextFileAsTableRejected",
         {"--table", "bad.txt"},
         {{"bad.txt", "# Notes\nroot:x:0:0=\n[zz]\n"}},
         ordered,
         2,
         "tartivo-sort: bad.txt: not a valid collation table: it has no letter entries\n"},
        {"FolderAsTable",
         {"--table", "sub"},
         {{"sub/x.txt", ""}},
         ordered,
         2,
         "tartivo-sort: sub: cannot open collation table: Is a directory\n"},
        // Usage.
        {"UnknownOption", {"--table", table, "--bogus"}, {}, "", 2, "tartivo-sort: ", true},
        {"LevelZero", {"--table", table, "-l", "0"}, {}, "", 2, "tartivo-sort: ", true},
        {"LevelFour", {"--table", table, "--levels=4"}, {}, "", 2, "tartivo-sort: ", true},
        {"LevelNotANumber", {"--table", table, "-l", "x"}, {}, "", 2, "tartivo-sort: ", true},
        {"CheckWithOutput",
         {"--table", table, "-c", "-o", "out.txt"},
         {},
         "",
         2,
         "tartivo-sort: ",
         true},
        {"CheckWithKeys", {"--table", table, "-c", "--print-keys"}, {}, "", 2, "tartivo-sort: ", true},
        {"CheckWithTwoFiles",
         {"--table", table, "-c", "a.txt", "b.txt"},
         {{"a.txt", ordered}, {"b.txt", ordered}},
         "",
         2,
         "tartivo-sort: extra operand 'b.txt' not allowed with -c\n"},
        // --check.
        {"CheckSorted", {"--table", table, "-c", "in.txt"}, {{"in.txt", ordered}}, "", 0, ""},
        {"CheckSortedWithDuplicates",
         {"--table", table, "--check", "in.txt"},
         {{"in.txt", alef + "\n" + alef + "\n"}},
         "",
         0,
         ""},
        {"CheckEmpty", {"--table", table, "-c", "in.txt"}, {{"in.txt", ""}}, "", 0, ""},
        {"CheckReportsFirstDisorder",
         {"--table", table, "-c", "in.txt"},
         {{"in.txt", twoOff}},
         "",
         1,
         "tartivo-sort: in.txt:3: disorder: " + beh + "\n"},
        {"CheckStandardInput",
         {"--table", table, "-c"},
         {},
         teh + "\n" + alef + "\n",
         1,
         "tartivo-sort: -:2: disorder: " + alef + "\n"},
        {"CheckLastLineWithoutLineFeed",
         {"--table", table, "-c", "in.txt"},
         {{"in.txt", beh + "\n" + alef}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + alef + "\n"},
        {"CheckReverse",
         {"--table", table, "-c", "-r", "in.txt"},
         {{"in.txt", ordered}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + beh + "\n"},
        {"CheckReverseSorted",
         {"--table", table, "-cr", "in.txt"},
         {{"in.txt", teh + "\n" + beh + "\n"}},
         "",
         0,
         ""},
        {"CheckUniqueRejectsDuplicates",
         {"--table", table, "-c", "-u", "in.txt"},
         {{"in.txt", alef + "\n" + beh + "\n" + beh + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:3: disorder: " + beh + "\n"},
        {"CheckUsesLevels",
         {"--table", table, "-c", "-l", "2", "in.txt"},
         {{"in.txt", keheh + "\n" + arabicKaf + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + arabicKaf + "\n"},
        {"CheckLevelThree",
         {"--table", table, "-c", "-l", "3", "in.txt"},
         {{"in.txt", keheh + "\n" + arabicKaf + "\n"}},
         "",
         0,
         ""},
        {"CheckLeadingEmptyLineIsSorted",
         {"--table", table, "-c", "in.txt"},
         {{"in.txt", "\n" + alef + "\n"}},
         "",
         0,
         ""},
        // --check with the field options, as GNU sort -c: by the keys, then the last resort.
        {"CheckByKey",
         {"--table", table, "-c", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt", teh + "\t" + alef + "\n" + alef + "\t" + beh + "\n"}},
         "",
         0,
         ""},
        {"CheckByKeyReportsDisorder",
         {"--table", table, "-c", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt", alef + "\t" + beh + "\n" + teh + "\t" + alef + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + teh + "\t" + alef + "\n"},
        {"CheckEqualKeysByWholeLine",
         {"--table", table, "-c", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt", teh + "\t" + alef + "\n" + beh + "\t" + alef + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + beh + "\t" + alef + "\n"},
        {"CheckStableKeepsEqualKeys",
         {"--table", table, "-c", "-s", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt", teh + "\t" + alef + "\n" + beh + "\t" + alef + "\n"}},
         "",
         0,
         ""},
        {"CheckUniqueByKeyRejectsEqualKeys",
         {"--table", table, "-c", "-u", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt", beh + "\t" + alef + "\n" + teh + "\t" + alef + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + teh + "\t" + alef + "\n"},
        // Copies of a line follow it; the line after them is compared with the last copy.
        {"CheckAcceptsCopies",
         {"--table", table, "-c", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt",
           beh + "\t" + alef + "\n" + beh + "\t" + alef + "\n" + teh + "\t" + alef + "\n"}},
         "",
         0,
         ""},
        {"CheckComparesTheLineAfterCopies",
         {"--table", table, "-c", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt",
           teh + "\t" + alef + "\n" + teh + "\t" + alef + "\n" + beh + "\t" + alef + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:3: disorder: " + beh + "\t" + alef + "\n"},
        {"CheckStableAcceptsCopies",
         {"--table", table, "-c", "-s", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt",
           teh + "\t" + alef + "\n" + teh + "\t" + alef + "\n" + beh + "\t" + alef + "\n"}},
         "",
         0,
         ""},
        {"CheckUniqueByKeyRejectsCopies",
         {"--table", table, "-c", "-u", "-t", "\t", "-k2,2", "in.txt"},
         {{"in.txt", beh + "\t" + alef + "\n" + beh + "\t" + alef + "\n"}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + beh + "\t" + alef + "\n"},
        {"CheckNumericReversedKey",
         {"--table", table, "-c", "-k2,2nr", "in.txt"},
         {{"in.txt", alef + " 10\n" + alef + " 9\n" + beh + " 11\n"}},
         "",
         1,
         "tartivo-sort: in.txt:3: disorder: " + beh + " 11\n"},
        {"CheckZeroTerminatedCountsRecords",
         {"--table", table, "-c", "-z", "in.txt"},
         {{"in.txt", teh + "\n" + alef + std::string(1, '\0') + beh + std::string(1, '\0')}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + beh + "\n"},
        {"CheckCsvQuotedSeparator",
         {"--table", table, "-c", "--csv", "-k2,2", "in.txt"},
         {{"in.txt", teh + ",\"" + alef + "," + teh + "\"\n" + alef + ",\"" + alef + "," + beh + "\"\n"}},
         "",
         1,
         "tartivo-sort: in.txt:2: disorder: " + alef + ",\"" + alef + "," + beh + "\"\n"},
        {"CheckCsvUnclosedQuote",
         {"--table", table, "-c", "--csv", "in.txt"},
         {{"in.txt", alef + "\n\"" + beh + "\n"}},
         "",
         2,
         "tartivo-sort: in.txt:2: unclosed quote in CSV record\n"},
        {"CheckFieldsRefusesBadText",
         {"--table", table, "-c", "-k1,1", "in.txt"},
         {{"in.txt", alef + "\n\xff\n"}},
         "",
         2,
         "tartivo-sort: in.txt:2: invalid UTF-8\n"},
    };
}

// The class adds nothing to the gtest base; it ties StatusCase to TEST_P as the parameter type.
// Cases share no state through it.
class ExitStatusTest : public ::testing::TestWithParam<StatusCase> {};

// The folder is filled first, in a fixed order, then the program runs once and everything is
// judged from its result and from what it left in the folder.
TEST_P(ExitStatusTest, StatusAndMessage) {
    const StatusCase& c = GetParam();
    const ScratchFolder folder;
    folder.write("table.txt", fixtureTable);
    // This has to come before the loop, because some rows put a file at sub/x.txt. Those rows then
    // pass sub itself as an input or as the table, to see a folder refused with "Is a directory".
    std::filesystem::create_directory(folder.path("sub"));
    for (const auto& [name, bytes] : c.files)
        folder.write(name, bytes);

    // The braces hold the arguments, standard input and the working folder, with the last field
    // left empty. Without the working folder the relative names in the rows would not be found,
    // and rows that expect "No such file or directory" could pass for the wrong reason.
    const ProgramResult result = runSort({c.args, c.input, folder.path(), {}});

    // The checks from here on are EXPECT and not ASSERT, so a wrong status still lets the message
    // be compared and shown.
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    // A prefix row such as UnknownOption fixes only the 14 characters of "tartivo-sort: " and
    // leaves the wording after them free. If the program wrote less than that, substr returns the
    // shorter text and the comparison fails; it does not throw, as the start position is 0. The
    // full message is streamed because the comparison itself shows only the cut piece.
    if (c.errIsPrefix)
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << result.err;
    else
        EXPECT_EQ(result.err, c.err);
    // This holds for successful -c rows too: a check reports through its status and standard
    // error. In MissingSecondInputWritesNothing it shows that the readable first file was not
    // printed before the second one failed.
    EXPECT_EQ(result.out, "");
    // Only CheckWithOutput names out.txt; it must be refused before the output file is created.
    // For the other rows the check holds trivially.
    EXPECT_FALSE(std::filesystem::exists(folder.path("out.txt")));
}

// The lambda makes the row's name the end of the test's name, as in
// Cases/ExitStatusTest.StatusAndMessage/MissingInput, so one case can be picked with a filter.
// gtest needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ExitStatusTest, ::testing::ValuesIn(statusCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SortProgramInfoTest, VersionNamesProgramAndProjectVersion) {
    const ProgramResult result = runSort({"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    // TARTIVO_VERSION is joined to its neighbours as adjacent string literals, so the build must
    // define it as a quoted string; a bare number would not compile.
    EXPECT_EQ(result.out, "tartivo-sort (Tartivo) " TARTIVO_VERSION "\n");
}

TEST(SortProgramInfoTest, HelpListsEveryOption) {
    const ProgramResult result = runSort({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    // Each name is looked for as a substring anywhere in the help text, so layout and wording may
    // change freely. The list is kept by hand: a new option is covered only once it is added here.
    for (const char* option : {"--table", "--output", "--reverse", "--unique", "--levels", "--print-keys",
                               "--check", "--version", "--field-separator", "--key", "--stable",
                               "--zero-terminated", "--csv"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

} // namespace
} // namespace tartivo::cli::testing
