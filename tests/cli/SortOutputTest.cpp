// What tartivo-sort writes for each option and input shape.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>
#include <vector>

namespace tartivo::cli::testing {
namespace {

struct OutputCase {
    // Becomes the last part of the GoogleTest name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    std::string name;
    std::vector<std::string> options;         // before the file names; -t is added
    // Keyed by name, so the files are created in name order; the order in which the program reads
    // them comes from fileArgs alone.
    std::map<std::string, std::string> files; // created in the working folder
    // When empty, the program gets no operand and has to read standard input by itself.
    std::vector<std::string> fileArgs;        // file operands, "-" for standard input
    std::string input;                        // standard input
    // Compared with the whole of standard output byte for byte, so it must include the line feed
    // that ends the last line.
    std::string expected;
};

// Test names say which case it is; the default would dump the bytes.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

// This word and the next share their letter and their length and differ in the mark alone, so a
// changed order between them shows which level, or which tie-break, decided.
const std::string bh = beh + zabar; // beh with zabar
const std::string bi = beh + zer;   // beh with zer

// The entries fill OutputCase by position: name, options, files, file operands, standard input,
// expected output. The last two are both strings, so swapping them still compiles and only shows
// when the test runs.
std::vector<OutputCase> outputCases() {
    // The exact reverse of ordered, so in an ascending sort each of the four lines has to move.
    const std::string shuffled = teh + "\n" + peh + "\n" + beh + "\n" + alef + "\n";
    // Sorting by code point would put teh before peh; the table puts peh first, which is what
    // makes this order a proof that the table was used.
    const std::string ordered = alef + "\n" + beh + "\n" + peh + "\n" + teh + "\n";
    const std::string reversed = teh + "\n" + peh + "\n" + beh + "\n" + alef + "\n";
    // Lines whose characters weigh nothing have equal, empty keys and are settled by length, then
    // by code units. In EmptyLinesInsideSortFirst the lines are teh, "", alef and "\r": the empty
    // line (length 0) comes before the lone carriage return (length 1), and both precede the
    // letters. In FilesConcatenatedLikeSort a.txt ends in peh without a line feed and b.txt starts
    // with beh; four separate lines are expected, so the end of a file must end a line as well.
    return {
        {"DictionaryOrderNotCodePointOrder", {}, {{"in.txt", shuffled}}, {"in.txt"}, "", ordered},
        {"ReverseShort", {"-r"}, {{"in.txt", shuffled}}, {"in.txt"}, "", reversed},
        {"ReverseLong", {"--reverse"}, {{"in.txt", ordered}}, {"in.txt"}, "", reversed},
        {"DuplicatesKept",
         {},
         {{"in.txt", beh + "\n" + alef + "\n" + beh + "\n"}},
         {"in.txt"},
         "",
         alef + "\n" + beh + "\n" + beh + "\n"},
        {"UniqueShort",
         {"-u"},
         {{"in.txt", beh + "\n" + alef + "\n" + beh + "\n" + alef + "\n" + beh + "\n"}},
         {"in.txt"},
         "",
         alef + "\n" + beh + "\n"},
        {"UniqueKeepsLinesThatDifferOnlyInCarriageReturn",
         {"--unique"},
         {{"in.txt", beh + "\r\n" + beh + "\n" + beh + "\r\n"}},
         {"in.txt"},
         "",
         beh + "\n" + beh + "\r\n"},
        {"ReverseAndUniqueCombined",
         {"-ru"},
         {{"in.txt", alef + "\n" + beh + "\n" + alef + "\n"}},
         {"in.txt"},
         "",
         beh + "\n" + alef + "\n"},
        {"UniqueTellsWordsWithEqualKeysApart",
         {"-u", "-l", "1"},
         {{"in.txt", bh + "\n" + beh + "\n" + bh + "\n"}},
         {"in.txt"},
         "",
         beh + "\n" + bh + "\n"},
        // On letters alone zabar and zer weigh nothing; equal keys and lengths fall back
        // to code units, zabar (U+064E) first. From level 2 on zer is the lighter mark.
        {"LevelOneIgnoresMarks",
         {"-l", "1"},
         {{"in.txt", bi + "\n" + bh + "\n"}},
         {"in.txt"},
         "",
         bh + "\n" + bi + "\n"},
        {"LevelTwoOrdersMarks",
         {"-l2"},
         {{"in.txt", bh + "\n" + bi + "\n"}},
         {"in.txt"},
         "",
         bi + "\n" + bh + "\n"},
        {"LevelsLongOption",
         {"--levels=2"},
         {{"in.txt", bh + "\n" + bi + "\n"}},
         {"in.txt"},
         "",
         bi + "\n" + bh + "\n"},
        // The kafs differ on the third level only: below it code units decide.
        {"LevelTwoIgnoresThirdLevel",
         {"-l", "2"},
         {{"in.txt", keheh + "\n" + arabicKaf + "\n"}},
         {"in.txt"},
         "",
         arabicKaf + "\n" + keheh + "\n"},
        {"LevelThreeOrdersThirdLevel",
         {"-l", "3"},
         {{"in.txt", arabicKaf + "\n" + keheh + "\n"}},
         {"in.txt"},
         "",
         keheh + "\n" + arabicKaf + "\n"},
        {"DefaultIsThreeLevels",
         {},
         {{"in.txt", arabicKaf + "\n" + keheh + "\n"}},
         {"in.txt"},
         "",
         keheh + "\n" + arabicKaf + "\n"},
        {"CarriageReturnLineFeedRoundTrip",
         {},
         {{"in.txt", teh + "\r\n" + alef + "\r\n" + beh + "\r\n"}},
         {"in.txt"},
         "",
         alef + "\r\n" + beh + "\r\n" + teh + "\r\n"},
        {"WordBeforeSameWordWithCarriageReturn",
         {},
         {{"in.txt", beh + "\r\n" + beh + "\n"}},
         {"in.txt"},
         "",
         beh + "\n" + beh + "\r\n"},
        {"MissingFinalLineFeedAdded",
         {},
         {{"in.txt", teh + "\n" + alef}},
         {"in.txt"},
         "",
         alef + "\n" + teh + "\n"},
        {"EmptyInputGivesNothing", {}, {{"in.txt", ""}}, {"in.txt"}, "", ""},
        {"EmptyStandardInputGivesNothing", {}, {}, {}, "", ""},
        {"SingleEmptyLineKept", {}, {{"in.txt", "\n"}}, {"in.txt"}, "", "\n"},
        {"LeadingEmptyLinesComeFirstAndStayEmpty",
         {},
         {{"in.txt", "\n\n" + teh + "\n" + alef + "\n"}},
         {"in.txt"},
         "",
         "\n\n" + alef + "\n" + teh + "\n"},
        {"EmptyLinesInsideSortFirst",
         {},
         {{"in.txt", teh + "\n\n" + alef + "\n\r\n"}},
         {"in.txt"},
         "",
         "\n\r\n" + alef + "\n" + teh + "\n"},
        {"UnknownCharactersFallBackToCodeUnits",
         {},
         {{"in.txt", "b\na\n"}},
         {"in.txt"},
         "",
         "a\nb\n"},
        {"SpaceWeighsAfterLetters",
         {},
         {{"in.txt", "b a\n" + alef + "\n"}},
         {"in.txt"},
         "",
         alef + "\nb a\n"},
        {"CharactersOutsideBasicPlanePassThrough",
         {},
         {{"in.txt", teh + "\xF0\x9F\x98\x80\n" + alef + "\n"}},
         {"in.txt"},
         "",
         alef + "\n" + teh + "\xF0\x9F\x98\x80\n"},
        {"FilesConcatenatedLikeSort",
         {},
         {{"a.txt", teh + "\n" + peh}, {"b.txt", beh + "\n" + alef + "\n"}},
         {"a.txt", "b.txt"},
         "",
         ordered},
        {"EmptyFileAmongOthers",
         {},
         {{"a.txt", teh + "\n"}, {"e.txt", ""}, {"b.txt", alef}},
         {"a.txt", "e.txt", "b.txt"},
         "",
         alef + "\n" + teh + "\n"},
        {"StandardInputWhenNoFile", {}, {}, {}, shuffled, ordered},
        {"DashIsStandardInput",
         {},
         {{"a.txt", peh + "\n"}},
         {"a.txt", "-"},
         teh + "\n" + alef,
         alef + "\n" + peh + "\n" + teh + "\n"},
        {"DashAfterDoubleDash", {}, {}, {"--", "-"}, shuffled, ordered},
    };
}

class SortOutputTest : public ::testing::TestWithParam<OutputCase> {};

// Each case runs in its own scratch folder, which is also the child's working folder, so the table
// and the operands can be given as bare file names.
TEST_P(SortOutputTest, WritesExpectedLines) {
    const OutputCase& c = GetParam();
    const ScratchFolder folder;
    folder.write("table.txt", fixtureTable);
    for (const auto& [name, bytes] : c.files)
        folder.write(name, bytes);
    // The operands have to come last: DashAfterDoubleDash passes "--", after which the program
    // takes whatever follows as a file name, so an option placed there would no longer count as
    // one.
    std::vector<std::string> args{"--table", "table.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), c.fileArgs.begin(), c.fileArgs.end());

    // Without folder.path() the child would run in the test's own working folder and would not
    // find table.txt there.
    const ProgramResult result = runSort({args, c.input, folder.path(), {}});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // A warning fails the case even when the status is 0 and the output is right. The three checks
    // are EXPECTs, so one run reports status, messages and output together.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.expected);
}

// The lambda names each test after its case; without it GoogleTest would number them, and
// inserting a case would rename those after it.
INSTANTIATE_TEST_SUITE_P(Cases, SortOutputTest, ::testing::ValuesIn(outputCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tartivo::cli::testing
