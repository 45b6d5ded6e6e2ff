// --debug against GNU sort's: for generated lines and key definitions, each line's marks
// (which part each key compared, and the whole line when the last resort may decide) and
// the warnings about the options are GNU sort's, line for line; only the first warning names
// the table where GNU names the locale, and the decimal point note names the Arabic one too.
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace tartivo::cli::testing {
namespace {

// Each output line with the marks under it, in sorted order of the lines (the two orders
// may differ where Urdu order and byte order do).
std::multimap<std::string, std::string> markedLines(const std::string& out) {
    static const std::regex mark("^ *(_+|\\^ no match for key)$");
    std::multimap<std::string, std::string> lines;
    std::istringstream in(out);
    std::string line, current, marks;
    bool started = false;
    while (std::getline(in, line)) {
        if (std::regex_match(line, mark)) {
            marks += line + "\n";
            continue;
        }
        if (started)
            lines.emplace(current, marks);
        current = line;
        marks.clear();
        started = true;
    }
    if (started)
        lines.emplace(current, marks);
    return lines;
}

std::string warningsAfterTheFirst(std::string err) {
    err = std::regex_replace(err, std::regex("^[^:\n]*sort: ", std::regex::multiline), "");
    err = std::regex_replace(err, std::regex(" \\(or '\u066B'\\)"), "");
    return err.substr(std::min(err.size(), err.find('\n') + 1));
}

std::string randomKey(std::mt19937& random) {
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string key = std::to_string(1 + pick(3));
    if (pick(3) == 0) {
        key += '.';
        key += std::to_string(1 + pick(3));
    }
    const std::string modifiers[] = {"", "", "b", "n", "r", "bn", "nr", "f", "bd"};
    key += modifiers[pick(9)];
    if (pick(2) == 0) {
        key += ',';
        key += std::to_string(1 + pick(3));
        if (pick(3) == 0) {
            key += '.';
            key += std::to_string(pick(3));
        }
        key += modifiers[pick(3) == 0 ? 2 : 0];
    }
    return key;
}

TEST(DebugOptionTest, MarksAndWarningsAreGnuSorts) {
    std::mt19937 random(1612);
    const std::string alphabet = "ab c 0 9 1-.\t";
    for (int round = 0; round < 150; ++round) {
        std::string input;
        for (int l = 0; l < 12; ++l) {
            const std::size_t length = random() % 9;
            for (std::size_t i = 0; i < length; ++i)
                input += alphabet[random() % alphabet.size()];
            input += '\n';
        }
        std::vector<std::string> options{"--debug"};
        const std::string globals[] = {"", "-b", "-r", "-n", "-s", "-rn", "-f", "-d"};
        if (const std::string& global = globals[random() % 8]; !global.empty())
            options.push_back(global);
        if (random() % 3 == 0)
            options.insert(options.end(), {"-t", random() % 2 == 0 ? " " : "."});
        for (auto k = random() % 3; k > 0; --k)
            options.push_back("-k" + randomKey(random));
        SCOPED_TRACE(::testing::PrintToString(options) + "\n" + input);

        const ProgramResult ours = runSort(options, input);
        const ProgramResult gnu = runProgram("/usr/bin/sort", {options, input, {}, {"LC_ALL=C"}});
        ASSERT_EQ(gnu.exitStatus, 0) << gnu.err;
        ASSERT_EQ(ours.exitStatus, 0) << ours.err;
        EXPECT_EQ(markedLines(ours.out), markedLines(gnu.out)) << ours.out << "---\n" << gnu.out;
        EXPECT_EQ(warningsAfterTheFirst(ours.err), warningsAfterTheFirst(gnu.err));
        EXPECT_EQ(ours.err.rfind("tartivo-sort: text ordering performed using '", 0), 0U) << ours.err;
    }
}

TEST(DebugOptionTest, UrduMarksCountCharactersNotBytes) {
    // A mark sits on its letter and takes no column of its own.
    const ProgramResult ours = runSort({"--debug", "-k2,2"}, "کِتاب گھر\n");
    ASSERT_EQ(ours.exitStatus, 0) << ours.err;
    EXPECT_EQ(ours.out, "کِتاب گھر\n    ____\n________\n");
}

TEST(DebugOptionTest, CheckAndOutputFileAreRefusedWithIt) {
    const ScratchFolder folder;
    for (const auto& [option, letter] : {std::pair<std::string, std::string>{"-c", "c"},
                                         {"-C", "C"}, {"-o" + folder.path("out"), "o"}}) {
        const ProgramResult run = runSort({"--debug", option}, "a\n");
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "tartivo-sort: options '-" + letter + " --debug' are incompatible\n");
        const ProgramResult gnu =
            runProgram("/usr/bin/sort", {{"--debug", option}, "a\n", {}, {"LC_ALL=C"}});
        EXPECT_EQ(gnu.err, "/usr/bin/sort: options '-" + letter + " --debug' are incompatible\n");
    }
}

} // namespace
} // namespace tartivo::cli::testing
