/*
 * Checks how FileReader delivers bytes, up to a delimiter or into a fixed buffer. Each test writes
 * a small file into a FixtureDir, opens it, reads, and compares the return value, the destination
 * and the end-of-file flag. The reader keeps its position and flag between calls, so the order of
 * the calls is part of what is checked. The flag is set when a read runs past the last byte, not
 * when it takes that byte, and several expected values rest on that difference.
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

// One call of readUntil: what it returns, what out holds afterwards, the end-of-file flag.
using ReadUntilCase = test::ReadUntilCase<std::string>;

class FileReaderByteReadUntilTest : public ::testing::TestWithParam<ReadUntilCase> {};

TEST_P(FileReaderByteReadUntilTest, DeliversPiecesInOrder) {
    // One string is passed along through the calls of a case. Its start value "init" shows up in
    // the expected pieces until a call delivers something, which proves that a call without data
    // leaves the string alone.
    test::expectPiecesInOrder(GetParam(), Mode::Ascii, std::string("init"));
}

// A false result does not mean the end of the file. In "ab\n\ncd" the second call meets a
// delimiter at once, returns false, keeps "ab" and leaves the flag clear. In "abc=x" with a limit
// of 3, the first call stops before '=', so the second finds it at once and the third gets "x".
// Contents with zero bytes are built with an explicit length, as a plain literal would end at the
// first zero. "a\xE9" is split from "b\xE9" because b would otherwise belong to the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Pieces, FileReaderByteReadUntilTest,
    ::testing::Values(
        ReadUntilCase{"EmptyFile", "", 10, '\n', {{false, "init", true}}},
        ReadUntilCase{"NoDelimiterBeforeTheEnd", "abc", 10, '\n', {{true, "abc", true}}},
        ReadUntilCase{
            "DelimiterAtTheEnd", "abc\n", 10, '\n', {{true, "abc", false}, {false, "abc", true}}},
        ReadUntilCase{
            "DelimiterFirst", "\nabc", 10, '\n', {{false, "init", false}, {true, "abc", true}}},
        ReadUntilCase{"TwoDelimitersInARow",
                      "ab\n\ncd",
                      10,
                      '\n',
                      {{true, "ab", false}, {false, "ab", false}, {true, "cd", true}}},
        ReadUntilCase{"MaxCountLeavesTheDelimiterUnread",
                      "abc=x",
                      3,
                      '=',
                      {{true, "abc", false}, {false, "abc", false}, {true, "x", true}}},
        ReadUntilCase{"MaxCountCutsLongPieces",
                      "abcdefg",
                      3,
                      '\n',
                      {{true, "abc", false}, {true, "def", false}, {true, "g", true}}},
        ReadUntilCase{"MaxCountEndingWithTheFile",
                      "abc",
                      3,
                      '\n',
                      {{true, "abc", false}, {false, "abc", true}}},
        ReadUntilCase{"ZeroMaxCountReadsNothing",
                      "abc",
                      0,
                      '\n',
                      {{false, "init", false}, {false, "init", false}}},
        ReadUntilCase{"NegativeMaxCountReadsNothing", "abc", -4, '\n', {{false, "init", false}}},
        ReadUntilCase{"CarriageReturnsStayInBinaryMode",
                      "ab\r\ncd\r\n",
                      10,
                      '\n',
                      {{true, "ab\r", false}, {true, "cd\r", false}, {false, "cd\r", true}}},
        ReadUntilCase{"HighBitDelimiter",
                      "a\xE9"
                      "b\xE9",
                      10,
                      '\xE9',
                      {{true, "a", false}, {true, "b", false}, {false, "b", true}}},
        ReadUntilCase{
            "HighBitBytesKept", "\xFF\xFE\x80\n", 10, '\n', {{true, "\xFF\xFE\x80", false}}},
        ReadUntilCase{"ZeroBytesKept",
                      std::string("a\0b\n", 4),
                      10,
                      '\n',
                      {{true, std::string("a\0b", 3), false}}},
        ReadUntilCase{"ZeroByteDelimiter",
                      std::string("ab\0cd", 5),
                      10,
                      '\0',
                      {{true, "ab", false}, {true, "cd", true}}}),
    [](const ::testing::TestParamInfo<ReadUntilCase>& info) { return info.param.name; });

TEST(FileReaderByteModeTest, ReadsAWholeTableLikeFileLineByLine) {
    FixtureDir dir;
    const std::string path = dir.write("table.txt", "2\r\n0627 01 02 03\r\n0628 04 05 06\r\n");
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Ascii));
    std::vector<std::string> lines;
    std::string line;
    // The loop is controlled by the flag and not by the result of readUntil, which is also false
    // for an empty line. Here the fourth call finds no bytes after the last newline, returns false
    // and sets the flag, so three lines are stored.
    while (!reader.isEOF()) {
        if (reader.readUntil(line, 256, '\n')) {
            lines.push_back(line);
        }
    }
    // The delimiter is removed but the carriage return stays, so a caller that reads such files
    // has to deal with it.
    EXPECT_EQ(lines, (std::vector<std::string>{"2\r", "0627 01 02 03\r", "0628 04 05 06\r"}));
}

struct BufferCase {
    const char* name;
    std::string bytes;
    int32_t size;
    // True as soon as one byte arrives, even if the request was for more: 5 bytes asked of a
    // 3-byte file give true.
    bool delivered;
    std::string buffer; // all 8 bytes afterwards; '#' where nothing was stored
    // Separates a request that ends exactly at the last byte (false) from one that runs past it
    // (true).
    bool eof;
};

// Test names show the case, not its bytes.
void PrintTo(const BufferCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReaderByteBufferTest : public ::testing::TestWithParam<BufferCase> {
protected:
    FixtureDir dir;
};

TEST_P(FileReaderByteBufferTest, ReadsOneRequestAndAddsNoTerminator) {
    const BufferCase& c = GetParam();
    const std::string path = dir.write("f.bin", c.bytes);
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Ascii));
    // The size of a case must not exceed 8, the length of this buffer.
    char buffer[8];
    // The filler makes each stored byte visible. A terminator after "abcd" would appear as a zero
    // in place of the first '#'.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(reader.read(buffer, c.size), c.delivered);
    // The explicit length keeps zero bytes in the comparison instead of ending the string at them.
    EXPECT_EQ(std::string(buffer, 8), c.buffer);
    EXPECT_EQ(reader.isEOF(), c.eof);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FileReaderByteBufferTest,
    ::testing::Values(BufferCase{"PartOfTheFile", "abcdef", 4, true, "abcd####", false},
                      BufferCase{"ExactlyTheFile", "abc", 3, true, "abc#####", false},
                      BufferCase{"PastTheEnd", "abc", 5, true, "abc#####", true},
                      BufferCase{"EmptyFile", "", 2, false, "########", true},
                      BufferCase{"ZeroBytesAreData", std::string("\0\0\xFF", 3), 8, true,
                                 std::string("\0\0\xFF#####", 8), true}),
    [](const ::testing::TestParamInfo<BufferCase>& info) { return info.param.name; });

TEST(FileReaderByteModeTest, ConsecutiveReadsContinueAndTheNextAfterAnExactReadEnds) {
    FixtureDir dir;
    const std::string path = dir.write("f.bin", "abcdef");
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Ascii));
    char buffer[3];
    ASSERT_TRUE(reader.read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "abc");
    ASSERT_TRUE(reader.read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "def");
    // Six of six bytes are read, yet the flag is still clear. The next read finds nothing, returns
    // false and sets it.
    EXPECT_FALSE(reader.isEOF());
    EXPECT_FALSE(reader.read(buffer, 3));
    EXPECT_TRUE(reader.isEOF());
    // The read that failed has not touched the buffer, so the bytes of the previous one are still
    // there.
    EXPECT_EQ(std::string(buffer, 3), "def");
}

TEST(FileReaderByteModeTest, WorksInUnicodeModeAfterTheMark) {
    FixtureDir dir;
    // The literal is split because the a would be taken as a further digit of the escape \xFE. The
    // length 6 covers the mark and two units.
    const std::string path = dir.write("f.bin", std::string("\xFF\xFE"
                                                            "a\0b\0",
                                                            6));
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Unicode));
    char buffer[2];
    // Opening in Unicode mode has already passed the two bytes of the mark, so this read starts at
    // the first unit. The bytes come as stored, low byte first.
    ASSERT_TRUE(reader.read(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), std::string("a\0", 2));
}

} // namespace
} // namespace tartivo
