// The command line is read as GNU sort 9.1 reads it, with its messages; GNU sort on this
// machine is the oracle.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace tartivo::cli::testing {
namespace {

// Runs GNU sort and tartivo-sort with the same arguments in the same folder.
struct BothRuns {
    ProgramResult gnu;
    ProgramResult ours;
};

class OptionSyntaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("table.txt", fixtureTable);
        folder.write("in.txt", "b\na\n");
        folder.write("list0", std::string("in.txt\0in.txt\0", 14));
        folder.write("list-empty-name", std::string("in.txt\0\0", 8));
        folder.write("list-stdin", std::string("in.txt\0-\0", 9));
        folder.write("list-none", "");
    }

    BothRuns run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) const {
        BothRuns runs;
        std::vector<std::string> gnuEnvironment{"LC_ALL=C"};
        gnuEnvironment.insert(gnuEnvironment.end(), environment.begin(), environment.end());
        runs.gnu = runProgram("/usr/bin/sort", {args, "", folder.path(), gnuEnvironment});
        std::vector<std::string> ours{"--table", "table.txt"};
        ours.insert(ours.end(), args.begin(), args.end());
        runs.ours = runSort({ours, "", folder.path(), environment});
        return runs;
    }

    ScratchFolder folder;
};

// GNU's message with our program name (GNU sort names itself by the path it was run by).
// GNU sort's message in our words: our program name, and a bad -k named a key definition.
std::string renamed(std::string message) {
    message = std::regex_replace(message, std::regex("/usr/bin/sort"), "tartivo-sort");
    message = std::regex_replace(message, std::regex("in field [a-z]+:"), "in key definition:");
    return std::regex_replace(message, std::regex("invalid field [a-z]+ '"), "invalid key definition '");
}

TEST_F(OptionSyntaxTest, UsageErrorsInGnuWords) {
    const std::vector<std::vector<std::string>> cases = {
        {"missing.txt"},
        {"-o", "no/such/out", "in.txt"},
        {"-co", "x"},
        {"-C", "-o", "x"},
        {"-c", "-C"},
        {"-cu", "--check=quiet"},
        {"-c", "in.txt", "in.txt"},
        {"-k", "x"},
        {"-k", "1.x"},
        {"-k", "0"},
        {"-k", "1.0"},
        {"-k", "1,0"},
        {"-k", "1x"},
        {"-k", "1,2.y"},
        {"-k", ""},
        {"-k"},
        {"--key"},
        {"-t", "ab"},
        {"-t", ""},
        {"-t", ":", "-t", ","},
        {"-o", "a", "-o", "b"},
        {"--bogus"},
        {"--bogus=1"},
        {"-x"},
        {"-0"},
        {"-y"},
        {"--s"},
        {"--reverse=x"},
        {"--output"},
        {"-nM"},
        {"-gn"},
        {"-k1,1dn"},
        {"-k1fgn"},
        {"-di", "-n"},
        {"-k1M,1n"},
        {"--sort=numeric", "--sort=month"},
        {"--batch-size=1"},
        {"--batch-size=x"},
        {"--batch-size=99999999"},
        {"-S", "x"},
        {"-S", "10Q"},
        {"-S", "-1"},
        {"-S", ""},
        {"-S", "99999999999999999999"},
        {"--buffer-size=x"},
        {"--buf=1kb"},
        {"--parallel=0"},
        {"--parallel=x"},
        {"--random-source=a", "--random-source=b"},
        {"--compress-program=a", "--compress-program=b"},
        {"--files0-from=list0", "in.txt"},
        {"--files0-from=missing"},
        {"--files0-from=list-empty-name"},
        {"--files0-from=list-stdin"},
        {"--files0-from=list-none"},
        {"+1", "-2x"},
        {"+1", "-x"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& arg : args)
            shown.append(arg).append(" ");
        const BothRuns runs = run(args);
        ASSERT_EQ(runs.gnu.exitStatus, 2) << shown << runs.gnu.err;
        EXPECT_EQ(runs.ours.exitStatus, 2) << shown;
        EXPECT_EQ(runs.ours.err, renamed(runs.gnu.err)) << shown;
        EXPECT_EQ(runs.ours.out, "") << shown;
    }
}

// POSIXLY_CORRECT makes every word after the first file a file, but for an obsolete -o;
// _POSIX2_VERSION of 2001 to 2008 makes +POS1 a file unless -POS2 follows.
TEST_F(OptionSyntaxTest, PosixEnvironmentAsGnuSort) {
    const struct {
        std::vector<std::string> args;
        std::string environment;
    } cases[] = {
        {{"in.txt", "-r"}, "POSIXLY_CORRECT=1"},
        {{"in.txt", "-o", "out.txt"}, "POSIXLY_CORRECT=1"},
        {{"in.txt", "-o"}, "POSIXLY_CORRECT=1"}, // -o as the last word is a file
        {{"-r", "in.txt", "--", "-u"}, "POSIXLY_CORRECT=1"},
        {{"+1", "in.txt"}, "_POSIX2_VERSION=200112"},
        {{"+1", "-2", "in.txt"}, "_POSIX2_VERSION=200112"},
        {{"+1", "in.txt"}, "_POSIX2_VERSION=200809"},
    };
    for (const auto& c : cases) {
        const BothRuns runs = run(c.args, {c.environment});
        EXPECT_EQ(runs.ours.exitStatus, runs.gnu.exitStatus) << c.environment << " " << c.args[0];
        EXPECT_EQ(runs.ours.err, renamed(runs.gnu.err)) << c.environment << " " << c.args[0];
        EXPECT_EQ(runs.ours.out, runs.gnu.out) << c.environment << " " << c.args[0]; // a and b agree
    }
}

