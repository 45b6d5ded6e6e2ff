#include "tartivo/Collator.h"

#include "ScratchFolder.h"
#include "cli/TextEncoding.h"
#include "collation/CollationTable.h"
#include "sorting/sortWordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace tartivo {
namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string utf8(std::u16string_view units) {
    std::string out(cli::utf8Length(units), '\0');
    cli::writeUtf8(units, out.data());
    return out;
}

// Random words over Urdu letters, marks, look-alikes, ASCII, a supplementary character and
// a CR, with repeats, so that every step of the order (keys, length, units) decides some pairs.
std::vector<std::u16string> randomWords(std::size_t count, unsigned seed) {
    static const std::u16string alphabet =
        u"\u0627\u0622\u0628\u067E\u062A\u0679\u062C\u0686\u062D\u062E\u062F\u0688\u0631"
        u"\u0691\u0633\u0634\u0641\u0642\u06A9\u06AF\u0644\u0645\u0646\u06BA\u0648\u06C1"
        u"\u06BE\u06CC\u06D2\u064A\u0643\u0647\u064E\u0650\u064F\u0651\u0654\u200C"
        u"ab\r 0\xE9";
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> length(0, 9);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size());
    std::vector<std::u16string> words;
    for (std::size_t i = 0; i < count; ++i) {
        if (!words.empty() && random() % 8 == 0) {
            words.push_back(words[random() % words.size()]);
            continue;
        }
        std::u16string word;
        for (std::size_t n = length(random); n > 0; --n) {
            const std::size_t k = pick(random);
            if (k == alphabet.size())
                word += u"\U0001F600";
            else
                word += alphabet[k];
        }
        words.push_back(word);
    }
    return words;
}

class CollatorTest : public ::testing::Test {
protected:
    const Collator collator{TARTIVO_BUILT_TABLE};

    // The order tartivo-sort gives: the core's word-list sort of the words as lines.
    static std::vector<std::u16string> lineSortOrder(const std::vector<std::u16string>& words,
                                                     int levels, KeyOptions options = {}) {
        CollationTable table;
        EXPECT_TRUE(table.load(TARTIVO_BUILT_TABLE));
        table.setKeyOptions(options);
        std::u16string text;
        for (const auto& word : words)
            text += word + u"\n";
        return sortWordList(text, table, levels);
    }
};

// The words in the order of compare, words it finds equal in input order.
std::vector<std::u16string> stableByCompare(std::vector<std::u16string> words, const Collator& collator) {
    std::stable_sort(words.begin(), words.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a, b) < 0; });
    return words;
}

std::vector<std::string> utf8Of(const std::vector<std::u16string>& words) {
    std::vector<std::string> utf8Words;
    for (const auto& word : words)
        utf8Words.push_back(utf8(word));
    return utf8Words;
}

TEST_F(CollatorTest, SortsAsCompareAtEveryStrength) {
    // Random words repeat and some hold only ignorables: ties at every strength.
    const std::vector<std::u16string> words = randomWords(3000, 7);
    for (const Strength strength :
         {Strength::primary, Strength::secondary, Strength::tertiary, Strength::identical}) {
        CollatorOptions options;
        options.strength = strength;
        const Collator leveled(TARTIVO_BUILT_TABLE, options);
        // The identical strength is tartivo-sort's order; below it, ties keep input order.
        const std::vector<std::u16string> expected = strength == Strength::identical
                                                         ? lineSortOrder(words, 3)
                                                         : stableByCompare(words, leveled);
        const auto label = static_cast<int>(strength);

        std::vector<std::u16string> sorted = words;
        leveled.sort(sorted);
        EXPECT_EQ(sorted, expected) << "strength " << label;
        std::vector<std::string> utf8Words = utf8Of(words);
        leveled.sort(utf8Words);
        EXPECT_EQ(utf8Words, utf8Of(expected)) << "strength " << label;

        // Every neighbour pair agrees with compare and with the keys.
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            ASSERT_LE(leveled.compare(sorted[i - 1], sorted[i]), 0);
            ASSERT_EQ(leveled.compare(sorted[i - 1], sorted[i]) == 0,
                      leveled.key(sorted[i - 1]) == leveled.key(sorted[i]));
            ASSERT_LE(leveled.key(sorted[i - 1]), leveled.key(sorted[i]));
            if (strength == Strength::identical) {
                ASSERT_EQ(leveled.compare(sorted[i - 1], sorted[i]) == 0, sorted[i - 1] == sorted[i]);
            }
        }
    }
}

