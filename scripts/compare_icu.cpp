// Compares Tartivo's Urdu order (the shipped table) with ICU's "ur" collator.
//   compare-icu [--table FILE] [--quiet] [--examples N] WORDLIST...
// A list that mixes lines holding Latin letters or ASCII digits with other lines is also
// measured on each kind alone. Disagreements are grouped by their likely cause, with at most
// N example pairs each (default: all); the agreement is also given with the pairs that our
// deliberate rules explain set aside.
#include "collation/CollationTable.h"
#include "scripts/DisagreementCause.h"
#include "scripts/IcuComparison.h"
#include "scripts/UrduWordList.h"

#include <unicode/coll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Arguments {
    std::string table = TARTIVO_SHIPPED_TABLE;
    bool quiet = false;
    // The largest size_t, so the limit in printCauses never cuts a group short unless --examples
    // is given.
    std::size_t examples = static_cast<std::size_t>(-1);
    std::vector<std::string> lists;
};

// Fills out from the command line; false makes main print the usage. An option that needs a value
// but comes last fails its i + 1 < argc test, falls through to the test for a leading '-' and is
// refused there. Anything without that dash is a word list, and at least one is required.
bool parseArguments(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--table" && i + 1 < argc)
            out.table = argv[++i];
        else if (arg == "--quiet")
            out.quiet = true;
        else if (arg == "--examples" && i + 1 < argc)
            out.examples = std::strtoul(argv[++i], nullptr, 10);
        else if (!arg.empty() && arg[0] == '-')
            return false;
        else
            out.lists.push_back(arg);
    }
    return !out.lists.empty();
}

// One such unit is enough, so a line of Urdu with a single ASCII digit counts. The last range
// takes in accented Latin letters and leaves out the multiplication and division signs, which lie
// among them.
bool holdsLatinOrAsciiDigit(const std::u16string& line) {
    return std::any_of(line.begin(), line.end(), [](char16_t u) {
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
               (u >= 0x00C0 && u <= 0x024F && u != 0x00D7 && u != 0x00F7);
    });
}

void printFigures(const std::string& name, const tartivo::tools::OrderComparison& c) {
    std::printf("%s: %zu words, %zu neighbour pairs in ICU's order, %zu agree (%.2f%%), %zu "
                "disagree\n",
                name.c_str(), c.wordCount, c.pairCount, c.agreeingPairs, c.agreementPercent(),
                c.disagreements.size());
}

using Pair = std::pair<std::u16string, std::u16string>;
using PairsByCause = std::vector<std::pair<std::string, std::vector<const Pair*>>>;

// The disagreements grouped by their likely cause, the largest group first.
PairsByCause groupByCause(const tartivo::tools::OrderComparison& c,
                          tartivo::CollationTable& table) {
    // The groups hold pointers into c.disagreements, so c must outlive them and its vector must
    // not change meanwhile.
    std::map<std::string, std::vector<const Pair*>> byCause;
    // Ties broken by code units, as the sort breaks them.
    const auto tartivoPutsFirst = [&](const std::u16string& x, const std::u16string& y) {
        const int32_t order = table.compareWords(x, y, 3);
        return order < 0 || (order == 0 && x < y);
    };
    for (const Pair& pair : c.disagreements)
        byCause[tartivo::tools::likelyCause(pair.first, pair.second, tartivoPutsFirst)].push_back(
            &pair);
    // The map hands over the causes in alphabetical order, and the stable sort keeps that among
    // groups of equal size: A with 2 pairs, B with 5 and C with 2 come out as B, A, C.
    PairsByCause groups(byCause.begin(), byCause.end());
    std::stable_sort(groups.begin(), groups.end(), [](const auto& x, const auto& y) {
        return x.second.size() > y.second.size();
    });
    return groups;
}

