/*
 * Checks how FileReader moves through a file: readAt, seek, stepBack, stepBackUnits and fileSize,
 * in byte, Unicode and unknown modes. Tests open a small file, move, and then read on to see where
 * the reader stands. Two stream states must be kept apart: at the end, where the flag is set and
 * string reads raise, and failed without the end, where reads return false. In both, fileSize
 * gives -1 and seek does nothing, while stepping back clears the end. In Unicode mode positions
 * count from after the 2-byte mark.
 */
#include "FixtureFiles.h"

#include "io/FileReader.h"
#include "io/IOException.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using test::FixtureDir;
using test::raisedBy;
using test::utf16Bytes;

// The extreme counts and positions show whether offsets are computed in a type wider than 32 bits.
constexpr int32_t minInt = std::numeric_limits<int32_t>::min();
constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();

class FileReaderPositioningTest : public ::testing::Test {
protected:
    // Reuses one file name, so a test that opens twice closes the reader before the second call.
    void openWith(const std::string& bytes, int32_t mode) {
        const std::string path = dir.write("f.txt", bytes);
        ASSERT_TRUE(reader.open(path.c_str(), mode));
    }
    // Reads up to a newline or the end of the file. If nothing is delivered the start text comes
    // back, which tells "no data" apart from any content used here. Without a newline in the file
    // this also sets the end-of-file flag.
    std::string readRest() {
        std::string rest = "<nothing>";
        reader.readUntil(rest, 1000, '\n');
        return rest;
    }
    // Asks for far more units than the test files hold, so a successful call also reaches the end
    // of the file.
    std::u16string readRestUnits() {
        std::u16string rest = u"<nothing>";
        reader.read(rest, 1000);
        return rest;
    }
    void readToTheEnd() {
        char sink[64];
        // The request must be larger than the file, because reading exactly to the last byte does
        // not set the flag.
        reader.read(sink, static_cast<int32_t>(sizeof sink));
        ASSERT_TRUE(reader.isEOF());
    }
    FixtureDir dir;
    FileReader reader;
};

struct ReadAtCase {
    const char* name;
    int32_t position;
    int32_t size;
    // True if at least one byte was read, even when the request ran past the end.
    bool delivered;
    std::string buffer; // all 6 bytes afterwards
    bool eof;
};

// Test names show the case, not its bytes.
void PrintTo(const ReadAtCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReaderReadAtTest : public ::testing::TestWithParam<ReadAtCase> {
protected:
    FixtureDir dir;
};

TEST_P(FileReaderReadAtTest, ReadsFromTheGivenPositionWhereverTheReaderWas) {
    const ReadAtCase& c = GetParam();
    const std::string path = dir.write("f.txt", "0123456789");
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Ascii));
    char skip[5];
    // Moves the reader away from the start. If readAt counted from the current position, position
    // 3 would lead to byte 8 and give "89" instead of "3456".
    ASSERT_TRUE(reader.read(skip, 5));
    char buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(reader.readAt(buffer, c.position, c.size), c.delivered);
    EXPECT_EQ(std::string(buffer, 6), c.buffer);
    EXPECT_EQ(reader.isEOF(), c.eof);
}

// From position 8 of 10 a request for 4 bytes gives "89" and sets the flag. Position 10 gives
// nothing and also sets it. A negative position gives nothing and leaves it clear.
INSTANTIATE_TEST_SUITE_P(
    Positions, FileReaderReadAtTest,
    ::testing::Values(ReadAtCase{"Middle", 3, 4, true, "3456##", false},
                      ReadAtCase{"Start", 0, 6, true, "012345", false},
                      ReadAtCase{"RunsPastTheEnd", 8, 4, true, "89####", true},
                      ReadAtCase{"AtTheEnd", 10, 1, false, "######", true},
                      ReadAtCase{"FarPastTheEnd", 5000, 2, false, "######", true},
                      ReadAtCase{"LargestPosition", maxInt, 2, false, "######", true},
                      // Before the start: the stream fails without reaching the end.
                      ReadAtCase{"BeforeTheStart", -1, 2, false, "######", false},
                      ReadAtCase{"SmallestPosition", minInt, 2, false, "######", false}),
    [](const ::testing::TestParamInfo<ReadAtCase>& info) { return info.param.name; });

