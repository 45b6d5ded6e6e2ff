/*
 * Loads small collation tables from text and checks the lists, contraction flags, list counts and
 * ZWNJ entry that result. A file opens with a hexadecimal list count ended by '='; each line after
 * it has a code field of one or two units and a field of weights. A unit's own line opens a list
 * for it, while a pair goes into the list of its first unit under the code of its second. The
 * tests then cover the edges: failed loads, cut files, overlong fields, duplicate lines and
 * loading over an earlier table.
 */
#include "collation/CollationTable.h"
#include "tests/collation/TableFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using fixture::lines;
using fixture::loadBytes;
using fixture::loadedTable;

// code, weights[0], weights[1], weights[2]
using Row = std::array<int32_t, 4>;
using Rows = std::vector<Row>;

// A missing list and an empty one both give no rows, so tests that mean "no list" ask listFor for
// a null pointer instead. For a pair, the code in the row is the second unit.
Rows rowsOf(const CollationTable& table, char16_t unit) {
    Rows rows;
    if (const auto* list = table.listFor(unit))
        for (const CollationElement& e : *list)
            rows.push_back({e.code, e.weights[0], e.weights[1], e.weights[2]});
    return rows;
}

// Looks a little past both ends of U+0600 to U+06FA. Lists for units further away would show up in
// openedListCount. The declared count is left out, since a file with just a header declares lists
// and still gives an empty table.
bool isEmptyTable(const CollationTable& table) {
    for (char32_t u = 0x5F0; u <= 0x710; ++u)
        if (table.listFor(static_cast<char16_t>(u)) != nullptr ||
            table.isContractionSecond(static_cast<char16_t>(u)))
            return false;
    return table.openedListCount() == 0 && !table.zwnj().has_value();
}

// Four lines but two lists: the pair joins the list of U+0628, and U+200C is kept apart as the
// ZWNJ entry.
const std::string exampleFile = lines({
    "2=",
    "[0627][0010,0001,0001]",
    "[0628][0020,0001,0001]",
    "[0628,06BE][0021,0001,0001]",
    "[200C][0000,0001,0001]",
});

TEST(CollationTableLoaderTest, ExampleFileGivesListsFlagsAndZwnjEntry) {
    const CollationTable table = loadedTable(exampleFile);
    EXPECT_EQ(table.declaredListCount(), 2);
    EXPECT_EQ(table.openedListCount(), 2U);
    EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 1, 1}}));
    EXPECT_EQ(rowsOf(table, 0x0628), (Rows{{0x0628, 0x20, 1, 1}, {0x06BE, 0x21, 1, 1}}));
    EXPECT_TRUE(table.isContractionSecond(0x06BE));
    EXPECT_FALSE(table.isContractionSecond(0x0628));
    EXPECT_FALSE(table.isContractionSecond(0x0627));
    // Standing second in a pair sets the flag but opens no list.
    EXPECT_EQ(table.listFor(0x06BE), nullptr);
    ASSERT_TRUE(table.zwnj().has_value());
    EXPECT_EQ(table.zwnj()->code, 0x200C);
    EXPECT_EQ(table.zwnj()->weights, (std::array<int32_t, 3>{0, 1, 1}));
}

TEST(CollationTableLoaderTest, ConstructedTableFindsNothing) {
    const CollationTable table;
    EXPECT_TRUE(isEmptyTable(table));
    EXPECT_EQ(table.declaredListCount(), 0);
}

TEST(CollationTableLoaderTest, LookupsOutsideTheRangeFindNothing) {
    const CollationTable table = loadedTable(lines(
        {"3=", "[0600][0001,0001,0001]", "[06FA][0002,0001,0001]", "[06F9,06FA][0003,0001,0001]"}));
    EXPECT_EQ(rowsOf(table, 0x0600), (Rows{{0x0600, 1, 1, 1}}));
    EXPECT_TRUE(table.isContractionSecond(0x06FA));
    // The units just below and just above the range, and some far from it. A lookup that went to a
    // slot without checking the range would read outside the slots.
    for (char16_t unit : {char16_t{0x05FF}, char16_t{0x06FB}, char16_t{0x0000}, char16_t{0x200C},
                          char16_t{0xFFFF}}) {
        EXPECT_EQ(table.listFor(unit), nullptr) << static_cast<int>(unit);
        EXPECT_FALSE(table.isContractionSecond(unit)) << static_cast<int>(unit);
    }
}