// The agreement once the pairs that our deliberate rules explain are set aside: the figure
// that shows what is left to mend.
void printWithoutDeliberateRules(const tartivo::tools::OrderComparison& c,
                                 const PairsByCause& groups) {
    std::size_t explained = 0;
    for (const auto& [cause, pairs] : groups)
        if (tartivo::tools::isDeliberateRule(cause))
            explained += pairs.size();
    // Cannot wrap below zero: a disagreement lies in exactly one group, so explained is at most
    // the number of disagreeing pairs. With 100 pairs, 90 agreeing and 6 explained, 90 of 94
    // agree, or 95.74% instead of 90.00%. Nothing is left to count when there are no pairs or
    // deliberate rules explain them all, and that prints as 100%.
    const std::size_t counted = c.pairCount - explained;
    std::printf("  with the %zu pair%s that deliberate rules of ours explain set aside: %zu of %zu "
                "agree (%.2f%%)\n",
                explained, explained == 1 ? "" : "s", c.agreeingPairs, counted,
                counted == 0
                    ? 100.0
                    : 100.0 * static_cast<double>(c.agreeingPairs) / static_cast<double>(counted));
}

void printCauses(const PairsByCause& groups, std::size_t examples) {
    using tartivo::tools::toUtf8;
    for (const auto& [cause, pairs] : groups) {
        // The count is that of the whole group, even where fewer examples follow.
        std::printf("  [%s]%s: %zu\n", cause.c_str(),
                    tartivo::tools::isDeliberateRule(cause) ? " (deliberate rule)" : "",
                    pairs.size());
        // With --examples 0 only the headings are printed. The strings from toUtf8 live until the
        // printf call ends, so their c_str pointers hold.
        for (std::size_t i = 0; i < pairs.size() && i < examples; ++i)
            std::printf("    ICU: %s < %s   Tartivo: the other way\n",
                        toUtf8(pairs[i]->first).c_str(), toUtf8(pairs[i]->second).c_str());
    }
}

void report(const std::string& list, const std::vector<std::u16string>& words,
            tartivo::CollationTable& table, const icu::Collator& collator,
            const Arguments& args) {
    const tartivo::tools::OrderComparison all =
        tartivo::tools::compareWithIcu(words, table, collator);
    // Grouped even under --quiet, since the figure with deliberate rules set aside needs the
    // groups. They point into all, which lives to the end of this function.
    const PairsByCause groups = groupByCause(all, table);
    printFigures(list, all);
    printWithoutDeliberateRules(all, groups);
    std::vector<std::u16string> latin;
    std::vector<std::u16string> rest;
    for (const std::u16string& word : words)
        (holdsLatinOrAsciiDigit(word) ? latin : rest).push_back(word);
    // If either kind is missing, the other is the whole list and its figures would only repeat
    // those above. Each part is compared afresh because taking words out makes new neighbours: 4
    // Latin lines and 6 others give 9 pairs together, but 3 and 5 apart.
    if (!latin.empty() && !rest.empty()) {
        printFigures("  lines with Latin letters or ASCII digits",
                     tartivo::tools::compareWithIcu(latin, table, collator));
        printFigures("  the other lines", tartivo::tools::compareWithIcu(rest, table, collator));
    }
    if (!args.quiet)
        printCauses(groups, args.examples);
}

} // namespace

// Exits with 2 for a wrong command line, 1 when the table, the collator or a list cannot be had,
// and 0 otherwise, however many pairs disagree. The table and the collator are made once and serve
// all the lists.
int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: compare-icu [--table FILE] [--quiet] [--examples N] WORDLIST...\n");
        return 2;
    }
    tartivo::CollationTable table;
    if (!table.load(args.table)) {
        std::fprintf(stderr, "compare-icu: cannot load the collation table %s\n",
                     args.table.c_str());
        return 1;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale("ur"), status));
    // U_FAILURE lets ICU's warnings pass, such as the one for falling back to a default locale.
    // The collator is dereferenced only after this test.
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "compare-icu: no ICU collator for \"ur\": %s\n", u_errorName(status));
        return 1;
    }
    // readWordList throws for a list it cannot read. The reports of the lists before it are
    // already printed by then, and those after it are not reached.
    try {
        for (const std::string& list : args.lists)
            report(list, tartivo::tools::readWordList(list), table, *collator, args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "compare-icu: %s\n", e.what());
        return 1;
    }
    return 0;
}
