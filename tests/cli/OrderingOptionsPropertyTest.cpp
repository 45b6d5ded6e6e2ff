// The ordering options and key modifiers against GNU sort itself (LC_ALL=C) on generated
// input: numbers as -n, -g and -h read them, month names, words, blanks and marks, cut into
// fields, keyed globally or by -k with every modifier, through files and pipes, several
// inputs, a last line without its end, -z, -m of sorted inputs, a tiny -S, and --check.
// Each round's lines are drawn only from characters on which the two orders agree under
// that round's options, found by sorting lines of them with both programs; -f and -i also
// meet capitals and controls.
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <regex>

namespace tartivo::cli::testing {
namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& word : words)
        all.append(word).append(" ");
    return all;
}

// The characters of `preferred`, in that order of preference, taken while the two orders
// of single characters agree on every pair taken; those missing from either are left out.
std::string agreedIn(const std::string& preferred, const std::string& a, const std::string& b) {
    std::string agreed;
    for (const char c : preferred) {
        const std::size_t inA = a.find(c);
        const std::size_t inB = b.find(c);
        if (inA == std::string::npos || inB == std::string::npos)
            continue;
        const bool consistent = std::all_of(agreed.begin(), agreed.end(), [&](char k) {
            return (inA < a.find(k)) == (inB < b.find(k));
        });
        if (consistent)
            agreed += c;
    }
    return agreed;
}

std::string withoutLineEnds(const std::string& text) {
    std::string letters = text;
    letters.erase(std::remove(letters.begin(), letters.end(), '\n'), letters.end());
    return letters;
}

// Sorts lines with both programs under the options: the outputs, GNU sort's first.
std::pair<std::string, std::string> bothSorted(const std::vector<std::string>& options,
                                               const std::string& lines) {
    const ProgramResult gnu = runProgram("/usr/bin/sort", {options, lines, {}, {"LC_ALL=C"}});
    const ProgramResult ours = runSort(options, lines);
    EXPECT_EQ(gnu.exitStatus, 0) << gnu.err;
    EXPECT_EQ(ours.exitStatus, 0) << ours.err;
    return {gnu.out, ours.out};
}

// The printable ASCII characters, those that numbers are written with first, then blanks,
// letters and the rest.
std::string preferredCharacters() {
    std::string preferred = "0123456789-. abcdefghijklmnopqrstuvwxyz/KMG";
    for (char c = ' '; c <= '~'; ++c)
        if (preferred.find(c) == std::string::npos)
            preferred += c;
    return preferred;
}

// The characters on which the two plain orders agree, in lines of several of them: each
// character in order of preference is taken when lines of it and those taken so far sort
// alike in both. (Urdu order weighs most punctuation after the letters and digits of a
// line, so two marks that single lines order alike may not be agreed on together.)
std::string agreedInLines() {
    std::mt19937 random(7);
    std::string agreed;
    for (const char c : preferredCharacters()) {
        const std::string candidate = agreed + c;
        std::string lines;
        for (int line = 0; line < 300; ++line) {
            for (int n = std::uniform_int_distribution<int>(0, 6)(random); n > 0; --n)
                lines += candidate[std::uniform_int_distribution<std::size_t>(0, candidate.size() - 1)(random)];
            lines += '\n';
        }
        const auto [gnu, ours] = bothSorted({}, lines);
        if (gnu == ours)
            agreed = candidate;
    }
    return agreed;
}

class OrderingOptionsPropertyTest : public ::testing::Test {
protected:
    // The characters on which both programs agree under these options (-u aside, which only
    // drops lines): those agreed on in lines, each sorted as a line of its own.
    const std::string& agreedCharacters(std::vector<std::string> options) {
        options.erase(std::remove(options.begin(), options.end(), "-u"), options.end());
        auto& found = agreed[options];
        if (!found.empty())
            return found;
        static const std::string inLines = agreedInLines();
        std::string lines;
        for (const char c : inLines)
            lines.append(1, c).append("\n");
        const auto [gnu, ours] = bothSorted(options, lines);
        found = agreedIn(inLines, withoutLineEnds(gnu), withoutLineEnds(ours));
        return found;
    }