TEST(CollationTableLoaderTest, UnitAtTheUpperBoundHasASlotOfItsOwn) {
    const CollationTable table =
        loadedTable(lines({"3=", "[06FA][0040,0002,0003]", "[06FA,0628][0041,0001,0001]",
                           "[0628,06FA][0030,0001,0001]"}));
    EXPECT_EQ(rowsOf(table, 0x06FA), (Rows{{0x06FA, 0x40, 2, 3}, {0x0628, 0x41, 1, 1}}));
    EXPECT_TRUE(table.isContractionSecond(0x06FA));
    EXPECT_TRUE(table.isContractionSecond(0x0628));
    // U+0628 has no line of its own here, so its list holds nothing but the pair.
    EXPECT_EQ(rowsOf(table, 0x0628), (Rows{{0x06FA, 0x30, 1, 1}}));
}

TEST(CollationTableLoaderTest, FailuresReturnFalse) {
    struct Case {
        const char* name;
        std::string bytes;
        bool keepsFirstLine; // lists up to the failing line stay
    };
    // A fault in the header leaves the table empty. A fault in a later line ends the load there
    // but keeps what was stored before it. In "[0628]]" the second bracket ends the weights field
    // before it has any character.
    const Case cases[] = {
        {"empty file", "", false},
        {"first byte is '='", "=\r\n[0627][0010,0001,0001]\r\n", false},
        {"empty weights field",
         lines({"3=", "[0627][0010,0001,0001]", "[0628]]", "[0629][0030,0001,0001]"}), true},
        {"end right after the code field", "3=\r\n[0627][0010,0001,0001]\r\n[0628]", true},
    };
    for (const Case& c : cases) {
        CollationTable table;
        EXPECT_FALSE(loadBytes(table, c.bytes)) << c.name;
        if (c.keepsFirstLine) {
            EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 1, 1}})) << c.name;
            EXPECT_EQ(table.listFor(0x0628), nullptr) << c.name;
            // U+0629 has a good line after the bad one in the first of these cases, so this shows
            // that loading stops and does not skip ahead.
            EXPECT_EQ(table.listFor(0x0629), nullptr) << c.name;
        } else {
            EXPECT_TRUE(isEmptyTable(table)) << c.name;
            EXPECT_EQ(table.declaredListCount(), 0) << c.name;
        }
    }
}

TEST(CollationTableLoaderTest, MissingFileOrEmptyNameReturnsFalse) {
    CollationTable table;
    EXPECT_FALSE(table.load("/nonexistent-dir/UrduCollationTable.txt"));
    EXPECT_FALSE(table.load(""));
    EXPECT_TRUE(isEmptyTable(table));
}

TEST(CollationTableLoaderTest, HeaderVariants) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t declared;
    };
    // The count is read as hexadecimal from at most three characters: "0100=" gives 010, which is
    // 16, and "0FA=" gives 250. A missing '=' or line end is no failure, as long as the file has
    // at least one character.
    const Case cases[] = {
        {"header only", "2=\r\n", 2},
        {"header without line end", "2=", 2},
        {"three characters", "0FA=\r\n", 250},
        {"four characters: only three count", "0100=\r\n", 16},
        {"small letters", "0fa=\r\n", 250},
        {"text after '='", "2= lists\r\n", 2},
        {"file ends inside the header", "2", 2},
        {"file ends after three header characters", "12345", 0x123},
    };
    for (const Case& c : cases) {
        CollationTable table;
        EXPECT_TRUE(loadBytes(table, c.bytes)) << c.name;
        EXPECT_EQ(table.declaredListCount(), c.declared) << c.name;
        EXPECT_TRUE(isEmptyTable(table)) << c.name;
    }
}

