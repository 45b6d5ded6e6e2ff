// The sort against an order computed without the key builder under test: a deliberately
// plain key builder written from the rules in docs/collation.md, over the shipped table
// read line by line here. Random words from every unit the table knows (and some it does
// not), on every path of the sort: one thread and two, 32-bit and 64-bit positions,
// UTF-16 and UTF-8, lines of a text and lists of words.
#include "collation/CollationTable.h"
#include "sorting/SortTuning.h"
#include "sorting/sortWordList.h"
#include "tests/data/ShippedFiles.h"
#include "unicode/CharacterData.h"
#include "Utf8Encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tartivo {
namespace {

using Weights = std::array<int, 3>;

// The table as its lines say: a unit's own weights, a pair's weights, and the units that
// are the second of some pair.
struct ReferenceTable {
    std::map<char16_t, Weights> own;
    std::map<std::pair<char16_t, char16_t>, Weights> pairs;
    std::set<char16_t> seconds;
};

ReferenceTable readReferenceTable(const std::string& bytes) {
    ReferenceTable table;
    std::size_t start = bytes.find('\n') + 1; // past the header
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        // [XXXX][AAAA,BBBB,CCCC] or [XXXX,YYYY][AAAA,BBBB,CCCC]
        const bool pair = line[5] == ',';
        const std::size_t weightsAt = pair ? 12 : 7;
        const auto hex = [&](std::size_t at) { return std::stoi(line.substr(at, 4), nullptr, 16); };
        const Weights weights{hex(weightsAt), hex(weightsAt + 5), hex(weightsAt + 10)};
        const auto first = static_cast<char16_t>(hex(1));
        if (pair) {
            const auto second = static_cast<char16_t>(hex(6));
            table.pairs[{first, second}] = weights;
            table.seconds.insert(second);
        } else {
            table.own[first] = weights;
        }
    }
    return table;
}

// Whether a letter of the word comes after position `at`, marks and ignorables other than
// U+200C passed over.
bool letterAfter(const std::u16string& word, std::size_t at) {
    for (std::size_t k = at + 1; k < word.size(); ++k) {
        const unicode::Category category = unicode::category(word[k]);
        if (category == unicode::Category::Mn || category == unicode::Category::Mc ||
            category == unicode::Category::Me ||
            (word[k] != u'\u200C' && unicode::isDefaultIgnorable(word[k])))
            continue;
        return category <= unicode::Category::Lo;
    }
    return false;
}

// Hamza forms: أ إ ؤ ۓ and a final ئ become base letter plus hamza mark, a medial ئ (one a
// letter of its word follows) the hamza.
std::u16string rewriteHamzaForms(const std::u16string& word) {
    std::u16string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        switch (word[i]) {
        case u'\u0623': out += u"\u0627\u0654"; break;
        case u'\u0625': out += u"\u0627\u0655"; break;
        case u'\u0624': out += u"\u0648\u0654"; break;
        case u'\u06D3': out += u"\u06D2\u0654"; break;
        case u'\u0626': out += letterAfter(word, i) ? u"\u0621" : u"\u06CC\u0654"; break;
        default: out += word[i];
        }
    }
    return out;
}

// One element per unit with a line, two units for a pair (greedy, the second unit being
// one that some pair ends with; a unit followed by itself counts once), the space
// 41 00 00, anything else nothing. The key: every non-zero first weight, then second,
// then third, a byte each.
std::string referenceKey(const ReferenceTable& table, const std::u16string& word) {
    const std::u16string units = rewriteHamzaForms(word);
    std::vector<Weights> elements;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const auto own = table.own.find(unit);
        if (own == table.own.end()) {
            if (unit == u' ')
                elements.push_back({0x41, 0, 0});
            continue;
        }
        if (i + 1 < units.size() && table.seconds.count(units[i + 1]) != 0) {
            const char16_t next = units[i + 1];
            const auto pair = table.pairs.find({unit, next});
            if (pair != table.pairs.end() || next == unit) {
                elements.push_back(pair != table.pairs.end() ? pair->second : own->second);
                ++i;
                continue;
            }
        }
        elements.push_back(own->second);
    }
    std::string key;
    for (std::size_t level = 0; level < 3; ++level)
        for (const Weights& element : elements)
            if (element[level] != 0)
                key.push_back(static_cast<char>(element[level]));
    return key;
}

// Keys as unsigned bytes, then the shorter word, then the units.
std::vector<std::u16string> referenceOrder(const ReferenceTable& table,
                                           std::vector<std::u16string> words) {
    std::vector<std::tuple<std::string, std::size_t, std::u16string>> records;
    for (std::u16string& word : words) {
        const std::size_t length = word.size();
        records.emplace_back(referenceKey(table, word), length, std::move(word));
    }
    std::sort(records.begin(), records.end());
    std::vector<std::u16string> sorted;
    for (auto& record : records)
        sorted.push_back(std::move(std::get<2>(record)));
    return sorted;
}

// The plain key builder takes a word's units as they come. The engine first puts a run of
// marks into canonical order and reads yeh + hamza above as yeh with hamza; words it would
// change so are left out here (their rules have tests of their own).
bool keyedAsTyped(const std::u16string& word) {
    uint8_t previous = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const uint8_t order = unicode::combiningClass(word[i]);
        if (order != 0 && order < previous)
            return false;
        if (word[i] == u'\u0654') {
            std::size_t k = i;
            while (k > 0 && unicode::combiningClass(word[k - 1]) != 0)
                --k;
            if (k > 0 && word[k - 1] == u'\u064A')
                return false;
        }
        previous = order;
    }
    return true;
}