    std::map<std::vector<std::string>, std::string> agreed;
};

// The letters that the ordering options read, among which a key modifier is chosen: at most
// one way of comparing (n g h M V), d or i only without a number, and any of b f r.
std::string randomModifiers(std::mt19937& random) {
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    std::string letters;
    static const std::string ways = "nghMV";
    const int way = std::uniform_int_distribution<int>(-1, static_cast<int>(ways.size()) - 1)(random);
    if (way >= 0)
        letters += ways[static_cast<std::size_t>(way)];
    if ((way < 0 || ways[static_cast<std::size_t>(way)] == 'V') && chance(30))
        letters += chance(50) ? "d" : "i";
    if (chance(25))
        letters += "f";
    if (chance(30))
        letters += "b";
    if (chance(30))
        letters += "r";
    return letters;
}

// The option words of one round: global options, or one or two -k keys with modifiers,
// and some of -s, -u, -r.
std::vector<std::string> randomOptions(std::mt19937& random) {
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    std::vector<std::string> options;
    if (chance(40)) {
        static const std::map<char, std::string> words = {{'n', "--sort=numeric"},
                                                          {'g', "--sort=general-numeric"},
                                                          {'h', "--sort=human-numeric"},
                                                          {'M', "--sort=month"}};
        for (const char letter : randomModifiers(random)) {
            const auto word = words.find(letter);
            options.push_back(word != words.end() && chance(30) ? word->second
                                                                : std::string("-") + letter);
        }
    } else {
        const int keys = std::uniform_int_distribution<int>(1, 2)(random);
        for (int k = 0; k < keys; ++k) {
            const int field = std::uniform_int_distribution<int>(1, 3)(random);
            std::string key = "-k" + std::to_string(field);
            if (chance(25))
                key += "." + std::to_string(std::uniform_int_distribution<int>(1, 3)(random));
            key += randomModifiers(random);
            if (chance(70))
                key += "," + std::to_string(field);
            options.push_back(key);
        }
        if (chance(20))
            options.push_back(chance(50) ? "-n" : "-f"); // globals that keys without letters take
    }
    if (chance(30))
        options.push_back("-s");
    if (chance(20))
        options.push_back("-u");
    if (chance(15))
        options.push_back("-r");
    return options;
}

// A field: a number as -n, -g or -h reads it (blanks, sign, digits, decimal point,
// exponent, unit), a month name, a special value of -g, or a word; characters not in
// `allowed` are left out. withNan: NaN among the special values.
std::string randomField(std::mt19937& random, const std::string& allowed, bool withNan) {
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    static const std::vector<std::string> named = {
        "jan", "FEB", "Mar", "december", "inf", "-inf", "nan", "NAN", "e", "-", ".", "0x1p3"};
    std::string field;
    switch (pick(0, 3)) {
    case 0:
        field = named[static_cast<std::size_t>(pick(0, static_cast<int>(named.size()) - 1))];
        if (!withNan && (field == "nan" || field == "NAN"))
            field = "inf";
        break;
    case 1:
        for (int i = pick(1, 5); i > 0; --i)
            field += static_cast<char>('a' + pick(0, 25));
        break;
    default:
        field = std::string(static_cast<std::size_t>(pick(0, 1)), ' ');
        if (pick(0, 3) == 0)
            field += "-";
        for (int i = pick(0, 3); i > 0; --i)
            field += static_cast<char>('0' + pick(0, 9));
        if (pick(0, 2) == 0) {
            field += ".";
            for (int i = pick(0, 2); i > 0; --i)
                field += static_cast<char>('0' + pick(0, 9));
        }
        if (pick(0, 4) == 0)
            field += "e" + std::to_string(pick(-3, 3));
        if (pick(0, 3) == 0)
            field += "kKMGx"[pick(0, 4)];
        break;
    }
    std::string kept;
    for (const char c : field)
        if (allowed.find(c) != std::string::npos)
            kept += c;
    return kept;
}