TEST(CollationTableLoaderTest, LinesAfterAFourCharacterHeaderLoad) {
    const CollationTable table = loadedTable("0002=\r\n[0627][0010,0001,0001]\r\n");
    // The first three characters are 000, so the count is 0. The line below still loads, as the
    // count does not limit the lists.
    EXPECT_EQ(table.declaredListCount(), 0);
    EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 1, 1}}));
}

// Every line end and blank-line layout gives the same table as the example file.
TEST(CollationTableLoaderTest, LineEndsAndBlankLinesKeepEveryLine) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The layouts vary the line ends, the blank lines, the text after the weights field and the
    // length of the header, any of which could make the loader lose its place and swallow a
    // neighbouring line.
    const Case cases[] = {
        {"CR LF", exampleFile},
        {"LF only", lines({"2=", "[0627][0010,0001,0001]", "[0628][0020,0001,0001]",
                           "[0628,06BE][0021,0001,0001]", "[200C][0000,0001,0001]"},
                          "\n")},
        {"LF only after a three-character header",
         lines({"002=", "[0627][0010,0001,0001]", "[0628][0020,0001,0001]",
                "[0628,06BE][0021,0001,0001]", "[200C][0000,0001,0001]"},
               "\n")},
        {"CR LF blank lines",
         lines({"2=", "", "[0627][0010,0001,0001]", "", "", "[0628][0020,0001,0001]",
                "[0628,06BE][0021,0001,0001]", "", "[200C][0000,0001,0001]", ""})},
        {"LF blank lines",
         lines({"2=", "", "[0627][0010,0001,0001]", "", "", "[0628][0020,0001,0001]",
                "[0628,06BE][0021,0001,0001]", "", "[200C][0000,0001,0001]", ""},
               "\n")},
        {"blanks and comments in the tail",
         lines({"2= header", "[0627][0010,0001,0001] alef", "[0628][0020,0001,0001]\tbeh",
                "[0628,06BE][0021,0001,0001] ; bheh", "[200C][0000,0001,0001] zwnj"})},
        {"no line end after the last line",
         "2=\r\n[0627][0010,0001,0001]\r\n[0628][0020,0001,0001]\r\n"
         "[0628,06BE][0021,0001,0001]\r\n[200C][0000,0001,0001]"},
        {"byte-order mark", "\xEF\xBB\xBF" + exampleFile},
    };
    // The declared count is not compared, because the file with a byte-order mark reads it as 0.
    for (const Case& c : cases) {
        const CollationTable table = loadedTable(c.bytes);
        EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 1, 1}})) << c.name;
        EXPECT_EQ(rowsOf(table, 0x0628), (Rows{{0x0628, 0x20, 1, 1}, {0x06BE, 0x21, 1, 1}}))
            << c.name;
        EXPECT_TRUE(table.isContractionSecond(0x06BE)) << c.name;
        EXPECT_TRUE(table.zwnj().has_value()) << c.name;
    }
}

TEST(CollationTableLoaderTest, ByteOrderMarkReadsAsHeaderOfZero) {
    // The three bytes of the mark take up the three header characters and are no digits. The real
    // "2=" is then skipped with the rest of that line, and the lists load as usual.
    const CollationTable table = loadedTable("\xEF\xBB\xBF" + exampleFile);
    EXPECT_EQ(table.declaredListCount(), 0);
    EXPECT_EQ(table.openedListCount(), 2U);
}

TEST(CollationTableLoaderTest, MoreListsThanDeclaredAreAllStored) {
    const CollationTable table =
        loadedTable(lines({"1=", "[0627][0010,0001,0001]", "[0628][0020,0001,0001]",
                           "[0629,06BE][0031,0001,0001]", "[062A][0040,0001,0001]"}));
    EXPECT_EQ(table.declaredListCount(), 1);
    // One list each for U+0627, U+0628, U+0629 and U+062A; the one for U+0629 is opened by a pair
    // alone.
    EXPECT_EQ(table.openedListCount(), 4U);
    EXPECT_EQ(rowsOf(table, 0x0629), (Rows{{0x06BE, 0x31, 1, 1}}));
    EXPECT_EQ(rowsOf(table, 0x062A), (Rows{{0x062A, 0x40, 1, 1}}));
}

