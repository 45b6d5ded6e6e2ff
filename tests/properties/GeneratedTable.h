#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tartivo::testing {

using Weights = std::array<int32_t, 3>;

// A random collation table file together with what its lines promise. The sets are
// conservative: a unit outside hasList and contractionSeconds is certainly not known to the
// loaded table, whatever order the lines came in.
struct GeneratedTable {
    std::string fileText; // header and data lines, every line ending CR LF

    // Letters with exactly one own line and no part in any contraction line: their weights
    // are exactly these, and nothing pairs with them.
    std::map<char16_t, Weights> plainLetters;
    // Every unit with an own line or a contraction line starting with it.
    std::set<char16_t> hasList;
    // Every unit with a slot that some stored contraction line names second.
    std::set<char16_t> contractionSeconds;
    std::optional<Weights> zwnj;
    // Units that contribute nothing to any key against this table.
    std::vector<char16_t> unknownUnits;
};

// Draws a table of a few dozen lines: own lines, contractions (some whose second unit lies
// outside the table's slots), an optional U+200C line and lines the loader ignores, in
// random order. Weights are 0 on about a quarter of the levels, sometimes above 255.
GeneratedTable generateTable(std::mt19937& random);

// A word of up to maxLength units drawn from the table's letters, contraction units, the
// hamza letters, space, U+200C, CR and units the table does not know.
std::u16string randomWord(std::mt19937& random, const GeneratedTable& table, std::size_t maxLength);

} // namespace tartivo::testing