TEST_F(OrderingOptionsPropertyTest, SameOutputAsGnuSort) {
    // Numbers need their digits, sign, point and blanks; words their letters.
    const std::string plain = agreedCharacters({});
    for (const char c : std::string("0123456789-. abcdefghijklmnopqrstuvwxyz"))
        ASSERT_NE(plain.find(c), std::string::npos) << "not agreed on: '" << c << "' in " << plain;
    std::mt19937 random(22);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> options = randomOptions(random);
        std::string allowed = agreedCharacters(options);
        // V compares digit runs that differ only in leading zeros by those zeros, where GNU
        // sort's version sort finds them equal; and GNU's orders letters before other
        // characters. Its rounds keep to letters and digits without 0, in single fields.
        const bool version = std::any_of(options.begin(), options.end(), [](const std::string& o) {
            return o.find('V') != std::string::npos || o == "--sort=version";
        });
        if (version)
            allowed.erase(std::remove_if(allowed.begin(), allowed.end(),
                                         [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) || c == '0'; }),
                          allowed.end());
        // A separator, when one of these is agreed on: -t with it.
        const std::size_t separatorAt = allowed.find_first_of(":,;/");
        // GNU sort 9.1 compares NaNs by bytes that include a long double's unset padding,
        // so equal NaNs may order either way (and with -u stay apart); g's rounds leave NaN
        // out.
        const bool general = std::any_of(options.begin(), options.end(), [](const std::string& o) {
            return (o.rfind("-k", 0) == 0 && o.find('g') != std::string::npos) || o == "-g" ||
                   o == "--sort=general-numeric";
        });
        const bool withSeparator = separatorAt != std::string::npos && round % 2 == 0 && !version;
        const char separator = withSeparator ? allowed[separatorAt] : ' ';
        if (withSeparator)
            options.insert(options.begin(), {"-t", std::string(1, separator)});
        const bool zeroTerminated = round % 9 == 4;
        if (zeroTerminated)
            options.push_back("-z");
        const char terminator = zeroTerminated ? '\0' : '\n';

        // Several inputs, each ending without its terminator now and then.
        const ScratchFolder folder;
        const int inputs = std::uniform_int_distribution<int>(1, 3)(random);
        std::vector<std::string> names;
        std::string all;
        for (int input = 0; input < inputs; ++input) {
            std::string text;
            for (int line = std::uniform_int_distribution<int>(0, 25)(random); line > 0; --line) {
                for (int field = version ? 1 : std::uniform_int_distribution<int>(1, 3)(random); field > 0; --field)
                    text += randomField(random, allowed, !general) + (field > 1 ? std::string(1, separator) : "");
                text += terminator;
            }
            if (!text.empty() && std::uniform_int_distribution<int>(0, 3)(random) == 0)
                text.pop_back();
            names.push_back(folder.write("in" + std::to_string(input), text));
            all += text;
        }
        // Now and then -m of the inputs, each sorted first by GNU sort with the options.
        const bool merge = round % 5 == 3;
        if (merge) {
            std::vector<std::string> sortOptions = options;
            sortOptions.erase(std::remove(sortOptions.begin(), sortOptions.end(), "-u"), sortOptions.end());
            for (const std::string& name : names) {
                std::vector<std::string> words = sortOptions;
                words.insert(words.end(), {"-o", name, name});
                ASSERT_EQ(runProgram("/usr/bin/sort", {words, "", {}, {"LC_ALL=C"}}).exitStatus, 0);
            }
            options.push_back("-m");
        }
        // Now and then a buffer so small that files are sorted in runs on disk.
        if (round % 7 == 2)
            options.insert(options.end(), {"-S", "1K"});
        // The first input through a pipe or standard input now and then.
        const int firstFrom = round % 3; // 0: a file, 1: a pipe, 2: standard input
        std::vector<std::string> args = options;
        std::string standardInput;
        if (firstFrom == 2) {
            standardInput = folder.read("in0");
            args.push_back("-");
        } else {
            args.push_back(names[0]);
        }
        args.insert(args.end(), names.begin() + 1, names.end());
        if (firstFrom == 1)
            args[options.size()] = "-";
        const auto run = [&](const std::string& program, const std::vector<std::string>& extra) {
            std::vector<std::string> words = extra;
            words.insert(words.end(), args.begin(), args.end());
            if (firstFrom == 1) {
                words.insert(words.begin(), {"-c", "cat \"$FIRST\" | \"$0\" \"$@\"", program});
                return runProgram("/bin/sh", {words, "", folder.path(), {"LC_ALL=C", "FIRST=" + names[0]}});
            }
            return runProgram(program, {words, standardInput, folder.path(), {"LC_ALL=C"}});
        };
        const ProgramResult gnu = run("/usr/bin/sort", {});
        const ProgramResult ours = run(sortProgramPath(), {});
        const std::string shown = "round " + std::to_string(round) + ": " + joined(options);
        ASSERT_EQ(gnu.exitStatus, 0) << shown << gnu.err;
        ASSERT_EQ(ours.exitStatus, 0) << shown << ours.err;
        if (ours.out != gnu.out)
            ADD_FAILURE() << shown << "\ninput:\n" << all << "\nours:\n" << ours.out << "\nGNU:\n" << gnu.out;

        // --check of the input as it came: the same verdict and, for -c, the same line.
        if (round % 4 == 0 && inputs == 1 && firstFrom == 0 && !merge) {
            const std::string check = round % 8 == 0 ? "-c" : "--check=quiet";
            const ProgramResult gnuCheck = run("/usr/bin/sort", {check});
            const ProgramResult ourCheck = run(sortProgramPath(), {check});
            EXPECT_EQ(ourCheck.exitStatus, gnuCheck.exitStatus) << shown << check << "\n" << all;
            EXPECT_EQ(ourCheck.err, std::regex_replace(gnuCheck.err, std::regex("^/usr/bin/sort"),
                                                       "tartivo-sort"))
                << shown << check;
        }
    }
}