TEST(CollationTableLoaderTest, LargeDeclaredCountAllocatesOnlyOpenedLists) {
    const CollationTable table = loadedTable(lines({"FFF=", "[0627][0010,0001,0001]"}));
    EXPECT_EQ(table.declaredListCount(), 0xFFF);
    EXPECT_EQ(table.openedListCount(), 1U);
}

TEST(CollationTableLoaderTest, TruncationInsideEachField) {
    struct Case {
        const char* name;
        std::string tail; // after a complete first line
        bool result;
        Rows beh; // what the cut line left for U+0628
    };
    // A cut inside the code field drops the line without failing the load, but a file that ends
    // right after the code field, with no weights field at all, fails. A cut inside the weights
    // field keeps the numbers read so far, even one without its closing bracket, and leaves the
    // others 0.
    const Case cases[] = {
        {"inside the code field", "[062", true, {}},
        {"inside the second unit of a pair", "[0627,06B", true, {}},
        {"right after the code field", "[0628]", false, {}},
        {"inside the weights field, after one number",
         "[0628][0020,",
         true,
         {{0x0628, 0x20, 0, 0}}},
        {"inside the weights field, after two numbers",
         "[0628][0020,0003",
         true,
         {{0x0628, 0x20, 3, 0}}},
        {"right after the weights field", "[0628][0020,0001,0001]", true, {{0x0628, 0x20, 1, 1}}},
        {"inside the tail", "[0628][0020,0001,0001]\r", true, {{0x0628, 0x20, 1, 1}}},
        {"after a blank line", "\r\n", true, {}},
    };
    for (const Case& c : cases) {
        CollationTable table;
        EXPECT_EQ(loadBytes(table, "2=\r\n[0627][0010,0001,0001]\r\n" + c.tail), c.result)
            << c.name;
        // Holds for the cut pair "[0627,06B" as well: half a second unit must add nothing to the
        // list of U+0627.
        EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 1, 1}})) << c.name;
        EXPECT_EQ(rowsOf(table, 0x0628), c.beh) << c.name;
    }
}

TEST(CollationTableLoaderTest, PiecesLongerThan512Bytes) {
    const std::string blanks(600, ' ');
    struct Case {
        const char* name;
        std::string line;
        Rows beh; // what the long line left for U+0628
    };
    // Pieces are read up to 512 bytes at a time, so the cases stand at and around that size. The
    // two names that give a length count the blanks and the CR: 512 blanks and a CR make 513
    // bytes.
    const Case cases[] = {
        // The whole tail is skipped, so the line after it keeps its code field.
        {"long tail", "[0628][0020,0001,0001]" + blanks, {{0x0628, 0x20, 1, 1}}},
        {"rest of line of 513 bytes",
         "[0628][0020,0001,0001]" + std::string(512, ' '),
         {{0x0628, 0x20, 1, 1}}},
        {"rest of line of exactly 512 bytes",
         "[0628][0020,0001,0001]" + std::string(511, ' '),
         {{0x0628, 0x20, 1, 1}}},
        // The weights field is cut after 512 bytes; the third number runs past 8 bytes.
        {"long weights field", "[0628][0020,0001,0001" + blanks + "]", {{0x0628, 0x20, 1, 0}}},
        // The code field is cut after 512 bytes and reads as 0: the line is ignored.
        {"long code field", "[0628" + blanks + "][0020,0001,0001]", {}},
    };
    for (const Case& c : cases) {
        const CollationTable table =
            loadedTable(lines({"3=", "[0627][0010,0001,0001]", c.line, "[0629][0030,0001,0001]"}));
        EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 1, 1}})) << c.name;
        EXPECT_EQ(rowsOf(table, 0x0628), c.beh) << c.name;
        // The line after the long one is the real check: were part of the long line left unread,
        // it would be taken for the start of this line and U+0629 would be lost.
        EXPECT_EQ(rowsOf(table, 0x0629), (Rows{{0x0629, 0x30, 1, 1}})) << c.name;
    }
}

TEST(CollationTableLoaderTest, LongHeaderTailIsSkipped) {
    // 1100 characters are more than two pieces of 512, so skipping a single further piece would
    // not be enough to reach the first line.
    const CollationTable table =
        loadedTable(lines({"1=" + std::string(1100, '-'), "[0627][0010,0001,0001]"}));
    EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 1, 1}}));
}

