// The shared strength table (tests/data/strength-pairs.tsv, also read by the Python,
// JavaScript and SQLite tests), the options' older names, and prefix bounds.
#include "sqlite/OptionsText.h"
#include "tartivo/Collator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tartivo {
namespace {

struct StrengthPair {
    std::string a;
    std::string b;
    std::string options;
    std::string expected; // one of < = > per strength: primary, secondary, tertiary, identical
    std::string what;
};

std::vector<StrengthPair> strengthPairs() {
    std::ifstream in(TARTIVO_STRENGTH_PAIRS);
    EXPECT_TRUE(in) << TARTIVO_STRENGTH_PAIRS;
    std::vector<StrengthPair> pairs;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        EXPECT_EQ(fields.size(), 8U) << line;
        if (fields.size() == 8)
            pairs.push_back({fields[0], fields[1], fields[2] == "-" ? "" : fields[2],
                             fields[3] + fields[4] + fields[5] + fields[6], fields[7]});
    }
    return pairs;
}

char signOf(int order) {
    return order < 0 ? '<' : (order > 0 ? '>' : '=');
}

constexpr Strength tableStrengths[] = {Strength::primary, Strength::secondary, Strength::tertiary,
                                       Strength::identical};

TEST(StrengthTable, CompareKeysAndSortAgreeWithEveryPair) {
    const Collator shipped(TARTIVO_BUILT_TABLE);
    const std::vector<StrengthPair> pairs = strengthPairs();
    ASSERT_GT(pairs.size(), 20U);
    for (const StrengthPair& pair : pairs) {
        std::string error;
        const std::optional<CollatorOptions> options = sqlite::optionsFromText(pair.options, error);
        ASSERT_TRUE(options) << error;
        for (std::size_t s = 0; s < 4; ++s) {
            CollatorOptions at = *options;
            at.strength = tableStrengths[s];
            const Collator collator = shipped.withOptions(at);
            const std::string label = pair.a + " " + pair.b + " [" + pair.options + "] strength " +
                                      std::to_string(s) + ": " + pair.what;
            EXPECT_EQ(signOf(collator.compare(pair.a, pair.b)), pair.expected[s]) << label;
            EXPECT_EQ(signOf(collator.compare(pair.b, pair.a)), signOf(-collator.compare(pair.a, pair.b)))
                << label;
            EXPECT_EQ(signOf(collator.key(pair.a).compare(collator.key(pair.b))), pair.expected[s])
                << label;
            std::vector<std::string> sorted = {pair.b, pair.a};
            collator.sort(sorted);
            // Ties keep their input order.
            EXPECT_EQ(sorted.front(), pair.expected[s] == '<' ? pair.a : pair.b) << label;
        }
    }
}

TEST(StrengthOptions, OlderNamesAgreeWithTheNewerOnes) {
    const Collator shipped(TARTIVO_BUILT_TABLE);
    for (const int levels : {1, 2, 3}) {
        CollatorOptions older;
        older.levels = levels;
        const CollatorOptions read = shipped.withOptions(older).options();
        EXPECT_EQ(static_cast<int>(read.strength), levels);
        EXPECT_EQ(read.levels, levels);
    }
    CollatorOptions identical;
    identical.strength = Strength::identical;
    EXPECT_EQ(shipped.withOptions(identical).levels(), 3);
    // levels 3 leaves the strength; 1 and 2 must agree with a strength given too.
    identical.levels = 3;
    EXPECT_EQ(shipped.withOptions(identical).strength(), Strength::identical);
    identical.levels = 1;
    EXPECT_THROW(shipped.withOptions(identical), std::invalid_argument);

    CollatorOptions dictionary;
    dictionary.dictionaryOrder = true;
    EXPECT_EQ(shipped.withOptions(dictionary).options().alternate, Alternate::shifted);
    CollatorOptions shifted;
    shifted.alternate = Alternate::shifted;
    EXPECT_TRUE(shipped.withOptions(shifted).options().dictionaryOrder);
    EXPECT_EQ(shipped.withOptions(shifted).version(), shipped.withOptions(dictionary).version());
}