TEST_F(FileReaderPositioningTest, ReadAtLeavesTheReaderAfterWhatItRead) {
    openWith("0123456789", Mode::Ascii);
    char buffer[3];
    ASSERT_TRUE(reader.readAt(buffer, 2, 3));
    // Reading 3 bytes from position 2 leaves the reader at 5, and the next read continues there
    // instead of at the old position.
    EXPECT_EQ(readRest(), "56789");
}

TEST_F(FileReaderPositioningTest, ReadAtClearsAFailedStream) {
    openWith("0123456789", Mode::Ascii);
    char buffer[3];
    EXPECT_FALSE(reader.readAt(buffer, -5, 3));
    EXPECT_EQ(reader.fileSize(), -1);
    // A valid readAt recovers a failed stream without reopening the file. At the end of the file
    // it raises instead.
    ASSERT_TRUE(reader.readAt(buffer, 7, 3));
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(reader.fileSize(), 10);
}

TEST_F(FileReaderPositioningTest, ReadAtCountsFromAfterTheMarkInUnicodeMode) {
    openWith(utf16Bytes(u"abc"), Mode::Unicode);
    char buffer[2];
    // Position 2 is byte 4 of the file: two bytes of mark, then two for the first unit.
    ASSERT_TRUE(reader.readAt(buffer, 2, 2));
    EXPECT_EQ(std::string(buffer, 2), std::string("b\0", 2));
    // A small negative position is valid here: -2 is byte 0, the mark itself. -3 would be byte -1,
    // so it fails the stream without reaching the end.
    ASSERT_TRUE(reader.readAt(buffer, -2, 2));
    EXPECT_EQ(std::string(buffer, 2), "\xFF\xFE");
    EXPECT_FALSE(reader.readAt(buffer, -3, 2));
    EXPECT_FALSE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, ReadAtInAnUnknownModeReadsWhereTheReaderIs) {
    openWith("0123456789", 9);
    char buffer[2];
    ASSERT_TRUE(reader.read(buffer, 2));
    // The position 7 is ignored in a mode that is neither Ascii nor Unicode, so the read continues
    // after the first two bytes.
    ASSERT_TRUE(reader.readAt(buffer, 7, 2));
    EXPECT_EQ(std::string(buffer, 2), "23");
}

TEST_F(FileReaderPositioningTest, SeekMovesInByteMode) {
    // The newline at the end matters. It stops readRest before the end of the file, and seek would
    // do nothing once the end-of-file flag is set.
    openWith("abcdef\n", Mode::Ascii);
    EXPECT_TRUE(reader.seek(2));
    EXPECT_EQ(readRest(), "cdef");
    EXPECT_TRUE(reader.seek(0));
    EXPECT_EQ(readRest(), "abcdef");
}

