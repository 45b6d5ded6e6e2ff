/*
 * Checks that copying, moving and assigning a CollationTable carries over its weights, its options
 * and a walk in progress. prepareWord starts a walk over a word, and nextElement then fills in the
 * weights of one element per call until it returns true. The tests stop a walk at some point, copy
 * the table, and compare what the copy still yields with the same walk on a newly loaded table.
 */
#include "collation/CollationTable.h"
#include "tests/collation/TableFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tartivo {
namespace {

using fixture::lines;
using fixture::loadedTable;
using Weights = std::array<int32_t, 3>;

// The pair U+0628 U+06C1 has weights of its own, so a copy that lost the contraction would yield
// other elements for longWord.
const std::string tableText = lines({
    "4=",
    "[0628][0010,0002,0003]",
    "[0628,06C1][0011,0006,0007]",
    "[062A][0020,0004,0005]",
    "[0621][0060,0001,0001]",
    "[06CC][0061,0001,0001]",
});

// Long enough to live outside the string object (no small-string buffer), with a
// contraction and a yeh with hamza that the walk rewrites.
const std::u16string longWord = u"\u0628\u06C1\u062A\u0626\u0628\u062A\u0628\u062A\u0628\u062A";
// Short enough to live inside the string object, where a move changes its address.
const std::u16string shortWord = u"\u062A\u0628";

// Uses the walk up: a second call on the same table finds nothing, so a test can read the rest of
// a walk just once.
std::vector<Weights> walkRest(CollationTable& table) {
    std::vector<Weights> elements;
    Weights weights{};
    while (!table.nextElement(weights, 3))
        elements.push_back(weights);
    return elements;
}

// The elements left after `skipped` steps of a walk over word on a fresh table.
std::vector<Weights> expectedRest(const std::u16string& word, int skipped) {
    CollationTable table = loadedTable(tableText);
    table.prepareWord(word);
    Weights weights{};
    for (int i = 0; i < skipped; ++i)
        table.nextElement(weights, 3);
    return walkRest(table);
}

using MakeCopy = std::function<std::unique_ptr<CollationTable>(CollationTable&)>;

// make takes its source by non-const reference because two of the ways move from it.
struct CopyWay {
    const char* name;
    MakeCopy make;
};

const CopyWay copyWays[] = {
    {"copy construction",
     [](CollationTable& t) { return std::make_unique<CollationTable>(t); }},
    {"move construction",
     [](CollationTable& t) { return std::make_unique<CollationTable>(std::move(t)); }},
    {"copy assignment",
     [](CollationTable& t) {
         auto copy = std::make_unique<CollationTable>(loadedTable(tableText));
         // The target is in a walk of its own before the assignment, so the test also fails if any
         // of that earlier walk survives.
         copy->prepareWord(u"\u0628\u062A\u0628\u062A\u0628\u062A\u0628\u062A\u0628");
         *copy = t;
         return copy;
     }},
    {"move assignment",
     [](CollationTable& t) {
         auto copy = std::make_unique<CollationTable>(loadedTable(tableText));
         copy->prepareWord(u"\u0628\u062A\u0628\u062A\u0628\u062A\u0628\u062A\u0628");
         *copy = std::move(t);
         return copy;
     }},
};

TEST(CollationTableCopyTest, WalkGoesOnOverTheCopyAfterTheOriginalIsGone) {
    for (const CopyWay& way : copyWays) {
        for (const std::u16string& word : {longWord, shortWord}) {
            // No step taken covers a walk still at its start; one step taken shows that the
            // position travels with the word.
            for (int skipped : {0, 1}) {
                SCOPED_TRACE(std::string(way.name) + ", word of " + std::to_string(word.size()) +
                             " units, " + std::to_string(skipped) + " steps taken");
                auto original = std::make_unique<CollationTable>(loadedTable(tableText));
                original->prepareWord(word);
                Weights weights{};
                for (int i = 0; i < skipped; ++i)
                    original->nextElement(weights, 3);
                auto copy = way.make(*original);
                // The original goes before the copy is used, so a copy still pointing into the
                // original's word would be reading freed memory.
                original.reset();
                EXPECT_EQ(walkRest(*copy), expectedRest(word, skipped));
                EXPECT_EQ(copy->sortKey(longWord, 3), loadedTable(tableText).sortKey(longWord, 3));
            }
        }
    }
}

TEST(CollationTableCopyTest, MovedFromTableHasNoWalkLeft) {
    CollationTable original = loadedTable(tableText);
    original.prepareWord(longWord);
    CollationTable moved = std::move(original);
    // The moved-from table must still answer nextElement, and report the end at the first call.
    EXPECT_TRUE(walkRest(original).empty()); // NOLINT(bugprone-use-after-move): on purpose
    EXPECT_EQ(walkRest(moved), expectedRest(longWord, 0));
}

TEST(CollationTableCopyTest, WalkOverACallersTextIsNotCarriedOver) {
    // Keying a view walks the caller's units where they are; a copy must not keep them.
    auto text = std::make_unique<std::u16string>(longWord);
    CollationTable table = loadedTable(tableText);
    // Keys another text first, so that the table has earlier work behind it which the copy must
    // not bring back as a walk.
    table.sortKeyPrefix(u"\u0628\u062A\u0628\u062A\u0628\u062A\u0628\u062A", 3);
    std::string key;
    table.appendSortKey(*text, 3, key);
    CollationTable copy = table;
    // The text is freed before the copy is walked, so a pointer kept to it would dangle.
    text.reset();
    EXPECT_TRUE(walkRest(copy).empty());
    EXPECT_EQ(copy.sortKey(longWord, 3), key);
}

TEST(CollationTableCopyTest, AssigningOverATableInMidWalkTakesTheSourcesWalk) {
    CollationTable source = loadedTable(tableText);
    source.prepareWord(shortWord);
    CollationTable target = loadedTable(tableText);
    target.prepareWord(longWord);
    Weights weights{};
    target.nextElement(weights, 3);
    target = source;
    // The target is walked to its end before the source, which must still yield its full walk: the
    // two positions are independent.
    EXPECT_EQ(walkRest(target), expectedRest(shortWord, 0));
    EXPECT_EQ(walkRest(source), expectedRest(shortWord, 0));

    // A default-constructed table has neither lists nor a walk, so assigning it must end the
    // target's walk. Assigning a loaded table afterwards brings the weights back, but no walk.
    CollationTable idle;
    target.prepareWord(longWord);
    target = idle;
    EXPECT_TRUE(walkRest(target).empty());
    target = loadedTable(tableText);
    EXPECT_TRUE(walkRest(target).empty());
    EXPECT_EQ(target.sortKey(longWord, 3), source.sortKey(longWord, 3));
}

TEST(CollationTableCopyTest, SelfAssignmentKeepsTheWalk) {
    CollationTable table = loadedTable(tableText);
    table.prepareWord(longWord);
    // Through the reference, source and target are one object. An assignment that cleared its
    // target before reading the source would lose the walk here.
    CollationTable& alias = table;
    table = alias;
    table = std::move(alias);
    EXPECT_EQ(walkRest(table), expectedRest(longWord, 0));
}

// Every part of a table that shapes keys goes with a copy (the options included), so a
// copy on a second thread keys a word exactly as the original does.
TEST(CollationTableCopyTest, CopiesKeyLikeTheirOriginal) {
    const std::u16string words[] = {longWord, shortWord, u"\u0628 10", u"\u0628 9-\u062A",
                                    u"\u0628\u06F1\u06F0\u062A"};
    // All four settings of the two options. The words hold digits, spaces and a hyphen, to give
    // the options something to act on.
    const KeyOptions optionSets[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const KeyOptions& options : optionSets) {
        CollationTable original = loadedTable(tableText);
        original.setKeyOptions(options);
        const CollationTable copied(original);
        // Begins with default options, so the assignment has to bring the original's options along
        // with its lists.
        CollationTable assigned;
        assigned = original;
        for (const std::u16string& word : words) {
            SCOPED_TRACE("numeric " + std::to_string(options.numeric) + ", punctuation left out " +
                         std::to_string(options.ignorePunctuation) + ", word of " +
                         std::to_string(word.size()) + " units");
            const std::string key = original.sortKey(word, 3);
            // A new copy keys each word, so nothing is left over from the word before, while
            // assigned keys all the words in turn.
            EXPECT_EQ(CollationTable(copied).sortKey(word, 3), key);
            EXPECT_EQ(assigned.sortKey(word, 3), key);
        }
    }
}

} // namespace
} // namespace tartivo
