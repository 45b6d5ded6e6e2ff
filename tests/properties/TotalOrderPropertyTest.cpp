// One total order everywhere: for random tables (weights from 0 to past 0xFF, so below every
// byte the engine reserves too) and random words, Collator::compare, Collator::order, the
// byte order of key() with the identical level appended, and tartivo-sort --print-keys
// (its output order and its printed keys' byte order) all agree.
#include "GeneratedTable.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "Utf8Encoding.h"

#include "collation/IdenticalLevel.h"
#include "tartivo/Collator.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tartivo::testing {
namespace {

std::vector<std::u16string> randomLines(std::mt19937& random, const GeneratedTable& generated,
                                        std::size_t count) {
    std::vector<std::u16string> words;
    for (std::size_t i = 0; i < count; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (!words.empty() && kind == 0) {
            words.push_back(
                words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)]);
        } else if (!words.empty() && kind == 1) {
            // A longer line that starts as an earlier one: keys that agree far in.
            words.push_back(words[std::uniform_int_distribution<std::size_t>(
                                0, words.size() - 1)(random)] +
                            randomWord(random, generated, 4));
        } else {
            std::u16string word = randomWord(random, generated, 12);
            std::erase(word, u'\n');
            words.push_back(word);
        }
    }
    // A byte-order mark at the very start of the input is read as one, not as text.
    while (!words.empty() && !words[0].empty() && words[0][0] == u'\uFEFF')
        words[0].erase(0, 1);
    return words;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(TotalOrderProperty, CompareSortKeysAndPrintedKeysAgree) {
    std::mt19937 random(20261216);
    const ScratchFolder folder;
    for (int t = 0; t < 120; ++t) {
        const GeneratedTable generated = generateTable(random);
        CollatorOptions identical;
        identical.strength = Strength::identical;
        const Collator collator = Collator::fromBytes(generated.fileText, identical);
        // Lists of many sizes, some large enough for the sorts' two-thread paths.
        const std::size_t count = t % 20 == 19 ? 40000 : 300 + 40 * static_cast<std::size_t>(t);
        const std::vector<std::u16string> words = randomLines(random, generated, count);
        const std::vector<std::u16string_view> views(words.begin(), words.end());
        const std::vector<std::size_t> order = collator.order(views);
        ASSERT_EQ(order.size(), words.size());

        std::string input;
        std::vector<std::string> expected;
        for (const std::u16string& word : words)
            input += toUtf8(word) + "\n";
        for (std::size_t i = 0; i < order.size(); ++i) {
            expected.push_back(toUtf8(words[order[i]]));
            if (i == 0)
                continue;
            const std::u16string& before = words[order[i - 1]];
            const std::u16string& after = words[order[i]];
            const int compared = collator.compare(before, after);
            ASSERT_LE(compared, 0) << "table " << t << "\n" << generated.fileText;
            ASSERT_EQ(compared == 0, before == after);
            // At the identical strength the key holds the identical level.
            ASSERT_EQ(collator.key(before) < collator.key(after), compared < 0)
                << "table " << t << "\n" << generated.fileText;
        }

        const std::string table = folder.write("table-" + std::to_string(t) + ".txt",
                                               generated.fileText);
        const cli::testing::ProgramResult printed =
            cli::testing::runSort({"--table", table, "--print-keys"}, input);
        ASSERT_EQ(printed.exitStatus, 0) << printed.err;
        const std::vector<std::string> lines = splitLines(printed.out);
        ASSERT_EQ(lines.size(), words.size());
        std::string previousKey;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t tab = lines[i].find('\t');
            ASSERT_NE(tab, std::string::npos);
            EXPECT_EQ(lines[i].substr(tab + 1), expected[i]) << "table " << t << " line " << i;
            const std::string key = lines[i].substr(0, tab);
            if (i > 0) {
                ASSERT_LE(previousKey, key)
                    << "table " << t << " line " << i << "\n" << generated.fileText;
            }
            previousKey = key;
        }
    }
}

} // namespace
} // namespace tartivo::testing