TEST_F(FileReaderPositioningTest, SeekCountsFromAfterTheMarkInUnicodeMode) {
    openWith(utf16Bytes(u"\u0627\u0628\u062A"), Mode::Unicode);
    std::u16string units;
    ASSERT_TRUE(reader.read(units, 2));
    EXPECT_TRUE(reader.seek(0));
    ASSERT_TRUE(reader.read(units, 3));
    EXPECT_EQ(units, u"\u0627\u0628\u062A");
    // Four bytes after the mark lie two units, so this leads to the third.
    EXPECT_TRUE(reader.seek(4));
    ASSERT_TRUE(reader.read(units, 1));
    EXPECT_EQ(units, u"\u062A");
    // An odd position pairs bytes of neighbouring units.
    EXPECT_TRUE(reader.seek(1));
    ASSERT_TRUE(reader.read(units, 1));
    // The file holds 27 06 28 06 after the mark. From position 1 the bytes 06 28 form a unit with
    // the low byte first, which is 0x2806.
    EXPECT_EQ(units, u"\u2806");
    EXPECT_FALSE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, SeekPastTheEndLeadsToTheEnd) {
    openWith("abc", Mode::Ascii);
    // Seeking past the end succeeds and sets no flag; the read that follows finds the end.
    EXPECT_TRUE(reader.seek(10));
    EXPECT_FALSE(reader.isEOF());
    std::string piece = "keep";
    EXPECT_FALSE(reader.readUntil(piece, 10, '\n'));
    EXPECT_EQ(piece, "keep");
    EXPECT_TRUE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, SeekDoesNothingAtTheEnd) {
    openWith("abc", Mode::Ascii);
    readToTheEnd();
    // The result is true although the reader does not move, so it does not tell whether the seek
    // took effect.
    EXPECT_TRUE(reader.seek(0));
    EXPECT_TRUE(reader.isEOF());
    EXPECT_EQ(reader.fileSize(), -1);
    std::string piece;
    const auto raised = raisedBy([&] { reader.readUntil(piece, 10, '\n'); });
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->getMessage(), "End of file encountered.");
    // Still at the end: one step back finds the last byte.
    ASSERT_TRUE(reader.stepBack(1));
    EXPECT_EQ(readRest(), "c");
}

TEST_F(FileReaderPositioningTest, SeekBeforeTheStartFailsTheStream) {
    openWith("abc", Mode::Ascii);
    // Also returns true, although the stream has failed. The failure shows in fileSize and in the
    // reads.
    EXPECT_TRUE(reader.seek(-1));
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(reader.fileSize(), -1);
    EXPECT_TRUE(reader.seek(0)); // does nothing while failed
    std::string piece = "keep";
    // Returns false without raising, because the end-of-file flag is clear. The same call at the
    // end of the file would raise.
    EXPECT_FALSE(reader.readUntil(piece, 10, '\n'));
    EXPECT_EQ(piece, "keep");
    EXPECT_FALSE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, SeekToExtremePositionsDoesNotWrap) {
    openWith(utf16Bytes(u"ab"), Mode::Unicode);
    // With the 2 bytes of mark the target is 2^31 + 1, too large for 32 bits. A wrapped sum would
    // be negative and would fail the stream without setting the flag expected below.
    EXPECT_TRUE(reader.seek(maxInt));
    std::u16string out = u"keep";
    EXPECT_FALSE(reader.read(out, 1));
    EXPECT_TRUE(reader.isEOF());
    reader.close();
    openWith(utf16Bytes(u"ab"), Mode::Unicode);
    // Even with the mark added this lies before the start, so the read fails and the flag stays
    // clear.
    EXPECT_TRUE(reader.seek(minInt));
    EXPECT_FALSE(reader.read(out, 1));
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(out, u"keep");
}

