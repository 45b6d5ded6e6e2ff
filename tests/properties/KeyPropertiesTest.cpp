// Properties of sort keys over random tables loaded from generated files: what the table does
// not know adds nothing, and an element adds exactly one byte per non-zero weight.
#include "GeneratedTable.h"
#include "ScratchFolder.h"

#include "collation/CollationTable.h"
#include "unicode/CharacterData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tartivo::testing {
namespace {

constexpr int tableCount = 150;
constexpr int wordsPerTable = 40;

std::string printable(std::u16string_view word) {
    std::string text;
    for (const char16_t unit : word) {
        char hexText[8];
        std::snprintf(hexText, sizeof hexText, "%04X ", static_cast<unsigned>(unit));
        text += hexText;
    }
    return text;
}

std::string sortedBytes(std::string bytes) {
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

class KeyProperties : public ::testing::Test {
protected:
    // Loads a freshly generated table; returns its description.
    GeneratedTable loadRandomTable(std::mt19937& random) {
        GeneratedTable generated = generateTable(random);
        const std::string path = scratch.write("table.txt", generated.fileText);
        table = CollationTable();
        EXPECT_TRUE(table.load(path)) << generated.fileText;
        return generated;
    }

    // A place to insert a unit without splitting a possible contraction, making a final
    // U+0626 a medial one (which the key builder rewrites differently) or cutting a mark
    // from the marks or letter before it (which canonical order and composition join).
    static std::size_t safeInsertPosition(std::mt19937& random, const GeneratedTable& generated,
                                          const std::u16string& word) {
        std::vector<std::size_t> safe;
        for (std::size_t p = 0; p <= word.size(); ++p) {
            const bool splitsPair = p > 0 && p < word.size() &&
                                    generated.hasList.count(word[p - 1]) != 0 &&
                                    generated.contractionSeconds.count(word[p]) != 0;
            // Whatever comes right after a yeh with hamza (marks passed over) decides
            // whether it is final.
            std::size_t before = p;
            while (before > 0 && unicode::combiningClass(word[before - 1]) != 0)
                --before;
            const bool followsFinalYeh = before > 0 && word[before - 1] == 0x0626;
            const bool beforeMark = p < word.size() && unicode::combiningClass(word[p]) != 0;
            if (!splitsPair && !followsFinalYeh && !beforeMark)
                safe.push_back(p);
        }
        return safe[std::uniform_int_distribution<std::size_t>(0, safe.size() - 1)(random)];
    }

    ScratchFolder scratch;
    CollationTable table;
};

TEST_F(KeyProperties, UnitsTheTableDoesNotKnowLeaveEveryKeyUnchanged) {
    std::mt19937 random(20261215);
    for (int t = 0; t < tableCount; ++t) {
        const GeneratedTable generated = loadRandomTable(random);
        for (int w = 0; w < wordsPerTable; ++w) {
            const std::u16string word = randomWord(random, generated, 10);
            const std::string key = table.sortKey(word, 3);
            std::u16string longer = word;
            for (int inserted = 0; inserted < 3; ++inserted) {
                const char16_t unit =
                    generated.unknownUnits[std::uniform_int_distribution<std::size_t>(
                        0, generated.unknownUnits.size() - 1)(random)];
                longer.insert(safeInsertPosition(random, generated, longer), 1, unit);
                ASSERT_EQ(table.sortKey(longer, 3), key)
                    << "table " << t << "\n"
                    << generated.fileText << "word " << printable(word) << "\nwith "
                    << printable(longer);
            }
        }
    }
}

TEST_F(KeyProperties, AWordOfUnknownUnitsHasTheEmptyKey) {
    std::mt19937 random(7);
    for (int t = 0; t < tableCount; ++t) {
        const GeneratedTable generated = loadRandomTable(random);
        const std::u16string word(generated.unknownUnits.begin(), generated.unknownUnits.end());
        ASSERT_EQ(table.sortKey(word, 3), "") << generated.fileText;
    }
}

// A letter, U+200C or a space that pairs with nothing adds its non-zero weights' low bytes,
// one each, on the levels asked for; a weight of 0 adds no byte.
TEST_F(KeyProperties, AnElementAddsExactlyItsNonZeroWeights) {
    std::mt19937 random(4242);
    int checkedZeroWeights = 0;
    for (int t = 0; t < tableCount; ++t) {
        const GeneratedTable generated = loadRandomTable(random);
        std::vector<std::pair<char16_t, Weights>> elements(generated.plainLetters.begin(),
                                                           generated.plainLetters.end());
        elements.emplace_back(u' ', Weights{65, 0, 0});
        if (generated.zwnj)
            elements.emplace_back(0x200C, *generated.zwnj);

        for (int w = 0; w < wordsPerTable; ++w) {
            const std::u16string word = randomWord(random, generated, 10);
            const auto& [unit, weights] = elements[std::uniform_int_distribution<std::size_t>(
                0, elements.size() - 1)(random)];
            const int32_t levels = std::uniform_int_distribution<int32_t>(1, 3)(random);

            std::string added;
            for (int32_t k = 0; k < levels; ++k) {
                const int32_t weight = weights[static_cast<std::size_t>(k)];
                if (weight != 0)
                    added.push_back(static_cast<char>(weight & 0xFF));
                else
                    ++checkedZeroWeights;
            }
            std::u16string longer = word;
            longer.insert(safeInsertPosition(random, generated, word), 1, unit);

            const std::string key = table.sortKey(word, levels);
            const std::string longerKey = table.sortKey(longer, levels);
            ASSERT_EQ(sortedBytes(longerKey), sortedBytes(key + added))
                << "table " << t << "\n"
                << generated.fileText << "word " << printable(word) << "\nwith "
                << printable(longer) << "levels " << levels;
        }
    }
    EXPECT_GT(checkedZeroWeights, 0); // the generator did draw weights of 0
}

TEST_F(KeyProperties, FewerLevelsGiveAPrefixOfTheKey) {
    std::mt19937 random(99);
    for (int t = 0; t < tableCount; ++t) {
        const GeneratedTable generated = loadRandomTable(random);
        for (int w = 0; w < wordsPerTable; ++w) {
            const std::u16string word = randomWord(random, generated, 12);
            const std::string full = table.sortKey(word, 3);
            const std::string two = table.sortKey(word, 2);
            const std::string one = table.sortKey(word, 1);
            ASSERT_EQ(full.substr(0, two.size()), two) << printable(word);
            ASSERT_EQ(two.substr(0, one.size()), one) << printable(word);
            ASSERT_EQ(table.sortKey(word, 0), "");
        }
    }
}

} // namespace
} // namespace tartivo::testing
