#include "tartivo/Collator.h"

#include "SearchCases.h"
#include "Utf8Encoding.h"
#include "io/Utf8Decoding.h"

#include <gtest/gtest.h>

#include <random>

namespace tartivo {
namespace {

std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    assignUtf16(utf8, out);
    return out;
}

template <typename Text> std::string joined(const Text& text, const std::vector<Match>& matches) {
    std::string out;
    for (const Match& match : matches) {
        if (!out.empty())
            out += '|';
        const Text piece = text.substr(match.start, match.end - match.start);
        if constexpr (std::is_same_v<Text, std::string>)
            out += piece;
        else
            out += testing::toUtf8(piece);
    }
    return out;
}

Collator atStrength(int strength) {
    CollatorOptions options;
    options.levels = strength;
    return Collator(TARTIVO_SHIPPED_TABLE, options);
}

// The shared cases, on UTF-8 and on UTF-16 text: the same matched texts in either units.
TEST(CollationSearch, SharedCases) {
    for (const search_cases::Case& c : search_cases::load(TARTIVO_SEARCH_CASES)) {
        SCOPED_TRACE(c.line);
        const Collator collator = atStrength(c.strength);
        SearchOptions options;
        options.wholeWord = c.wholeWord;
        options.ignoreCase = c.ignoreCase;
        EXPECT_EQ(joined(c.text, collator.findAll(c.text, c.pattern, options)), c.matches);
        const std::u16string text = utf16(c.text);
        EXPECT_EQ(joined(text, collator.findAll(text, utf16(c.pattern), options)), c.matches);
        const auto first = collator.find(c.text, c.pattern, options);
        EXPECT_EQ(first.has_value(), !c.matches.empty());
    }
}

// Offsets are the text's own units: bytes of UTF-8, units of UTF-16.
TEST(CollationSearch, OffsetsInTheTextsUnits) {
    const Collator collator = atStrength(1);
    const std::string text = "x \u0643\u062A\u0627\u0628 y";
    EXPECT_EQ(collator.find(text, std::string("\u06A9\u062A\u0627\u0628")), (Match{2, 10}));
    EXPECT_EQ(collator.find(utf16(text), utf16("\u06A9\u062A\u0627\u0628")), (Match{2, 6}));
}

TEST(CollationSearch, SearcherGoesOnFromWhereItIsTold) {
    const Collator collator = atStrength(1);
    Collator::Searcher searcher(collator, std::string("\u0628"));
    const std::string text = "\u0628 \u0628\u0650 \u0628";
    EXPECT_EQ(searcher.find(text, 0), (Match{0, 2}));
    EXPECT_EQ(searcher.find(text, 1), (Match{3, 7}));
    EXPECT_EQ(searcher.find(text, 7), (Match{8, 10}));
    EXPECT_EQ(searcher.find(text, 9), std::nullopt);
    EXPECT_EQ(searcher.find(text, 99), std::nullopt);
}

// A pattern that weighs nothing at the strength (a ZWNJ, a lone mark at the first level)
// matches, empty, where the search starts, as an empty pattern does.
TEST(CollationSearch, PatternThatWeighsNothing) {
    const Collator primary = atStrength(1);
    for (const std::string pattern : {"", "\u200C", "\u0650"}) {
        SCOPED_TRACE(pattern);
        Collator::Searcher searcher(primary, pattern);
        EXPECT_TRUE(searcher.empty());
        EXPECT_EQ(searcher.find(std::string("\u0628"), 0), (Match{0, 0}));
        EXPECT_EQ(primary.findAll(std::string("ab"), pattern).size(), 3U);
    }
    EXPECT_FALSE(Collator::Searcher(atStrength(2), std::string("\u0650")).empty());
}

// Text that is not UTF-8 is searched as U+FFFD for each stray byte, and found around.
TEST(CollationSearch, BytesThatAreNotUtf8) {
    const Collator collator = atStrength(3);
    const std::string text = "\xFF\xC3\u06A9\u062A\xE0";
    EXPECT_EQ(collator.find(text, std::string("\u06A9\u062A")), (Match{2, 6}));
    EXPECT_EQ(collator.find(text, std::string("\uFFFD\uFFFD")), (Match{0, 2}));
}

// Every match has the pattern's key at the strength, and a pattern put between spaces
// into random text is found there (or earlier).
TEST(CollationSearch, MatchesHaveThePatternsKey) {
    static const std::u16string alphabet =
        u"\u0627\u0628\u062A\u06A9\u0643\u06BE\u06C1\u0647\u06CC\u0645\u0646\u0631"
        u"\u064E\u0650\u0651\u200C\uFB90\uFE98ab ";
    std::mt19937 random(7);
    const auto randomText = [&](std::size_t length) {
        std::u16string text;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int strength = 1; strength <= 3; ++strength) {
        const Collator collator = atStrength(strength);
        for (int round = 0; round < 300; ++round) {
            // Patterns start with a letter: a leading mark would join the space before it.
            std::u16string pattern(1, alphabet[random() % 12]);
            pattern += randomText(random() % 3);
            std::u16string text = randomText(random() % 40);
            const std::size_t at = text.size() / 2;
            text.insert(at, u" " + pattern + u" ");
            const auto matches = collator.findAll(text, pattern);
            if (!Collator::Searcher(collator, pattern).empty()) {
                ASSERT_FALSE(matches.empty());
                EXPECT_LE(matches.front().start, at + 1);
            }
            for (const Match& match : matches)
                EXPECT_EQ(collator.compareKeys(text.substr(match.start, match.end - match.start), pattern), 0);
        }
    }
}

} // namespace
} // namespace tartivo

namespace tartivo {
namespace {

// Long UTF-8 text is passed over a block of bytes at a time, UTF-16 text a unit at a time:
// both find the same matches, anywhere in the blocks and in the bytes after the last one.
TEST(CollationSearch, LongUtf8TextAsUtf16) {
    static const std::vector<std::u16string> alphabet = {
        u"\u0627", u"\u0628", u"\u062A", u"\u06A9", u"\u0643", u"\u06BE", u"\u06C1",
        u"\u0647", u"\u06CC", u"\u0645", u"\u0646", u"\u0631", u"\u0691", u"\u064E",
        u"\u0650", u"\u200C", u"\uFB90", u"\uFE98", u"\uFE8E", u"\uFE8F", u" ", u"a",
        u"\U0001F600"};
    std::mt19937 random(11);
    for (const char16_t* pattern : {u"\u06A9\u062A", u"\u0627\u0628", u"\u06BE"}) {
        for (int strength = 1; strength <= 3; ++strength) {
            const Collator collator = atStrength(strength);
            std::u16string text;
            for (int i = 0; i < 3000 + strength; ++i)
                text += alphabet[random() % alphabet.size()];
            const std::string bytes = testing::toUtf8(text);
            const std::u16string wanted = pattern;
            const auto inUnits = collator.findAll(text, wanted);
            const auto inBytes = collator.findAll(bytes, testing::toUtf8(wanted));
            EXPECT_GT(inUnits.size(), 2U);
            EXPECT_EQ(joined(bytes, inBytes), joined(text, inUnits));
        }
    }
}

} // namespace
} // namespace tartivo
