/*
 * Checks how a FileReader hands out UTF-16 little-endian text as 16-bit units: up to a delimiter,
 * by count into a string, and by count into a raw buffer. Test bytes go through a temporary
 * directory to a real file, which is opened and then read call by call. The reader keeps its
 * position and end-of-file flag between calls, so the order of reads within a test matters. The
 * flag rises when a read runs out of bytes, not when the last unit is taken, and a string read or
 * readUntil after that raises an IOException.
 */
#include "FixtureFiles.h"
#include "ReadUntilCases.h"

#include "io/FileReader.h"
#include "io/IOException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using test::FixtureDir;
using test::raisedBy;
using test::utf16Bytes;

using UnitReadUntilCase = test::ReadUntilCase<std::u16string>;

class FileReaderUnitReadUntilTest : public ::testing::TestWithParam<UnitReadUntilCase> {};

// Starting from "init" makes an untouched output visible: a call that delivers nothing must leave
// the text of the previous step, or "init" if there was none.
TEST_P(FileReaderUnitReadUntilTest, DeliversPiecesInOrder) {
    test::expectPiecesInOrder(GetParam(), Mode::Unicode, std::u16string(u"init"));
}

// A step's first value is false when no unit came before the delimiter, the limit or the end. With
// "ab=c" and a limit of 2, the first call stops after "ab" without consuming '='. The second meets
// '=' at once, consumes it and returns false with "ab" still in place, and the third gives "c" and
// hits the end. Limits count units, so U+1F600 takes two. In "AB" plus a single byte, that byte is
// half a unit and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Pieces, FileReaderUnitReadUntilTest,
    ::testing::Values(
        UnitReadUntilCase{"MarkOnly", utf16Bytes(u""), 10, u'\n', {{false, u"init", true}}},
        UnitReadUntilCase{
            "LittleEndianUnits",
            utf16Bytes(u"\u0627\u0628\u200C\n"),
            10,
            u'\n',
            {{true, u"\u0627\u0628\u200C", false}, {false, u"\u0627\u0628\u200C", true}}},
        UnitReadUntilCase{
            "NoDelimiterBeforeTheEnd", utf16Bytes(u"abc"), 10, u'\n', {{true, u"abc", true}}},
        UnitReadUntilCase{"OddTrailingByteNeverDelivered",
                          utf16Bytes(u"AB") + "C",
                          10,
                          u'\n',
                          {{true, u"AB", true}}},
        UnitReadUntilCase{"OddTrailingByteAfterDelimiter",
                          utf16Bytes(u"A\n") + "C",
                          10,
                          u'\n',
                          {{true, u"A", false}, {false, u"A", true}}},
        UnitReadUntilCase{"DelimiterFirstThenTwoInARow",
                          utf16Bytes(u"\nab\n\ncd"),
                          10,
                          u'\n',
                          {{false, u"init", false},
                           {true, u"ab", false},
                           {false, u"ab", false},
                           {true, u"cd", true}}},
        UnitReadUntilCase{"MaxCountLeavesTheDelimiterUnread",
                          utf16Bytes(u"ab=c"),
                          2,
                          u'=',
                          {{true, u"ab", false}, {false, u"ab", false}, {true, u"c", true}}},
        UnitReadUntilCase{
            "ZeroMaxCountReadsNothing", utf16Bytes(u"ab"), 0, u'\n', {{false, u"init", false}}},
        // Units that share the delimiter's low byte are not the delimiter.
        UnitReadUntilCase{"WholeUnitComparedWithTheDelimiter",
                          utf16Bytes(u"a\u0A0Ab\uFF0Ac\n"),
                          10,
                          u'\n',
                          {{true, u"a\u0A0Ab\uFF0Ac", false}}},
        UnitReadUntilCase{"HighDelimiterComparedUnsigned",
                          utf16Bytes(u"\u0627\uFFFF\u0628\u8000x"),
                          10,
                          u'\uFFFF',
                          {{true, u"\u0627", false}, {true, u"\u0628\u8000x", true}}},
        UnitReadUntilCase{"SurrogatesDeliveredAsTheyAre",
                          utf16Bytes(u"\U0001F600\n"),
                          10,
                          u'\n',
                          {{true, u"\U0001F600", false}}},
        UnitReadUntilCase{
            "SecondMarkIsData", utf16Bytes(u"\uFEFFa"), 10, u'\n', {{true, u"\uFEFFa", true}}}),
    [](const ::testing::TestParamInfo<UnitReadUntilCase>& info) { return info.param.name; });

class FileReaderUnicodeModeTest : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because gtest's ASSERT macros need a function returning void; a failed open
    // is therefore recorded but the calling test carries on.
    FileReader& openWith(const std::string& bytes) {
        const std::string path = dir.write("f.txt", bytes);
        EXPECT_TRUE(reader.open(path.c_str(), Mode::Unicode));
        return reader;
    }
    // Declared before the reader so that the reader is destroyed first and the directory is
    // removed after it.
    FixtureDir dir;
    FileReader reader;
};