TEST_F(FileReaderPositioningTest, SeekIgnoresAnUnknownMode) {
    openWith("abcdef", 3);
    EXPECT_TRUE(reader.seek(4));
    char buffer[2];
    // The seek to 4 returned true but moved nothing, as the first two bytes arrive here.
    ASSERT_TRUE(reader.read(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "ab");
}

TEST_F(FileReaderPositioningTest, StepBackAfterTheEndRereadsTheLastByte) {
    openWith("abc", Mode::Ascii);
    std::string piece;
    ASSERT_TRUE(reader.readUntil(piece, 10, '\n'));
    ASSERT_TRUE(reader.isEOF());
    EXPECT_EQ(reader.fileSize(), -1);
    EXPECT_TRUE(reader.stepBack(1));
    EXPECT_FALSE(reader.isEOF());
    // The real size is back, so stepBack has cleared the failed state together with the flag.
    EXPECT_EQ(reader.fileSize(), 3);
    ASSERT_TRUE(reader.readUntil(piece, 10, '\n'));
    EXPECT_EQ(piece, "c");
    EXPECT_TRUE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, StepBackZeroAtTheEndOnlyClearsTheFlags) {
    openWith("abc", Mode::Ascii);
    readToTheEnd();
    EXPECT_TRUE(reader.stepBack(0));
    EXPECT_FALSE(reader.isEOF());
    std::string piece = "keep";
    // The position is still 3, right after the last byte. The read finds nothing and returns
    // false; with the old flag still set it would have raised.
    EXPECT_FALSE(reader.readUntil(piece, 10, '\n'));
    EXPECT_TRUE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, StepBackMovesRelativeToTheReadPosition) {
    openWith("abcdef\n", Mode::Ascii);
    EXPECT_EQ(readRest(), "abcdef");
    EXPECT_TRUE(reader.stepBack(3)); // back over "ef\n"
    EXPECT_EQ(readRest(), "ef");
    // The reader stands at 7, the end of the file, and moves to 8. Going past the end is no error
    // until something is read.
    EXPECT_TRUE(reader.stepBack(-1)); // a negative count moves forward
    EXPECT_FALSE(reader.isEOF());
    std::string piece = "keep";
    EXPECT_FALSE(reader.readUntil(piece, 10, '\n'));
    EXPECT_TRUE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, StepBackBeforeTheStartFailsTheStreamUntilCleared) {
    openWith("abc", Mode::Ascii);
    std::string piece;
    // The limit of one byte puts the reader at position 1, so stepping back by 2 aims at -1.
    ASSERT_TRUE(reader.readUntil(piece, 1, '\n'));
    EXPECT_TRUE(reader.stepBack(2));
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(reader.fileSize(), -1);
    piece = "keep";
    EXPECT_FALSE(reader.readUntil(piece, 10, '\n'));
    EXPECT_EQ(piece, "keep");
    char buffer[3];
    // readAt clears the failed state that the string read above could not get past.
    ASSERT_TRUE(reader.readAt(buffer, 0, 3));
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_F(FileReaderPositioningTest, StepBackWithExtremeCountsDoesNotWrap) {
    openWith("abc", Mode::Ascii);
    // The negated count, 2^31, does not fit in 32 bits and has to be computed in a wider type.
    EXPECT_TRUE(reader.stepBack(minInt)); // forward by 2^31 bytes
    std::string piece = "keep";
    EXPECT_FALSE(reader.readUntil(piece, 10, '\n'));
    EXPECT_TRUE(reader.isEOF());
    // From 2^31, where the reader still stands, going back 2^31 - 1 gives byte 1.
    EXPECT_TRUE(reader.stepBack(maxInt)); // back to byte 1
    EXPECT_EQ(readRest(), "bc");
    // The reader is now at 3, so the target is negative. The end-of-file flag is cleared before
    // the move fails, which is why it is clear below.
    EXPECT_TRUE(reader.stepBack(maxInt));
    EXPECT_EQ(reader.fileSize(), -1);
    EXPECT_FALSE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, StepBackUnitsAfterTheEndRereadsTheLastUnit) {
    openWith(utf16Bytes(u"\u0627\u0628\u062A"), Mode::Unicode);
    EXPECT_EQ(readRestUnits(), u"\u0627\u0628\u062A");
    ASSERT_TRUE(reader.isEOF());
    EXPECT_TRUE(reader.stepBackUnits(1));
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(readRestUnits(), u"\u062A");
    // Two units are 4 bytes, so the reader goes from the end at byte 8 to byte 4, the second unit.
    EXPECT_TRUE(reader.stepBackUnits(2));
    EXPECT_EQ(readRestUnits(), u"\u0628\u062A");
}

TEST_F(FileReaderPositioningTest, StepBackUnitsCanReachTheMarkButNotBeforeIt) {
    openWith(utf16Bytes(u"ab"), Mode::Unicode);
    EXPECT_TRUE(reader.stepBackUnits(1));
    // After open the reader is at byte 2. One unit back is byte 0, and the mark is then read as an
    // ordinary unit.
    EXPECT_EQ(readRestUnits(), u"\uFEFFab");
    reader.close();
    openWith(utf16Bytes(u"ab"), Mode::Unicode);
    // Two units back from byte 2 would be byte -2, so the stream fails.
    EXPECT_TRUE(reader.stepBackUnits(2));
    EXPECT_EQ(reader.fileSize(), -1);
    EXPECT_EQ(readRestUnits(), u"<nothing>");
    EXPECT_FALSE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, StepBackUnitsWithExtremeCountsDoesNotWrap) {
    openWith(utf16Bytes(u"ab"), Mode::Unicode);
    // The count has to be doubled for units, so the distance needs more than 32 bits even before
    // the sign changes.
    EXPECT_TRUE(reader.stepBackUnits(minInt)); // forward by 2^32 bytes
    EXPECT_EQ(readRestUnits(), u"<nothing>");
    EXPECT_TRUE(reader.isEOF());
    EXPECT_TRUE(reader.stepBackUnits(maxInt));
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(readRestUnits(), u"b"); // 2 + 2^32 - 2 * (2^31 - 1) = byte 4
}

TEST_F(FileReaderPositioningTest, FileSizeCountsEveryByteAndKeepsThePosition) {
    for (const int32_t mode : {int32_t{Mode::Ascii}, int32_t{Mode::Unicode}}) {
        SCOPED_TRACE(mode);
        reader.close();
        // The mark is a separate literal because the digits after it would be read as part of the
        // hex escape. In byte mode these two bytes are ordinary data.
        openWith("\xFF\xFE"
                 "01234567",
                 mode);
        char two[2];
        ASSERT_TRUE(reader.read(two, 2));
        EXPECT_EQ(reader.fileSize(), 10);
        // Asked twice, because measuring moves to the end and must come back. The read below then
        // confirms the position.
        EXPECT_EQ(reader.fileSize(), 10);
        char next[2];
        ASSERT_TRUE(reader.read(next, 2));
        // In byte mode the first read took the mark, so "01" follows. In Unicode mode the mark was
        // already passed and the first read took "01".
        EXPECT_EQ(std::string(next, 2), mode == Mode::Ascii ? "01" : "23");
    }
}

TEST_F(FileReaderPositioningTest, FileSizeOfAnEmptyFileIsZero) {
    openWith("", Mode::Ascii);
    EXPECT_EQ(reader.fileSize(), 0);
    // Measuring an empty file must not count as reaching its end.
    EXPECT_FALSE(reader.isEOF());
}

TEST_F(FileReaderPositioningTest, FileSizeIsMinusOneAtTheEndInEitherMode) {
    openWith("abc", Mode::Ascii);
    readToTheEnd();
    EXPECT_EQ(reader.fileSize(), -1);
    EXPECT_TRUE(reader.isEOF());
    reader.close();
    openWith(utf16Bytes(u"abc"), Mode::Unicode);
    readToTheEnd();
    EXPECT_EQ(reader.fileSize(), -1);
    // A step of zero moves nothing but clears the end, and the size is available again: 2 bytes of
    // mark and 6 of text.
    EXPECT_TRUE(reader.stepBackUnits(0));
    EXPECT_EQ(reader.fileSize(), 8);
}

// A read that finds the stream failed without reaching the end delivers nothing and
// returns false; the end-of-file flag stays clear.
struct FailedStreamCase {
    const char* name;
    int32_t mode;
    // Runs one read, checks its own destination and returns what the reader returned.
    std::function<bool(FileReader&)> read;
};

// Test names show the case, not its bytes.
void PrintTo(const FailedStreamCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReaderFailedStreamTest : public ::testing::TestWithParam<FailedStreamCase> {
protected:
    FixtureDir dir;
};

TEST_P(FileReaderFailedStreamTest, EndsThePieceWithoutData) {
    const FailedStreamCase& c = GetParam();
    const std::string path = dir.write("f.txt", utf16Bytes(u"abcd"));
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), c.mode));
    // The offset suits both modes: it leads to byte -3 in byte mode and to 2 - 3 = -1 in Unicode
    // mode. An offset of -2 would still reach the mark in Unicode mode.
    ASSERT_TRUE(reader.seek(-3));
    ASSERT_EQ(reader.fileSize(), -1);
    EXPECT_FALSE(c.read(reader));
    EXPECT_FALSE(reader.isEOF());
    // The failed read has not cleared the state, so later reads would fail too.
    EXPECT_EQ(reader.fileSize(), -1);
}