// -f and -i against GNU sort on what the rounds above cannot hold: Latin capitals, which
// plain Urdu order puts after their small letters, and control characters, which it leaves
// out where GNU sort counts them; capitals only where every key has f, controls only where
// every key has i. With -s (or -u, which keeps the first in input order) the last resort
// never decides, so the folded and filtered keys alone order the lines.
TEST_F(OrderingOptionsPropertyTest, CaseAndControlsAsGnuSort) {
    const std::string capitals = "ABCXYZ";
    const std::string controls = "\x01\x02\x1b\x7f";
    const std::string small = "abcxyz09 ";
    const std::vector<std::pair<std::vector<std::string>, std::string>> rounds = {
        {{"-f", "-s"}, small + capitals},
        {{"-k2f", "-s"}, small + capitals},
        {{"-k1,1fr", "-k2f", "-s"}, small + capitals},
        {{"-d", "-f", "-s"}, small + capitals},
        {{"-f", "-u", "-r"}, small + capitals},
        {{"-i", "-s"}, small + controls},
        {{"-k2i", "-s"}, small + controls},
        {{"-f", "-i", "-u"}, small + capitals + controls},
        {{"-k1fi,1", "-u"}, small + capitals + controls}};
    std::mt19937 random(5);
    for (int round = 0; round < 90; ++round) {
        const auto& [options, letters] = rounds[static_cast<std::size_t>(round) % rounds.size()];
        std::string input;
        for (int line = std::uniform_int_distribution<int>(1, 30)(random); line > 0; --line) {
            for (int n = std::uniform_int_distribution<int>(0, 7)(random); n > 0; --n)
                input += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
            input += '\n';
        }
        const ProgramResult gnu = runProgram("/usr/bin/sort", {options, input, {}, {"LC_ALL=C"}});
        const ProgramResult ours = runSort(options, input);
        ASSERT_EQ(gnu.exitStatus, 0) << gnu.err;
        ASSERT_EQ(ours.exitStatus, 0) << ours.err;
        EXPECT_EQ(ours.out, gnu.out) << joined(options) << "\n" << input;
    }
}

} // namespace
} // namespace tartivo::cli::testing
