#include "GeneratedTable.h"

#include "unicode/CharacterData.h"

#include <algorithm>
#include <cstdio>

namespace tartivo::testing {

namespace {

// Letters the key builder rewrites, and the units it rewrites them into. They stay out of
// contractions, so that a contraction in a generated table is always visible in the word.
constexpr char16_t hamzaLetters[] = {0x0623, 0x0624, 0x0625, 0x0626, 0x06D3};
constexpr char16_t hamzaParts[] = {0x0621, 0x0627, 0x0648, 0x06CC, 0x06D2, 0x0654, 0x0655};

bool isHamzaRelated(char16_t unit) {
    return std::find(std::begin(hamzaLetters), std::end(hamzaLetters), unit) !=
               std::end(hamzaLetters) ||
           std::find(std::begin(hamzaParts), std::end(hamzaParts), unit) != std::end(hamzaParts);
}

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string weightsText(const Weights& weights) {
    return hex(static_cast<uint32_t>(weights[0]), 4) + "," +
           hex(static_cast<uint32_t>(weights[1]), 4) + "," +
           hex(static_cast<uint32_t>(weights[2]), 4);
}

std::string line(const std::string& code, const Weights& weights) {
    return "[" + code + "][" + weightsText(weights) + "]\r\n";
}

int32_t randomWeight(std::mt19937& random) {
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
        return 0;
    return std::uniform_int_distribution<int32_t>(1, 0x1FF)(random);
}

Weights randomWeights(std::mt19937& random) {
    return {randomWeight(random), randomWeight(random), randomWeight(random)};
}

// A unit with a slot, U+0600..U+06F9, outside the hamza family.
char16_t randomSlotUnit(std::mt19937& random) {
    for (;;) {
        const auto unit =
            static_cast<char16_t>(std::uniform_int_distribution<int>(0x0600, 0x06F9)(random));
        if (!isHamzaRelated(unit))
            return unit;
    }
}

template <typename T> const T& pick(std::mt19937& random, const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

} // namespace

GeneratedTable generateTable(std::mt19937& random) {
    GeneratedTable table;
    std::vector<std::string> lines;
    std::map<char16_t, int> ownLines;

    const int letterCount = std::uniform_int_distribution<int>(3, 40)(random);
    std::map<char16_t, Weights> ownWeights;
    for (int i = 0; i < letterCount; ++i) {
        // Hamza parts may be letters of their own; only the rewritten letters never are.
        char16_t unit = randomSlotUnit(random);
        if (std::uniform_int_distribution<int>(0, 5)(random) == 0)
            unit = hamzaParts[std::uniform_int_distribution<std::size_t>(0, 6)(random)];
        const Weights weights = randomWeights(random);
        lines.push_back(line(hex(unit, 4), weights));
        ownWeights[unit] = weights;
        ++ownLines[unit];
        table.hasList.insert(unit);
    }

    std::set<char16_t> pairedUnits;
    const int contractionCount = std::uniform_int_distribution<int>(0, 12)(random);
    const std::vector<char16_t> outsideSlots = {u'A', u'x', 0x0700, 0x05FF, 0xFB50};
    // The space and U+200C keep their own weights: lines starting with them are ignored.
    const std::vector<char16_t> fixedUnits = {u' ', 0x200C};
    for (int i = 0; i < contractionCount; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        char16_t first = randomSlotUnit(random);
        char16_t second = randomSlotUnit(random);
        if (kind == 0)
            first = pick(random, fixedUnits); // ignored line: no list, no flag
        else if (kind == 1)
            second = pick(random, outsideSlots); // stored, but never matched
        lines.push_back(line(hex(first, 4) + "," + hex(second, 4), randomWeights(random)));
        if (kind == 0)
            continue;
        table.hasList.insert(first);
        pairedUnits.insert(first);
        if (kind != 1) {
            table.contractionSeconds.insert(second);
            pairedUnits.insert(second);
        }
    }

    if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
        table.zwnj = randomWeights(random);
        lines.push_back(line("200C", *table.zwnj));
    }
    // Lines the loader reads and ignores.
    lines.push_back(line("0000", randomWeights(random)));
    lines.push_back(line("0020", randomWeights(random)));
    lines.push_back(line("200C,0627", randomWeights(random)));

    std::shuffle(lines.begin(), lines.end(), random);
    table.fileText = hex(static_cast<uint32_t>(lines.size()), 3) + "=\r\n";
    for (const std::string& text : lines)
        table.fileText += text;

    for (const auto& [unit, weights] : ownWeights) {
        if (ownLines[unit] == 1 && pairedUnits.count(unit) == 0)
            table.plainLetters[unit] = weights;
    }

    // Outside the block only control characters and default-ignorable ones add nothing
    // whatever the table says.
    std::vector<char16_t> candidates = {u'\r',  u'\t',  0x0001, 0x001F, 0x007F,
                                        0x200B, 0x200D, 0x2060, 0xFEFF};
    // Marks move when the key builder puts marks in canonical order, and Arabic yeh joins a
    // hamza mark after it: such units change keys even without lines of their own.
    for (char16_t unit = 0x0600; unit < 0x06FA; ++unit) {
        if (unicode::combiningClass(unit) == 0 && unit != 0x064A)
            candidates.push_back(unit);
    }
    if (!table.zwnj)
        candidates.push_back(0x200C);
    for (const char16_t unit : candidates) {
        const bool known = table.hasList.count(unit) != 0 ||
                           table.contractionSeconds.count(unit) != 0 ||
                           std::find(std::begin(hamzaLetters), std::end(hamzaLetters), unit) !=
                               std::end(hamzaLetters);
        if (!known && std::find(table.unknownUnits.begin(), table.unknownUnits.end(), unit) ==
                          table.unknownUnits.end())
            table.unknownUnits.push_back(unit);
    }
    return table;
}

std::u16string randomWord(std::mt19937& random, const GeneratedTable& table,
                          std::size_t maxLength) {
    std::vector<char16_t> alphabet(table.hasList.begin(), table.hasList.end());
    alphabet.insert(alphabet.end(), table.contractionSeconds.begin(),
                    table.contractionSeconds.end());
    alphabet.insert(alphabet.end(), std::begin(hamzaLetters), std::end(hamzaLetters));
    alphabet.insert(alphabet.end(), {u' ', 0x200C, u'\r'});
    for (int i = 0; i < 4; ++i)
        alphabet.push_back(pick(random, table.unknownUnits));

    std::u16string word(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), u'\0');
    for (char16_t& unit : word)
        unit = pick(random, alphabet);
    return word;
}

} // namespace tartivo::testing
