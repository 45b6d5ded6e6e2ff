// Lists long enough to be keyed, sorted and written on two threads and in many pieces come
// out exactly as the same lines do when they are few: every copy of a line beside the
// others, the order of the distinct lines unchanged, and -u, -r, -k and -o as for a short
// list.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "RandomLines.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tartivo::cli::testing {
namespace {

struct LargeCase {
    std::vector<std::string> options;
    bool toFile = false; // -o rather than standard output
};

void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.options) << (c.toFile ? " to a file" : "");
}

class LargeList : public ::testing::Test {
protected:
    void SetUp() override {
        table = folder.write("table.txt", fixtureTable);
        std::mt19937 random(1215);
        std::vector<std::string> distinct = randomLines(random, 400);
        // Drawn with repeats to well over a hundred thousand lines, so that copies of a line
        // fall into different pieces of the output and both halves of the list.
        std::uniform_int_distribution<std::size_t> pick(0, distinct.size() - 1);
        for (std::size_t i = 0; i < 150000; ++i) {
            const std::string& line = distinct[pick(random)];
            lines.push_back(line);
            ++copies[line];
        }
        input = folder.write("in.txt", joinLines(lines, true));
        few = folder.write("few.txt", joinLines(distinct, true));
    }

    // The output for the lines that the same options give for each distinct line once,
    // each line repeated as often as it occurs (once with -u).
    std::string expectedOutput(const std::vector<std::string>& options) {
        std::vector<std::string> args{"--table", table, "-u"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(few);
        const ProgramResult order = runSort(args);
        EXPECT_EQ(order.exitStatus, 0) << order.err;
        const bool unique = std::find(options.begin(), options.end(), "-u") != options.end();
        std::string expected;
        for (const std::string& line : splitLines(order.out)) {
            const std::size_t count = unique ? 1 : copies.at(lineWithoutKey(line, options));
            for (std::size_t i = 0; i < count; ++i)
                expected += line + "\n";
        }
        return expected;
    }

    static std::string lineWithoutKey(const std::string& line,
                                      const std::vector<std::string>& options) {
        if (std::find(options.begin(), options.end(), "--print-keys") == options.end())
            return line;
        return line.substr(line.find('\t') + 1);
    }

    ScratchFolder folder;
    std::string table;
    std::string input;
    std::string few;
    std::vector<std::string> lines;
    std::map<std::string, std::size_t> copies;
};

class LargeListTest : public LargeList, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(LargeListTest, MatchesTheOrderOfTheDistinctLines) {
    const LargeCase& c = GetParam();
    std::vector<std::string> args{"--table", table};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::string output = folder.path() + "/out.txt";
    if (c.toFile) {
        args.push_back("-o");
        args.push_back(output);
    }
    args.push_back(input);

    const ProgramResult result = runSort(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string written = c.toFile ? folder.read("out.txt") : result.out;
    EXPECT_TRUE(written == expectedOutput(c.options)) << "output differs";
}

// Bad text deep inside a long list, on the second thread's side, is reported at its line,
// and nothing is written: not to standard output, not over the -o file.
TEST_F(LargeList, BadTextDeepInsideWritesNothing) {
    for (const std::string& bad : {std::string("\xFF"), std::string(1, '\0')}) {
        std::vector<std::string> damaged = lines;
        damaged[120000 - 1] += bad;
        const std::string in = folder.write("bad.txt", joinLines(damaged, true));
        const std::string kept = folder.write("kept.txt", "kept\n");
        const std::string reason = bad == "\xFF" ? "invalid UTF-8" : "NUL character in text";

        const ProgramResult toOutput = runSort({"--table", table, in});
        EXPECT_EQ(toOutput.exitStatus, 2);
        EXPECT_EQ(toOutput.out, "");
        EXPECT_EQ(toOutput.err, "tartivo-sort: " + in + ":120000: " + reason + "\n");

        const ProgramResult toFile = runSort({"--table", table, "-o", kept, in});
        EXPECT_EQ(toFile.exitStatus, 2);
        EXPECT_EQ(folder.read("kept.txt"), "kept\n");
    }
}

// A file of many megabytes is read in two halves at once. However it comes (named, as
// standard input, through a pipe, or as standard input that was partly read already), all
// of it that is there to read is sorted, and alike.
TEST_F(LargeList, LargeFilesAreReadWhole) {
    const std::string copy = joinLines(lines, true);
    std::string text;
    while (text.size() < (std::size_t{9} << 20))
        text += copy;
    const std::string big = folder.write("big.txt", text);
    const auto viaShell = [&](const std::string& script) {
        return runProgram("/bin/sh", ProgramRequest{{"-c", script, sortProgramPath(), big, table},
                                                   {}, {}, {}});
    };
    const ProgramResult fromPipe = viaShell("cat \"$1\" | \"$0\" --table \"$2\"");
    ASSERT_EQ(fromPipe.exitStatus, 0) << fromPipe.err;
    ASSERT_EQ(static_cast<std::size_t>(std::count(fromPipe.out.begin(), fromPipe.out.end(), '\n')),
              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    const ProgramResult named = runSort({"--table", table, big});
    EXPECT_TRUE(named.out == fromPipe.out) << "named file";
    const ProgramResult asInput = viaShell("\"$0\" --table \"$2\" < \"$1\"");
    EXPECT_TRUE(asInput.out == fromPipe.out) << "standard input";

    // The first line read by the shell: the rest is what is left to sort.
    const ProgramResult rest = viaShell("{ read -r first; exec \"$0\" --table \"$2\"; } < \"$1\"");
    const ProgramResult restFromPipe = viaShell("tail -n +2 \"$1\" | \"$0\" --table \"$2\"");
    ASSERT_EQ(rest.exitStatus, 0) << rest.err;
    EXPECT_EQ(rest.out.size(), text.size() - text.find('\n') - 1);
    EXPECT_TRUE(rest.out == restFromPipe.out) << "partly read standard input";
}

INSTANTIATE_TEST_SUITE_P(Options, LargeListTest,
                         ::testing::Values(LargeCase{{}}, LargeCase{{"-u"}}, LargeCase{{"-r"}},
                                           LargeCase{{"-r", "-u"}}, LargeCase{{"--print-keys"}},
                                           LargeCase{{"-l", "1"}}, LargeCase{{}, true}),
                         [](const auto& info) {
                             std::string name = info.param.toFile ? "ToFile" : "";
                             for (const std::string& option : info.param.options)
                                 name += option == "-u"   ? "Unique"
                                         : option == "-r" ? "Reverse"
                                         : option == "--print-keys" ? "Keys"
                                         : option == "-l" ? "Levels"
                                                          : option;
                             return name.empty() ? std::string("Plain") : name;
                         });

} // namespace
} // namespace tartivo::cli::testing