// GNU sort's argmatch ends with status 1, which -c uses for disorder; ours is 2.
TEST_F(OptionSyntaxTest, BadWordArgumentsInGnuWordsWithStatusTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check=foo"}, {"--sort=foo"}, {"--check="}, {"--sort="}}) {
        const BothRuns runs = run(args);
        EXPECT_EQ(runs.gnu.exitStatus, 1) << args[0];
        EXPECT_EQ(runs.ours.exitStatus, 2) << args[0];
        EXPECT_EQ(runs.ours.err, renamed(runs.gnu.err)) << args[0];
    }
}

// Spellings that GNU sort accepts give the output of the plain form.
TEST_F(OptionSyntaxTest, AcceptedSpellings) {
    const std::string unsorted = alef + ":" + teh + "\n" + teh + ":" + beh + "\n" + beh + ":" + alef + "\n";
    folder.write("words.txt", unsorted);
    const std::string byFirst = alef + ":" + teh + "\n" + beh + ":" + alef + "\n" + teh + ":" + beh + "\n";
    const std::string bySecond = beh + ":" + alef + "\n" + teh + ":" + beh + "\n" + alef + ":" + teh + "\n";
    const std::string reversed = teh + ":" + beh + "\n" + beh + ":" + alef + "\n" + alef + ":" + teh + "\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"words.txt"}, byFirst},
        {{"--rev", "words.txt"}, reversed},
        {{"--reverse", "words.txt", "-r"}, reversed}, // options after operands
        {{"-t", ":", "-t", ":", "-k2,2", "words.txt"}, bySecond},
        {{"-t:", "--field-sep=:", "--ke=2,2", "words.txt"}, bySecond},
        {{"-t:", "-k", " 2, +2", "words.txt"}, bySecond}, // counts read as strtoumax reads them
        {{"-t:", "+1", "words.txt"}, bySecond},
        {{"-t:", "+1", "-2", "words.txt"}, bySecond},
        {{"-t:", "+0.0", "-1r", "words.txt"}, reversed},
        {{"-s", "-t:", "-k2", "-u", "-S", "1M", "-S", "10%", "-T", ".", "-T", "/tmp", "--parallel=3",
          "--batch-size=2", "--compress-program=gzip", "--random-source=words.txt", "-y", "words.txt"},
         bySecond},
        {{"-y0", "words.txt"}, byFirst},
        {{"-y", "12", "words.txt"}, byFirst}, // -y takes digits along, as Solaris sort did
        {{"--", "words.txt"}, byFirst},
        {{"--files0-from=list-words"}, byFirst},
        {{"--check=diag", "sorted.txt"}, ""},
        {{"-c", "--check", "-c", "sorted.txt"}, ""}, // a mode repeated is no conflict
    };
    folder.write("list-words", "words.txt");
    folder.write("sorted.txt", byFirst);
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args)
            shown.append(arg).append(" ");
        std::vector<std::string> args{"--table", "table.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult result = runSort({args, "", folder.path(), {}});
        EXPECT_EQ(result.exitStatus, 0) << shown << result.err;
        EXPECT_EQ(result.out, c.out) << shown;
    }
    // The same output file twice is one output file.
    const ProgramResult twice = runSort({{"--table", "table.txt", "-o", "out.txt", "-o", "out.txt", "words.txt"},
                                         "", folder.path(), {}});
    EXPECT_EQ(twice.exitStatus, 0) << twice.err;
    EXPECT_EQ(folder.read("out.txt"), byFirst);
}

TEST_F(OptionSyntaxTest, QuietCheckTellsByStatusAlone) {
    folder.write("off.txt", beh + "\n" + alef + "\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-C"}, {"--check=quiet"}, {"--check=silent"}, {"--check=q"}}) {
        std::vector<std::string> all{"--table", "table.txt", "off.txt"};
        all.insert(all.end(), args.begin(), args.end());
        const ProgramResult result = runSort({all, "", folder.path(), {}});
        EXPECT_EQ(result.exitStatus, 1) << args[0];
        EXPECT_EQ(result.err, "") << args[0];
    }
    const ProgramResult loud = runSort({{"--table", "table.txt", "--check", "off.txt"}, "", folder.path(), {}});
    EXPECT_EQ(loud.exitStatus, 1);
    EXPECT_EQ(loud.err, "tartivo-sort: off.txt:2: disorder: " + alef + "\n");
}

} // namespace
} // namespace tartivo::cli::testing