// Shared by several cases and not reset between them. That works because no case delivers data
// into them.
std::string narrowOut = "keep";
std::u16string wideOut = u"keep";

INSTANTIATE_TEST_SUITE_P(
    EveryRead, FileReaderFailedStreamTest,
    ::testing::Values(FailedStreamCase{"ReadUntilBytes", Mode::Ascii,
                                       [](FileReader& r) {
                                           const bool got = r.readUntil(narrowOut, 10, '\n');
                                           EXPECT_EQ(narrowOut, "keep");
                                           return got;
                                       }},
                      FailedStreamCase{"ReadUntilUnits", Mode::Unicode,
                                       [](FileReader& r) {
                                           const bool got = r.readUntil(wideOut, 10, u'\n');
                                           EXPECT_EQ(wideOut, u"keep");
                                           return got;
                                       }},
                      FailedStreamCase{"ReadUnitString", Mode::Unicode,
                                       [](FileReader& r) {
                                           const bool got = r.read(wideOut, 10);
                                           EXPECT_EQ(wideOut, u"keep");
                                           return got;
                                       }},
                      FailedStreamCase{"ReadByteBuffer", Mode::Ascii,
                                       [](FileReader& r) {
                                           char buffer[3] = {'#', '#', '#'};
                                           const bool got = r.read(buffer, 3);
                                           EXPECT_EQ(std::string(buffer, 3), "###");
                                           return got;
                                       }},
                      FailedStreamCase{"ReadUnitBuffer", Mode::Unicode,
                                       [](FileReader& r) {
                                           char16_t buffer[3] = {u'#', u'#', u'#'};
                                           const bool got = r.read(buffer, 3);
                                           // Unlike the byte buffer, the unit buffer gets a zero
                                           // in its first unit even when nothing was read. The
                                           // rest stays as it was.
                                           EXPECT_EQ(std::u16string(buffer, 3),
                                                     std::u16string(u"\0##", 3));
                                           return got;
                                       }}),
    [](const ::testing::TestParamInfo<FailedStreamCase>& info) { return info.param.name; });

// A directory opens on some platforms but cannot be read: a device error, not an end.
TEST_F(FileReaderPositioningTest, UnreadableFileEndsReadsWithoutEndOfFile) {
    const std::string name = dir.directory().string();
    try {
        reader.open(name.c_str(), Mode::Ascii);
    } catch (const IOException&) {
        // The skip returns from the test, so the checks below run only where the directory could
        // be opened.
        GTEST_SKIP() << "this platform does not open directories as files";
    }
    std::string piece = "keep";
    EXPECT_FALSE(reader.readUntil(piece, 10, '\n'));
    EXPECT_EQ(piece, "keep");
    EXPECT_FALSE(reader.isEOF());
    char16_t units[2] = {u'#', u'#'};
    // The read into a unit buffer is allowed in Ascii mode as well, so the same reader serves for
    // both checks.
    EXPECT_FALSE(reader.read(units, 2));
    EXPECT_FALSE(reader.isEOF());
}

} // namespace
} // namespace tartivo
