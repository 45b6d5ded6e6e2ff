// Compares Tartivo's Urdu order (the shipped table) with ICU's "ur" collator.
//   compare-icu [--table FILE] [--quiet] WORDLIST...
#include "collation/CollationTable.h"
#include "scripts/DisagreementCause.h"
#include "scripts/IcuComparison.h"
#include "scripts/UrduWordList.h"

#include <unicode/coll.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Arguments {
    std::string table = TARTIVO_SHIPPED_TABLE;
    bool quiet = false;
    std::vector<std::string> lists;
};

bool parseArguments(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--table" && i + 1 < argc)
            out.table = argv[++i];
        else if (arg == "--quiet")
            out.quiet = true;
        else if (!arg.empty() && arg[0] == '-')
            return false;
        else
            out.lists.push_back(arg);
    }
    return !out.lists.empty();
}

void report(const std::string& list, const tartivo::tools::OrderComparison& c, bool quiet) {
    using tartivo::tools::toUtf8;
    std::printf("%s: %zu words, %zu neighbour pairs in ICU's order, %zu agree (%.2f%%), %zu "
                "disagree\n",
                list.c_str(), c.wordCount, c.pairCount, c.agreeingPairs, c.agreementPercent(),
                c.disagreements.size());
    if (quiet)
        return;
    for (const auto& [first, second] : c.disagreements)
        std::printf("  ICU: %s < %s   Tartivo: the other way   [%s]\n", toUtf8(first).c_str(),
                    toUtf8(second).c_str(), tartivo::tools::likelyCause(first, second).c_str());
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::fprintf(stderr, "usage: compare-icu [--table FILE] [--quiet] WORDLIST...\n");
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
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "compare-icu: no ICU collator for \"ur\": %s\n", u_errorName(status));
        return 1;
    }
    try {
        for (const std::string& list : args.lists)
            report(list,
                   tartivo::tools::compareWithIcu(tartivo::tools::readWordList(list), table,
                                                  *collator),
                   args.quiet);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "compare-icu: %s\n", e.what());
        return 1;
    }
    return 0;
}