TEST_F(CollatorTest, KeyOptionsReachEveryKey) {
    // Digit runs of two scripts, and punctuation, among Urdu words.
    std::vector<std::u16string> words = randomWords(2000, 13);
    for (const std::u16string extra : {u"\u0628 9", u"\u0628 10", u"\u0628 \u06F9",
                                       u"\u0628 \u06F1\u06F0", u"\u06A9\u0645\u060C\u0633\u0646",
                                       u"\u06A9\u0645\u0633\u0646", u"\u0628 0010"})
        words.push_back(extra);
    const struct {
        CollatorOptions options;
        KeyOptions keyOptions;
    } cases[] = {
        {{3, true, false}, {true, false}},
        {{3, false, true}, {false, true}},
        {{2, true, true}, {true, true}},
    };
    for (const auto& c : cases) {
        const Collator optioned(TARTIVO_BUILT_TABLE, c.options);
        std::vector<std::u16string> sorted = words;
        optioned.sort(sorted);
        EXPECT_EQ(sorted, stableByCompare(words, optioned));
        CollationTable table;
        ASSERT_TRUE(table.load(TARTIVO_BUILT_TABLE));
        table.setKeyOptions(c.keyOptions);
        for (const auto& word : words)
            ASSERT_EQ(optioned.key(word), table.sortKey(word, c.options.levels));
    }
    const Collator numeric(TARTIVO_BUILT_TABLE, {3, true, false});
    // Extended Arabic-Indic nine and ten.
    EXPECT_LT(numeric.compare(u"\u0628 \u06F9", u"\u0628 \u06F1\u06F0"), 0);
    EXPECT_GT(collator.compare(u"\u0628 \u06F9", u"\u0628 \u06F1\u06F0"), 0);
    // An Arabic comma inside a word.
    const Collator dictionary(TARTIVO_BUILT_TABLE, {3, false, true});
    EXPECT_EQ(dictionary.compareKeys(u"\u06A9\u0645\u060C\u0633\u0646", u"\u06A9\u0645\u0633\u0646"), 0);
    EXPECT_NE(collator.compareKeys(u"\u06A9\u0645\u060C\u0633\u0646", u"\u06A9\u0645\u0633\u0646"), 0);
}

TEST_F(CollatorTest, LargeInputsSortOnTwoThreadsInTheSameOrder) {
    // Above the size at which the sort splits the work: mostly distinct words, and few words
    // repeated many times over (sorted as their distinct words), whose words alike at a
    // strength but of other texts must still keep their input order among each other.
    const std::vector<std::u16string> distinct = randomWords(90000, 11);
    const std::vector<std::u16string> repeated = [] {
        std::vector<std::u16string> few = randomWords(2000, 14);
        // Words that differ from others only in punctuation, which shifted puts last.
        for (std::size_t i = 0; i < 200; ++i)
            few.push_back(few[i].substr(0, 1) + u"-" + few[i].substr(std::min<std::size_t>(1, few[i].size())));
        std::vector<std::u16string> words;
        std::mt19937 random(15);
        for (std::size_t i = 0; i < 90000; ++i)
            words.push_back(few[random() % few.size()]);
        return words;
    }();
    CollatorOptions identical;
    identical.strength = Strength::identical;
    CollatorOptions primary;
    primary.strength = Strength::primary;
    const Collator first(TARTIVO_BUILT_TABLE, primary);
    // Shifted punctuation orders words that the keys the sort uses find equal.
    CollatorOptions shifted;
    shifted.alternate = Alternate::shifted;
    const Collator punctuationIgnored(TARTIVO_BUILT_TABLE, shifted);
    shifted.strength = Strength::identical;
    const Collator punctuationLast(TARTIVO_BUILT_TABLE, shifted);
    for (const auto* words : {&distinct, &repeated}) {
        SCOPED_TRACE(words == &distinct ? "distinct" : "repeated");
        std::vector<std::u16string> sorted = *words;
        Collator(TARTIVO_BUILT_TABLE, identical).sort(sorted);
        EXPECT_EQ(sorted, lineSortOrder(*words, 3));
        for (const Collator* leveled : {&collator, &first, &punctuationIgnored, &punctuationLast}) {
            sorted = *words;
            leveled->sort(sorted);
            EXPECT_EQ(sorted, stableByCompare(*words, *leveled));
        }
    }
}

