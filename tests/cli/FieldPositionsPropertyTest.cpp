// Field and character positions as GNU sort reads them: random lines of words over five
// ASCII letters, sorted by GNU sort in byte order, give the same order as the same lines
// with each letter replaced by an Urdu letter that holds its place in the fixture table's
// order (and takes two bytes in UTF-8, so characters are not bytes). -s in both leaves the
// keys alone to decide; keys stay within one field, where separators and blanks weigh
// alike in both. Some keys are written as the obsolete +POS1 -POS2, which both read.
#include "FixtureTable.h"
#include "ProgramRun.h"
#include "RandomLines.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cctype>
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

// The same key as +POS1 -POS2, counted from 0 with the end past the key: -kF.C,G.D is
// +F-1.C-1 -G (D 0 or none) or -G-1.D.
std::vector<std::string> obsoleteKey(const std::string& key) {
    std::size_t at = 0;
    const auto number = [&] {
        std::size_t end = at;
        while (end < key.size() && std::isdigit(static_cast<unsigned char>(key[end])))
            ++end;
        const int value = std::stoi(key.substr(at, end - at));
        at = end;
        return value;
    };
    const auto letters = [&] {
        std::string found;
        while (at < key.size() && (key[at] == 'b' || key[at] == 'r'))
            found += key[at++];
        return found;
    };
    const int startField = number();
    int startChar = 1;
    if (key[at] == '.') {
        ++at;
        startChar = number();
    }
    std::string start = "+";
    start.append(std::to_string(startField - 1)).append(".").append(std::to_string(startChar - 1));
    start.append(letters());
    ++at; // ','
    const int endField = number();
    int endChar = 0;
    if (at < key.size() && key[at] == '.') {
        ++at;
        endChar = number();
    }
    std::string end = "-";
    if (endChar == 0)
        end.append(std::to_string(endField));
    else
        end.append(std::to_string(endField - 1)).append(".").append(std::to_string(endChar));
    return {start, end.append(letters())};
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
        for (int k = 0; k < keys; ++k) {
            const std::string key = randomKey(random);
            if (round % 3 == 0) {
                const auto obsolete = obsoleteKey(key);
                options.insert(options.end(), obsolete.begin(), obsolete.end());
            } else {
                options.push_back("-k" + key);
            }
        }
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