std::vector<std::u16string> randomWords(const ReferenceTable& table, std::size_t count) {
    std::vector<char16_t> units;
    for (const auto& [unit, weights] : table.own)
        units.push_back(unit);
    // Often: the pairs' seconds (doubled too), hamza forms, the space; now and then units
    // that add nothing to any key (controls and default-ignorables).
    const std::u16string frequent = u"\u06BE\u06BE\u0653\u0654\u0626\u0626\u0623\u0625\u0624"
                                    u"\u06D3\u0627\u0628\u06A9\u06C1\u06CC  ";
    const std::u16string foreign = u"\u200D\u0000\u0001\u200B\u2060\uFEFF";
    std::mt19937 random(1616);
    std::vector<std::u16string> words;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 9 == 8 && !words.empty()) {
            words.push_back(words[random() % words.size()]);
            continue;
        }
        std::u16string word;
        for (int k = 0, n = static_cast<int>(random() % 9); k < n; ++k) {
            const unsigned choice = random() % 16;
            if (choice < 8)
                word += units[random() % units.size()];
            else if (choice < 15)
                word += frequent[random() % frequent.size()];
            else
                word += foreign[random() % foreign.size()];
        }
        if (!keyedAsTyped(word))
            continue;
        words.push_back(word);
    }
    return words;
}

struct PathCase {
    const char* name;
    std::size_t parallelThreshold;
    std::size_t narrowLimit;
    std::optional<bool> longEntries;
};

TEST(ReferenceOrderTest, SortMatchesThePlainKeyBuilderOnEveryPath) {
    const ReferenceTable reference = readReferenceTable(shipped::readBytes(TARTIVO_SHIPPED_TABLE));
    ASSERT_GT(reference.own.size(), 200U);
    CollationTable table;
    ASSERT_TRUE(table.load(TARTIVO_SHIPPED_TABLE));

    std::vector<std::u16string> words = randomWords(reference, 6000);
    for (const char* list : {TARTIVO_GOLDEN_LIST, TARTIVO_SAMPLE_WORDS})
        for (const std::u16string& word : shipped::readWordList(list))
            words.push_back(word);
    // Lines of a few words, whose keys often agree in their first eight or sixteen bytes:
    // a few first words, each followed by many others.
    std::mt19937 pick(1717);
    const std::size_t single = words.size();
    for (int i = 0; i < 3000; ++i) {
        std::u16string line = words[pick() % 40];
        for (int k = 0, n = 1 + static_cast<int>(pick() % 3); k < n; ++k)
            line += u" " + words[pick() % single];
        if (keyedAsTyped(line))
            words.push_back(line);
    }
    std::shuffle(words.begin(), words.end(), std::mt19937(16));
    std::u16string text;
    for (const std::u16string& word : words)
        text += word + u"\n";
    const std::string utf8 = testing::toUtf8(text);
    const std::vector<std::u16string> expected = referenceOrder(reference, words);
    const std::vector<std::u16string_view> views(words.begin(), words.end());
    std::vector<std::string> utf8Words;
    for (const std::u16string& word : words)
        utf8Words.push_back(testing::toUtf8(word));
    const std::vector<std::string_view> utf8Views(utf8Words.begin(), utf8Words.end());

    const sort_detail::SortTuning defaults;
    const PathCase paths[] = {
        {"one thread", defaults.parallelThreshold, defaults.narrowLimit, false},
        {"two threads", 0, defaults.narrowLimit, false},
        {"one thread, 64-bit positions", defaults.parallelThreshold, 0, false},
        {"two threads, 64-bit positions", 0, 0, false},
        {"one thread, sixteen key bytes", defaults.parallelThreshold, defaults.narrowLimit, true},
        {"two threads, sixteen key bytes", 0, defaults.narrowLimit, true},
        {"two threads, 64-bit positions, sixteen key bytes", 0, 0, true},
        {"two threads, entries chosen from a sample", 0, defaults.narrowLimit, std::nullopt},
    };
    for (const PathCase& path : paths) {
        SCOPED_TRACE(path.name);
        sort_detail::SortTuning tuning;
        tuning.parallelThreshold = path.parallelThreshold;
        tuning.narrowLimit = path.narrowLimit;
        tuning.longEntries = path.longEntries;

        const WordOrder fromUtf16 = sort_detail::sortWordsTuned(text, table, 3, tuning);
        ASSERT_EQ(fromUtf16.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(text.substr(fromUtf16[i].offset, fromUtf16[i].length), expected[i])
                << "UTF-16, word " << i;

        const WordOrder fromUtf8 = sort_detail::sortWordsTuned(utf8, table, 3, tuning);
        ASSERT_EQ(fromUtf8.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(utf8.substr(fromUtf8[i].offset, fromUtf8[i].length),
                      testing::toUtf8(expected[i]))
                << "UTF-8, word " << i;

        const WordOrder fromList = sort_detail::sortWordsTuned(views, table, 3, tuning);
        ASSERT_EQ(fromList.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(words.at(fromList[i].offset), expected[i]) << "UTF-16 list, word " << i;
            ASSERT_EQ(fromList[i].length, expected[i].size());
        }

        const WordOrder fromUtf8List = sort_detail::sortWordsTuned(utf8Views, table, 3, tuning);
        ASSERT_EQ(fromUtf8List.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(words.at(fromUtf8List[i].offset), expected[i]) << "UTF-8 list, word " << i;
    }
}

} // namespace
} // namespace tartivo
