// Field and character positions as GNU sort reads them: random lines of words over five
// ASCII letters, sorted by GNU sort in byte order, give the same order as the same lines
// with each letter replaced by an Urdu letter that holds its place in the fixture table's
// order (and takes two bytes in UTF-8, so characters are not bytes). -s in both leaves the
// keys alone to decide; keys stay within one field, where separators and blanks weigh
// alike in both.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "RandomLines.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace tartivo::cli::testing {
namespace {

const std::string asciiLetters = "abcde";
const std::vector<std::string> urduLetters{alef, beh, peh, teh, keheh};

std::string toUrdu(const std::string& ascii) {
    std::string urdu;
    for (const char c : ascii) {
        const std::size_t letter = asciiLetters.find(c);
        urdu += letter == std::string::npos ? std::string(1, c) : urduLetters[letter];
    }
    return urdu;
}

// Lines of one to four fields of four letters; without a separator, a field is a single
// space (none for the first) and the letters.
std::string randomInput(std::mt19937& random, bool withSeparator) {
    std::string text;
    const int lines = std::uniform_int_distribution<int>(1, 60)(random);
    for (int line = 0; line < lines; ++line) {
        const int fields = std::uniform_int_distribution<int>(1, 4)(random);
        for (int field = 0; field < fields; ++field) {
            if (field > 0)
                text += withSeparator ? "," : " ";
            for (int i = 0; i < 4; ++i)
                text += asciiLetters[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
        }
        text += "\n";
    }
    return text;
}

// A key within one field: F[.C][b][r][,F[.C][b]].
std::string randomKey(std::mt19937& random) {
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::string field = std::to_string(pick(1, 4));
    std::string key = field;
    if (pick(0, 1) == 1)
        key.append(".").append(std::to_string(pick(1, 4)));
    if (pick(0, 3) == 0)
        key += "b";
    if (pick(0, 3) == 0)
        key += "r";
    key.append(",").append(field);
    if (pick(0, 1) == 1)
        key.append(".").append(std::to_string(pick(0, 4)));
    if (pick(0, 3) == 0)
        key += "b";
    return key;
}

TEST(FieldPositionsPropertyTest, SameOrderAsGnuSort) {
    const ScratchFolder folder;
    const std::string table = folder.write("table.txt", fixtureTable);
    std::mt19937 random(12);
    for (int round = 0; round < 120; ++round) {
        const bool withSeparator = round % 2 == 0;
        const std::string input = randomInput(random, withSeparator);
        std::vector<std::string> options{"-s"};
        if (withSeparator)
            options.insert(options.end(), {"-t", ","});
        const int keys = std::uniform_int_distribution<int>(1, 2)(random);
        for (int k = 0; k < keys; ++k)
            options.push_back(std::string("-k").append(randomKey(random)));
        if (round % 5 == 0)
            options.push_back("-r");
        if (round % 7 == 0)
            options.push_back("-u");

        const ProgramResult gnu = runProgram("/usr/bin/sort", {options, input, {}, {"LC_ALL=C"}});
        ASSERT_EQ(gnu.exitStatus, 0) << gnu.err;
        std::vector<std::string> args{"--table", table};
        args.insert(args.end(), options.begin(), options.end());
        const ProgramResult ours = runSort(args, toUrdu(input));
        ASSERT_EQ(ours.exitStatus, 0) << ours.err;
        std::string shown;
        for (const std::string& option : options)
            shown.append(option).append(" ");
        EXPECT_EQ(ours.out, toUrdu(gnu.out)) << "round " << round << ": " << shown << "\n" << input;
    }
}

} // namespace
} // namespace tartivo::cli::testing