// Five units are taken as 2 and then 3, with calls in between that must not move the position.
TEST_F(FileReaderUnicodeModeTest, ReadStringTakesUpToCountUnits) {
    openWith(utf16Bytes(u"\u0627\u0628\u062A\u062B\u062C"));
    std::u16string out = u"init";
    ASSERT_TRUE(reader.read(out, 2));
    EXPECT_EQ(out, u"\u0627\u0628");
    // Zero and negative counts return false, keep the earlier text and consume nothing: the read
    // of 3 below still starts at the third unit.
    EXPECT_FALSE(reader.read(out, 0));
    EXPECT_FALSE(reader.read(out, -1));
    EXPECT_EQ(out, u"\u0627\u0628");
    ASSERT_TRUE(reader.read(out, 3)); // exactly the rest: no end of file yet
    EXPECT_EQ(out, u"\u062A\u062B\u062C");
    EXPECT_FALSE(reader.isEOF());
    // Every unit is already taken but the flag is still down, so this call returns false and
    // raises the flag instead of throwing. The next call finds the flag up and throws.
    EXPECT_FALSE(reader.read(out, 1));
    EXPECT_EQ(out, u"\u062A\u062B\u062C");
    EXPECT_TRUE(reader.isEOF());
    const auto raised = raisedBy([&] { reader.read(out, 1); });
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->getMessage(), "End of file encountered.");
}

TEST_F(FileReaderUnicodeModeTest, ReadStringStopsAtTheEndAndDropsALoneByte) {
    // After the mark come two whole units and the single byte 0x41. Asking for 10 gives the two
    // units and still returns true, because something was delivered.
    openWith(utf16Bytes(u"\n\n") + "\x41");
    std::u16string out;
    ASSERT_TRUE(reader.read(out, 10));
    EXPECT_EQ(out, u"\n\n"); // no delimiter for this form
    EXPECT_TRUE(reader.isEOF());
}

// The mark is not delivered as text, so the first read already finds the end and leaves the string
// alone.
TEST_F(FileReaderUnicodeModeTest, ReadStringOnMarkOnlyFile) {
    openWith(utf16Bytes(u""));
    std::u16string out = u"keep";
    EXPECT_FALSE(reader.read(out, 4));
    EXPECT_EQ(out, u"keep");
    EXPECT_TRUE(reader.isEOF());
}

struct UnitBufferCase {
    const char* name;
    std::string bytes; // after the mark
    // Must not exceed 4, the size of the buffer in the test.
    int32_t count;
    bool stored;
    std::u16string buffer; // all 4 units afterwards; '*' where nothing was stored
    bool eof;
};

// Test names show the case, not its bytes.
void PrintTo(const UnitBufferCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReaderUnitBufferTest : public ::testing::TestWithParam<UnitBufferCase> {
protected:
    FixtureDir dir;
};

// Unlike the string form, a read that gets nothing still changes the output: the first unit
// becomes zero. Filling with '*' beforehand shows exactly which units were written.
TEST_P(FileReaderUnitBufferTest, ZeroesTheFirstUnitThenStores) {
    const UnitBufferCase& c = GetParam();
    // The mark is added here, which is why the cases build their bytes with utf16Bytes(...,
    // false).
    const std::string path = dir.write("f.txt", "\xFF\xFE" + c.bytes);
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Unicode));
    char16_t buffer[4];
    std::fill(std::begin(buffer), std::end(buffer), u'*');
    EXPECT_EQ(reader.read(buffer, c.count), c.stored);
    // The explicit length is needed because no terminator follows the stored units: three units
    // read from "abc" leave "abc*".
    EXPECT_EQ(std::u16string(buffer, 4), c.buffer);
    EXPECT_EQ(reader.isEOF(), c.eof);
}

// Reading exactly 3 of 3 units leaves the flag down, while asking for 4 of 2 stores two and raises
// it. The expected strings that begin with a zero unit pass their length, since otherwise they
// would end at that zero and be empty.
INSTANTIATE_TEST_SUITE_P(
    Counts, FileReaderUnitBufferTest,
    ::testing::Values(
        UnitBufferCase{"PartOfTheFile", utf16Bytes(u"abc", false), 2, true, u"ab**", false},
        UnitBufferCase{"ExactlyTheFile", utf16Bytes(u"abc", false), 3, true, u"abc*", false},
        UnitBufferCase{"PastTheEnd", utf16Bytes(u"ab", false), 4, true, u"ab**", true},
        UnitBufferCase{"NothingLeft", "", 3, false, std::u16string(u"\0***", 4), true},
        UnitBufferCase{"LoneByteOnly", "x", 3, false, std::u16string(u"\0***", 4), true},
        UnitBufferCase{"LoneByteAfterAUnit", utf16Bytes(u"\u0627", false) + "x", 3, true,
                       u"\u0627***", true}),
    [](const ::testing::TestParamInfo<UnitBufferCase>& info) { return info.param.name; });

TEST(FileReaderUnitBufferModeTest, WorksInByteModeFromTheFirstByte) {
    FixtureDir dir;
    // The literal is split because a hex escape takes as many hex digits as follow, so "AB" would
    // otherwise become part of \xFE.
    const std::string path = dir.write("f.bin", "\xFF\xFE"
                                                "AB");
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Ascii));
    char16_t buffer[2] = {u'*', u'*'};
    ASSERT_TRUE(reader.read(buffer, 2));
    // In this mode the mark is not skipped, so FF FE arrives as the first unit, 0xFEFF.
    EXPECT_EQ(buffer[0], u'\uFEFF');
    // The low byte comes first: 0x41 and 0x42 combine to 0x4241.
    EXPECT_EQ(buffer[1], u'\u4241');
}

} // namespace
} // namespace tartivo