TEST_F(CollatorTest, ASortEndsEarlyOnceItsStopFlagIsSet) {
    // Small and large (two threads, repeated words sorted as their distinct ones) inputs.
    for (const std::size_t count : {std::size_t{10}, std::size_t{90000}}) {
        SCOPED_TRACE(count);
        const std::vector<std::u16string> words = randomWords(count, 12);
        const std::vector<std::u16string_view> views(words.begin(), words.end());
        const std::atomic<bool> going{false};
        EXPECT_EQ(collator.order(views, going), collator.order(views));
        const std::atomic<bool> stopped{true};
        EXPECT_THROW(collator.order(views, stopped), SortInterrupted);
    }
}

TEST_F(CollatorTest, WordsHoldingLineFeedsEmptyWordsAndNoWords) {
    std::vector<std::u16string> words = randomWords(400, 3);
    words.push_back(u"");
    words.push_back(u"\u0628\n\u0627");
    words.push_back(u"\n");
    words.push_back(u"");
    std::vector<std::u16string> sorted = words;
    collator.sort(sorted);
    EXPECT_EQ(sorted, stableByCompare(words, collator));
    EXPECT_EQ(sorted.front(), u"");

    std::vector<std::u16string> none;
    collator.sort(none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(collator.order(std::span<const std::u16string_view>()).size(), 0U);
}

TEST_F(CollatorTest, Utf8AndUtf16GiveTheSameKeysAndComparisons) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"\xD8\xA8\xD8\xA7\xD8\xAA", u"\u0628\u0627\u062A"},
        {"", u""},
        {"a\xFF\xD8\xA8", u"a\uFFFD\u0628"}, // a byte that is not UTF-8 reads as U+FFFD
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collator.key(c.utf8), collator.key(c.utf16));
        for (const auto& other : cases) {
            EXPECT_EQ(collator.compare(c.utf8, other.utf8), collator.compare(c.utf16, other.utf16));
            EXPECT_EQ(collator.compareKeys(c.utf8, other.utf8),
                      collator.compareKeys(c.utf16, other.utf16));
        }
    }
}

// Alef and madda contract to a letter after beh.
constexpr std::string_view alefMaddaAfterBeh =
    "4=\r\n[0627][0010,0001,0001]\r\n[06270653][0030,0001,0001]\r\n"
    "[0628][0020,0001,0001]\r\n[0653][0000,0002,0001]\r\n";

// UTF-8 comparisons keep the words they saw last; several collators used in turn on the
// same words, one side repeating as in a merge, must each still compare by their own keys.
TEST(CollatorUtf8CompareTest, CollatorsInTurnCompareByTheirOwnKeys) {
    const std::vector<Collator> collators = {
        Collator(TARTIVO_BUILT_TABLE, {1}), Collator(TARTIVO_BUILT_TABLE, {2}),
        Collator(TARTIVO_BUILT_TABLE, {3}), Collator(TARTIVO_BUILT_TABLE, {3, true}),
        Collator::fromBytes(alefMaddaAfterBeh)};
    // Alef and madda, beh, beh alef with and without a fatha, keheh and Arabic kaf, long words alike in their
    // first eight key bytes, and numbers that sort otherwise by value.
    const std::vector<std::string> words = {
        "\xD8\xA7\xD9\x93", "\xD8\xA8", "\xD8\xA8\xD8\xA7", "\xD8\xA8\xD9\x8E\xD8\xA7", "\xDA\xA9\xD8\xA7", "\xD9\x83\xD8\xA7",
        "\xD8\xA8\xD8\xA7\xD8\xA8\xD8\xA7\xD8\xA8\xD8\xA7\xD8\xA8\xD8\xA7\xD8\xAA",
        "\xD8\xA8\xD8\xA7\xD8\xA8\xD8\xA7\xD8\xA8\xD8\xA7\xD8\xA8\xD8\xA7\xD8\xA8",
        "\xD8\xA8 9", "\xD8\xA8 10"};
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const std::string& kept : words) {
        for (const std::string& other : words) {
            for (const Collator& collator : collators) {
                const int byKeys = sign(collator.key(kept).compare(collator.key(other)));
                EXPECT_EQ(sign(collator.compareKeys(kept, other)), byKeys);
                EXPECT_EQ(sign(collator.compareKeys(other, kept)), -byKeys);
                if (byKeys != 0) {
                    EXPECT_EQ(sign(collator.compare(kept, other)), byKeys);
                }
            }
        }
    }
}