TEST(StrengthOptions, EveryOptionNamesItsVersion) {
    const Collator shipped(TARTIVO_BUILT_TABLE);
    std::vector<CollatorOptions> all;
    for (const Strength strength : {Strength::primary, Strength::secondary, Strength::tertiary,
                                    Strength::quaternary, Strength::identical})
        for (const CaseFirst caseFirst : {CaseFirst::off, CaseFirst::lower, CaseFirst::upper})
            for (const Alternate alternate : {Alternate::nonIgnorable, Alternate::shifted})
                for (const bool numeric : {false, true}) {
                    CollatorOptions options;
                    options.strength = strength;
                    options.caseFirst = caseFirst;
                    options.alternate = alternate;
                    options.numeric = numeric;
                    all.push_back(options);
                }
    std::vector<std::string> versions;
    for (const CollatorOptions& options : all)
        versions.push_back(shipped.withOptions(options).version());
    for (std::size_t i = 0; i < versions.size(); ++i)
        for (std::size_t j = i + 1; j < versions.size(); ++j)
            EXPECT_NE(versions[i], versions[j]);
    // Keys the older options made keep their version.
    EXPECT_EQ(shipped.version().substr(shipped.version().rfind('+')), "+levels3");
}

TEST(StrengthOptions, ShiftedComparesPunctuationAfterTheThirdLevel) {
    const Collator shipped(TARTIVO_BUILT_TABLE);
    CollatorOptions options;
    options.alternate = Alternate::shifted;
    options.strength = Strength::quaternary;
    const Collator quaternary = shipped.withOptions(options);
    // ICU's root order at the same options: case at the third level before the marks, the
    // marks by where they stand, an earlier one first.
    const std::vector<std::string> words = {"ab", "a.b", "-ab", "ab-", "a-b", "Ab", "a-B"};
    std::vector<std::string> sorted = words;
    quaternary.sort(sorted);
    EXPECT_EQ(sorted, (std::vector<std::string>{"-ab", "a-b", "a.b", "ab", "ab-", "a-B", "Ab"}));
    // Equal at the tertiary strength.
    options.strength = Strength::tertiary;
    EXPECT_EQ(shipped.withOptions(options).compare("a-b", "ab"), 0);
    EXPECT_NE(quaternary.compare("a-b", "ab"), 0);
    EXPECT_EQ(quaternary.compare("a-b", "a-b"), 0);
}

// Every word that starts with the prefix at the strength has its key inside the bounds,
// and the words that start otherwise at the first level have theirs outside.
TEST(PrefixBounds, HoldEveryWordThatStartsWithThePrefix) {
    const Collator shipped(TARTIVO_BUILT_TABLE);
    const std::vector<std::string> words = {
        "بھ", "بھائی", "بھاری", "بھّا", "بِھار", "بہار", "ب", "بات", "پھل", "بھ-", "بھ ک", "",
        "ﺑﮭ", "بھZ", "كھ", "بے"};
    // (prefix, the words that start with it at the first level)
    const struct {
        std::string prefix;
        std::vector<std::string> starting;
    } cases[] = {
        {"بھ", {"بھ", "بھائی", "بھاری", "بھّا", "بھ-", "بھ ک", "بھZ"}},
        // A mark between ب and ھ, or presentation forms, keep them apart.
        {"ب", {"ب", "بات", "بہار", "بِھار", "بے", "ﺑﮭ"}},
        {"", words},
    };
    for (const Strength strength : {Strength::primary, Strength::secondary, Strength::tertiary,
                                    Strength::identical}) {
        CollatorOptions options;
        options.strength = strength;
        const Collator collator = shipped.withOptions(options);
        for (const auto& c : cases) {
            const KeyBounds bounds = collator.bounds(c.prefix, strength);
            for (const std::string& word : words) {
                const std::string key = collator.key(word);
                const bool inside = bounds.lower <= key && key < bounds.upper;
                const bool starts =
                    std::find(c.starting.begin(), c.starting.end(), word) != c.starting.end();
                // Above primary, a word of the same letters but other marks may start the range.
                if (strength == Strength::primary || !starts) {
                    EXPECT_EQ(inside, starts) << c.prefix << " | " << word;
                }
                if (starts && collator.compare(word.substr(0, c.prefix.size()), c.prefix) == 0) {
                    EXPECT_TRUE(inside) << c.prefix << " | " << word;
                }
            }
        }
    }
}

} // namespace
} // namespace tartivo