TEST(CollationTableLoaderTest, ListRulesForDuplicatesAndContractions) {
    const CollationTable table = loadedTable(lines({
        "9=",
        "[0628][0020,0001,0001]",
        "[0628,06BE][0021,0001,0001]", // lost: a later own line opens a new list
        "[0628][0022,0002,0002]",
        "[0628,06BE][0023,0001,0001]",
        "[0628,06BE][0024,0001,0001]", // same code twice: both kept, in file order
        "[062A,06BE][0031,0001,0001]", // before its first unit's own line: lost
        "[062A][0030,0001,0001]",
        "[062B,06BE][0041,0001,0001]", // first unit never gets an own line
        "[062B,0627][0042,0001,0001]",
        "[0041,06BE][0050,0001,0001]", // first unit outside the block: a list of its own
        "[0628,0041][0025,0001,0001]", // second unit without a slot: stored, not flagged
        "[0041,0629][0051,0001,0001]",
    }));
    // The own line comes first and the pairs follow in file order. The earlier weights 0x20 and
    // 0x21 are gone with the list that the second own line replaced.
    EXPECT_EQ(rowsOf(table, 0x0628), (Rows{{0x0628, 0x22, 2, 2},
                                           {0x06BE, 0x23, 1, 1},
                                           {0x06BE, 0x24, 1, 1},
                                           {0x0041, 0x25, 1, 1}}));
    EXPECT_EQ(rowsOf(table, 0x062A), (Rows{{0x062A, 0x30, 1, 1}}));
    EXPECT_EQ(rowsOf(table, 0x062B), (Rows{{0x06BE, 0x41, 1, 1}, {0x0627, 0x42, 1, 1}}));
    EXPECT_TRUE(table.isContractionSecond(0x06BE));
    EXPECT_TRUE(table.isContractionSecond(0x0627));
    // U+0629 is second just once, after U+0041, and a first unit outside the block sets no flag
    // for its second.
    EXPECT_FALSE(table.isContractionSecond(0x0629));
    EXPECT_EQ(table.listFor(0x0629), nullptr);
    EXPECT_EQ(rowsOf(table, 0x0041), (Rows{{0x06BE, 0x50, 1, 1}, {0x0629, 0x51, 1, 1}}));
    // Two lists for U+0628, two for U+062A (one opened by its pair, one by its own line), one for
    // U+062B and one for U+0041 make six.
    EXPECT_EQ(table.openedListCount(), 6U); // replaced lists stay in the array
}

TEST(CollationTableLoaderTest, OddCodeFields) {
    const CollationTable table = loadedTable(lines({
        "4=",
        "[0000,0628][0020,0001,0001]",  // a first unit of 0: single line for U+0628
        "[0627, 06BE][0011,0001,0001]", // blank after ',': a leading 0
        "[0000000629][0030,0001,0001]", // 10 bytes: reads as 0, ignored
        "[0000][0001,0001,0001]",       // reads as 0, ignored
        "[0041][0001,0001,0001]",       // Latin letter: a list outside the block
        "[0020][0001,0001,0001]",       // the space keeps its fixed weights: ignored
        "[062a][0031,0001,0001]",       // small letters are digits
        "][062A][0099,0001,0001]",      // empty code field: the whole line goes
        "[062B][0032,0001,0001]",
    }));
    // The leading unit of 0 drops out, so the row has the code and weights of a single line and
    // not those of a pair.
    EXPECT_EQ(rowsOf(table, 0x0628), (Rows{{0x0628, 0x20, 1, 1}}));
    EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x06BE, 0x11, 1, 1}}));
    EXPECT_EQ(table.listFor(0x0629), nullptr);
    // U+0600 is the first unit of the block, so a code that reads as 0 must not end up in its
    // slot.
    EXPECT_EQ(table.listFor(0x0600), nullptr);
    // The weight 0x99 from the line with the empty code field must not show up here; that line is
    // dropped and the load goes on.
    EXPECT_EQ(rowsOf(table, 0x062A), (Rows{{0x062A, 0x31, 1, 1}}));
    EXPECT_EQ(rowsOf(table, 0x062B), (Rows{{0x062B, 0x32, 1, 1}}));
    EXPECT_EQ(rowsOf(table, 0x0041), (Rows{{0x0041, 1, 1, 1}}));
    EXPECT_EQ(table.listFor(0x0020), nullptr);
    // U+0628, U+0627, U+062A, U+062B and U+0041 opened one list each; the ignored lines opened
    // none.
    EXPECT_EQ(table.openedListCount(), 5U);
}

