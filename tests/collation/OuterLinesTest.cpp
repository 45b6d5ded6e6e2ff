// Table lines for code units outside U+0600..U+06FA.
#include "collation/CollationTable.h"
#include "tests/collation/TableFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace tartivo {
namespace {

using fixture::lines;
using fixture::loadedTable;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(static_cast<unsigned char>(v)));
    return out;
}

// B = U+0628 in the block; A = U+0041 with a contraction A B; C only starts a contraction
// with B; U+FB50 far outside; lines for the space and U+200C's contraction are ignored.
const std::string outerTableText = lines({
    "5=",
    "[0628][0010,0005,0005]",
    "[0041][0020,0005,0006]",
    "[0041,0042][0021,0005,0005]",
    "[0043,0628][0022,0005,0005]",
    "[FB50][0030,0005,0007]",
    "[0020][0050,0001,0001]",
    "[200C][0000,0000,0000]",
    "[200C,0628][0051,0001,0001]",
});

TEST(OuterLines, KeysUseLinesOutsideTheBlock) {
    CollationTable table = loadedTable(outerTableText);
    struct Case {
        const char* name;
        std::u16string word;
        std::string key;
    };
    const Case cases[] = {
        {"own line", u"A", bytes({0x20, 0x05, 0x06})},
        {"contraction of two units outside", u"AB", bytes({0x21, 0x05, 0x05})},
        {"contraction with a block unit second", u"C\u0628", bytes({0x22, 0x05, 0x05})},
        {"far outside", u"\uFB50", bytes({0x30, 0x05, 0x07})},
        {"next to block letters", u"\u0628A\u0628",
         bytes({0x10, 0x20, 0x10, 0x05, 0x05, 0x05, 0x05, 0x06, 0x05})},
        {"the space keeps its fixed weights", u"A A", bytes({0x20, 0x41, 0x20, 0x05, 0x05, 0x06, 0x06})},
        {"U+200C keeps its own entry", u"A\u200C\u0628", bytes({0x20, 0x10, 0x05, 0x05, 0x06, 0x05})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.sortKey(c.word, 3), c.key);
    }
    ASSERT_NE(table.listFor(u'A'), nullptr);
    EXPECT_EQ(table.listFor(u'A')->size(), 2U);
    EXPECT_EQ(table.listFor(u' '), nullptr);
}

// The block's letters key exactly as in a table without the outside lines.
TEST(OuterLines, LeaveBlockKeysAlone) {
    CollationTable withOuter = loadedTable(outerTableText);
    CollationTable blockOnly = loadedTable(lines({"1=", "[0628][0010,0005,0005]"}));
    for (const std::u16string word : {u"\u0628", u"\u0628 \u0628", u"\u0628\u0628\r"})
        EXPECT_EQ(withOuter.sortKey(word, 3), blockOnly.sortKey(word, 3));
}

// Dictionary order leaves punctuation out, whether a line places it or the engine would.
TEST(OuterLines, LeftOutPunctuationAddsNothingWhateverItsLine) {
    CollationTable table =
        loadedTable(lines({"2=", "[0628][0010,0005,0005]", "[002D][0030,0005,0005]"}));
    table.setKeyOptions({.numeric = false, .ignorePunctuation = true});
    EXPECT_EQ(table.sortKey(u"\u0628-\u0628", 3), table.sortKey(u"\u0628\u0628", 3));
}

} // namespace
} // namespace tartivo