// Random words of letters that contract, get rewritten or sort by the engine's rules, marks
// and digits, compared as a merge compares them (one word kept while the other advances):
// each comparison, settled by a prefix or by whole keys, must agree with the keys themselves.
TEST(CollatorUtf8CompareTest, MergeLikeComparisonsAgreeWithKeys) {
    const std::vector<Collator> collators = {
        Collator(TARTIVO_BUILT_TABLE, {1}), Collator(TARTIVO_BUILT_TABLE, {3}),
        Collator(TARTIVO_BUILT_TABLE, {3, true}), Collator(TARTIVO_BUILT_TABLE, {2, false, true}),
        Collator::fromBytes(alefMaddaAfterBeh)};
    // Alef (contracts with madda), madda, beh, yeh and hamza above (read as yeh with
    // hamza), yeh with hamza, heh goal, hamza, fatha, shadda, Urdu digits, Arabic comma,
    // hyphen, space, Latin, a lone continuation byte.
    const std::vector<std::string> units = {
        "\xD8\xA7", "\xD9\x93", "\xD8\xA8", "\xD9\x8A", "\xD9\x94", "\xD8\xA6", "\xDB\x81",
        "\xD8\xA1", "\xD9\x8E", "\xD9\x91", "\xDB\xB1", "\xDB\xB9", "\xD8\x8C", "-", " ", "a",
        "\x80"};
    std::mt19937 random(7);
    std::vector<std::string> words(400);
    for (std::string& word : words) {
        const std::size_t length = random() % 6;
        for (std::size_t i = 0; i < length; ++i)
            word += units[random() % units.size()];
    }
    std::sort(words.begin(), words.end());
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const Collator& collator : collators) {
        // Merge the two halves as their own order has them: one side stays while the other
        // advances, as in a merge sort.
        std::size_t i = 0;
        std::size_t j = words.size() / 2;
        while (i < words.size() / 2 && j < words.size()) {
            const int byKeys = sign(collator.key(words[i]).compare(collator.key(words[j])));
            const int compared = sign(collator.compareKeys(words[i], words[j]));
            ASSERT_EQ(compared, byKeys) << words[i] << " | " << words[j];
            (compared <= 0 ? i : j) += 1;
        }
    }
}

TEST_F(CollatorTest, FewerLevelsMatchWordsThatDifferOnlyAtHigherLevels) {
    // Beh with and without a fatha differ in marks (level 2); keheh and Arabic kaf, and
    // Farsi yeh and Arabic yeh, are look-alike letters (level 3).
    const struct {
        std::u16string a;
        std::u16string b;
        int firstLevelThatTellsThemApart;
    } cases[] = {
        {u"\u0628\u0627", u"\u0628\u064E\u0627", 2},
        {u"\u06A9\u0627", u"\u0643\u0627", 3},
        {u"\u0628\u06CC", u"\u0628\u064A", 3},
        {u"\u0628\u0627", u"\u0622\u0628", 1},
    };
    for (const auto& c : cases) {
        for (const int levels : {1, 2, 3}) {
            const Collator leveled(TARTIVO_BUILT_TABLE, {levels});
            EXPECT_EQ(leveled.compareKeys(c.a, c.b) == 0, levels < c.firstLevelThatTellsThemApart)
                << "levels " << levels;
            EXPECT_EQ(leveled.compare(c.a, c.b), leveled.compareKeys(c.a, c.b));
            EXPECT_EQ(leveled.compare(c.a, c.b), -leveled.compare(c.b, c.a));
        }
    }
}