TEST(CollationTableLoaderTest, WeightsFieldWithTwoFourOrNoNumbers) {
    // Numbers that are not given stay 0 and a fourth one is dropped. "[]" leaves "[" as the field,
    // which is not empty, so the entry is stored with weights of 0, whereas "[0628]]" has an empty
    // field and fails the load.
    const CollationTable table =
        loadedTable(lines({"3=", "[0627][0010,0002]", "[0628][0020,0003,0004,0005]", "[0629][]"}));
    EXPECT_EQ(rowsOf(table, 0x0627), (Rows{{0x0627, 0x10, 2, 0}}));
    EXPECT_EQ(rowsOf(table, 0x0628), (Rows{{0x0628, 0x20, 3, 4}}));
    EXPECT_EQ(rowsOf(table, 0x0629), (Rows{{0x0629, 0, 0, 0}})); // "[" alone is no number
}

TEST(CollationTableLoaderTest, ZwnjEntryRules) {
    struct Case {
        const char* name;
        std::string bytes;
        bool present;
        std::array<int32_t, 3> weights;
    };
    // The entry comes from single lines for U+200C alone. In a pair the unit gives no entry on
    // either side, and a later single line replaces all three weights.
    const Case cases[] = {
        {"single line", lines({"0=", "[200C][0005,0001,0002]"}), true, {5, 1, 2}},
        {"later line overwrites",
         lines({"0=", "[200C][0005,0001,0002]", "[200C][0006,0003,0004]"}),
         true,
         {6, 3, 4}},
        {"first of a pair is ignored", lines({"0=", "[200C,0628][0005,0001,0002]"}), false, {}},
        {"second of a pair is no entry", lines({"1=", "[0628,200C][0005,0001,0002]"}), false, {}},
    };
    for (const Case& c : cases) {
        const CollationTable table = loadedTable(c.bytes);
        // ASSERT, because the lines below dereference the entry when one is expected.
        ASSERT_EQ(table.zwnj().has_value(), c.present) << c.name;
        if (c.present) {
            EXPECT_EQ(table.zwnj()->code, 0x200C) << c.name;
            EXPECT_EQ(table.zwnj()->weights, c.weights) << c.name;
        }
        // Holds even where U+200C is second in a pair, as it lies outside the range that has
        // flags.
        EXPECT_FALSE(table.isContractionSecond(0x200C)) << c.name;
    }
}

TEST(CollationTableLoaderTest, SecondLoadStartsFromAnEmptyTable) {
    // The first load leaves lists, a flag and a ZWNJ entry behind, so that each of them can be
    // seen to go when the second file, which has none of them, is read.
    CollationTable table = loadedTable(exampleFile);
    ASSERT_TRUE(loadBytes(table, lines({"1=", "[0629][0030,0001,0001]"})));
    EXPECT_EQ(table.declaredListCount(), 1);
    EXPECT_EQ(table.openedListCount(), 1U);
    EXPECT_EQ(table.listFor(0x0627), nullptr);
    EXPECT_EQ(table.listFor(0x0628), nullptr);
    EXPECT_FALSE(table.isContractionSecond(0x06BE));
    EXPECT_FALSE(table.zwnj().has_value());
    EXPECT_EQ(rowsOf(table, 0x0629), (Rows{{0x0629, 0x30, 1, 1}}));

    // A load that cannot open its file clears the table too: the list of U+0629 is gone
    // afterwards, so a caller cannot fall back on the earlier contents.
    EXPECT_FALSE(table.load("/nonexistent-dir/UrduCollationTable.txt"));
    EXPECT_TRUE(isEmptyTable(table));
}

} // namespace
} // namespace tartivo