TEST(CollatorTableTest, BadTablesRaiseTableErrorNamingThePath) {
    const testing::ScratchFolder folder;
    const std::string notATable = folder.write("notes.txt", "hello=\nworld\n");
    const std::string empty = folder.write("empty.txt", "");
    for (const std::string& path : {folder.path("missing.txt"), folder.path(), notATable, empty}) {
        try {
            const Collator collator(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const TableError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(Collator(TARTIVO_BUILT_TABLE, {4}), std::invalid_argument);
    EXPECT_THROW(Collator::fromBytes("nothing", {}, "mine"), TableError);
}

TEST(CollatorTableTest, BytesInMemoryAndVersions) {
    const std::string bytes = fileBytes(TARTIVO_BUILT_TABLE);
    const Collator fromFile(TARTIVO_BUILT_TABLE);
    const Collator fromBytes = Collator::fromBytes(bytes);
    EXPECT_EQ(fromFile.version(), fromBytes.version());
    EXPECT_EQ(fromFile.version().rfind(Collator::engineVersion() + "+", 0), 0U);
    const std::u16string word = u"\u067E\u0627\u0646\u06CC";
    EXPECT_EQ(fromFile.key(word), fromBytes.key(word));

    // Another weight for one letter: another order, another version.
    std::string edited = bytes;
    const std::size_t line = edited.find("[0628]");
    ASSERT_NE(line, std::string::npos);
    edited.insert(edited.find('\n', line) + 1, "[0628][0FFF,0005,0005]\r\n");
    const Collator changed = Collator::fromBytes(edited);
    EXPECT_NE(changed.version(), fromFile.version());
}

TEST(CollatorTableTest, VersionsNameEveryOptionThatChangesKeys) {
    const CollatorOptions choices[] = {
        {}, {2, false, false}, {1, false, false}, {3, true, false}, {3, false, true}, {1, true, true},
    };
    std::vector<std::string> versions;
    for (const CollatorOptions& options : choices)
        versions.push_back(Collator(TARTIVO_BUILT_TABLE, options).version());
    for (std::size_t i = 0; i < versions.size(); ++i)
        for (std::size_t k = i + 1; k < versions.size(); ++k)
            EXPECT_NE(versions[i], versions[k]) << i << " and " << k;
    EXPECT_EQ(Collator(TARTIVO_BUILT_TABLE, {3, true, false}).version(), versions[3]);
}

// A device without end, a file far larger than any table or a line longer than any table
// line is refused with the path named, before its bytes fill memory.
TEST(CollatorTableTest, OversizedTablesAreRefusedNamingThem) {
    const testing::ScratchFolder folder;
    std::string huge = fileBytes(TARTIVO_BUILT_TABLE);
    huge.resize((std::size_t{16} << 20) + 1, '\n');
    const std::string longLine = "F=\n[0628][0010,0005,0005]" + std::string(70000, ' ') + "\n";
    for (const std::string& path : {std::string("/dev/zero"), folder.write("huge.txt", huge),
                                    folder.write("long-line.txt", longLine)}) {
        try {
            const Collator collator(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const TableError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(Collator(std::string("/tmp/a\0zzz", 10)), TableError);
}

TEST(CollatorTableTest, TheShippedTableIsFoundOrChosenByTheEnvironment) {
    const Collator shipped = Collator::shipped();
    EXPECT_EQ(shipped.version(), Collator(TARTIVO_BUILT_TABLE).version());

    const testing::ScratchFolder folder;
    const std::string path = folder.write("other.txt", "F=\r\n");
    ::setenv("TARTIVO_TABLE", path.c_str(), 1);
    EXPECT_EQ(Collator::shippedTablePath(), path);
    EXPECT_THROW(Collator::shipped(), TableError);
    ::unsetenv("TARTIVO_TABLE");
}

// Bytes that are not UTF-8 decode alike, yet only identical words may compare equal: the
// bytes decide, both ways round, and the sort and compare agree.
TEST_F(CollatorTest, DistinctBytesNeverCompareEqual) {
    CollatorOptions options;
    options.strength = Strength::identical;
    const Collator collator(TARTIVO_BUILT_TABLE, options);
    const std::string pairs[][2] = {
        {"\xff", "\xfe"}, {"\xd8", "\xd9"}, {"\xd8\xa8\xff", "\xd8\xa8\xfe"},
        {"\xef\xbf\xbd", "\xff"}, {"\xed\xa0\x80", "\xed\xa0\x81"},
    };
    for (const auto& pair : pairs) {
        const int order = collator.compare(std::string_view(pair[0]), std::string_view(pair[1]));
        EXPECT_NE(order, 0) << pair[0] << " " << pair[1];
        EXPECT_EQ(collator.compare(std::string_view(pair[1]), std::string_view(pair[0])), -order);
        EXPECT_EQ(collator.compare(std::string_view(pair[0]), std::string_view(pair[0])), 0);
    }
}

TEST(CollatorThreadTest, ManyThreadsShareOneCollator) {
    const Collator collator(TARTIVO_BUILT_TABLE);
    const std::vector<std::u16string> words = randomWords(2000, 5);
    std::vector<std::string> expected;
    for (const auto& word : words)
        expected.push_back(collator.key(word));
    std::vector<std::u16string> sortedOnce = words;
    collator.sort(sortedOnce);

    constexpr int threadCount = 4;
    std::vector<int> mismatches(threadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (std::size_t i = 0; i < words.size(); ++i) {
                    const std::size_t k = (i * 7 + static_cast<std::size_t>(t)) % words.size();
                    mismatches[static_cast<std::size_t>(t)] += collator.key(words[k]) != expected[k];
                    const int byKeys = expected[k].compare(expected[i]);
                    mismatches[static_cast<std::size_t>(t)] +=
                        byKeys != 0 &&
                        (collator.compare(words[k], words[i]) < 0) != (byKeys < 0);
                }
                std::vector<std::u16string> sorted = words;
                collator.sort(sorted);
                mismatches[static_cast<std::size_t>(t)] += sorted != sortedOnce;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(threadCount, 0));
}

} // namespace
} // namespace tartivo
