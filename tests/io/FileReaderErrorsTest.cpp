/*
 * Checks how FileReader reports failure: by an IOException with a code, a message and the line of
 * the raise, or by a plain false when no file is open. Actions run through raisedBy, which hands
 * back the exception if there was one, and expectRaisedAt then looks up the reported line in the
 * reader's source. Table cases drive the read and positioning errors and also check that the
 * reader is left as it was. Failures of open carry code 16, those of reading and positioning code
 * 17.
 */
#include "FixtureFiles.h"

#include "io/FileReader.h"
#include "io/IOException.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using test::FixtureDir;
using test::raisedBy;
using test::utf16Bytes;

// These texts are used twice: they are compared with the whole message and searched for in the
// reader's source. They must match both character for character.
const std::string endOfFile = "End of file encountered.";
const std::string notAscii = "File not openned as ASCII initially.";
// Differs from notUnicode in its capitals. This one belongs to readUntil on units.
const std::string notUNICODE = "File not openned as UNICODE initially.";
// Raised by the string read of units and by stepBackUnits.
const std::string notUnicode = "File not openned as Unicode initially.";
const std::string nullBuffer = "Null buffer or zero size specified.";

// The reported line must be the raise site in the reader's own source.
void expectRaisedAt(const IOException& e, const std::string& fixedText) {
    EXPECT_EQ(e.getFileName(), "filereader");
    std::ifstream source(TARTIVO_FILEREADER_SOURCE);
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(source.is_open()) << TARTIVO_FILEREADER_SOURCE;
    std::string text;
    for (int32_t number = 1; number <= e.getLine() && std::getline(source, text); ++number) {
    }
    // With a line of zero or less the loop reads nothing and text is empty, so the check stops
    // here instead of searching it.
    ASSERT_GT(e.getLine(), 0);
    // The message text must stand on the very line that the exception reports. Moving the literal
    // to another line than the reported one makes this fail even if the behaviour is unchanged.
    EXPECT_NE(text.find(fixedText), std::string::npos) << "line " << e.getLine() << " is: " << text;
}

struct RaiseCase {
    const char* name;
    // A plain number, because some cases open the reader with values such as 7 or -1 that are
    // neither Ascii nor Unicode.
    int32_t mode;
    bool atEnd; // the reader has read past the end before the action
    // Receives a reader that is already open and positioned, and is expected to raise.
    std::function<void(FileReader&)> action;
    std::string message;
};

// Test names show the case, not its bytes.
void PrintTo(const RaiseCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReaderRaiseTest : public ::testing::TestWithParam<RaiseCase> {
protected:
    FixtureDir dir;
};

// Reads and positioning raise before they read, move or clear anything.
TEST_P(FileReaderRaiseTest, RaisesAndKeepsTheReaderAsItWas) {
    const RaiseCase& c = GetParam();
    // Unknown modes count as not Unicode here, so their file is plain bytes without a mark.
    const bool unicode = c.mode == Mode::Unicode;
    const std::string bytes = unicode ? utf16Bytes(u"abcd") : std::string("abcdef");
    const std::string path = dir.write("f.txt", bytes);
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), c.mode));
    char sink[64];
    // Index in the file of the first unread byte after the 2-byte read below. In Unicode mode open
    // has passed 2 bytes of mark, which gives 4; otherwise it is 2.
    const std::size_t consumed = unicode ? 4 : 2; // the mark counts
    if (c.atEnd) {
        // The request for 64 bytes is larger than either file (10 and 6 bytes), so it delivers
        // data and runs past the end in one call.
        ASSERT_TRUE(reader.read(sink, static_cast<int32_t>(sizeof sink)));
        ASSERT_TRUE(reader.isEOF());
    } else {
        ASSERT_TRUE(reader.read(sink, 2));
    }

    const auto raised = raisedBy([&] { c.action(reader); });
    ASSERT_TRUE(raised.has_value());
    // One code covers wrong mode, end of file and bad buffer arguments, so the message is what
    // tells them apart.
    EXPECT_EQ(raised->getErrorCode(), 17);
    EXPECT_EQ(raised->getMessage(), c.message);
    expectRaisedAt(*raised, c.message);

    EXPECT_EQ(reader.isEOF(), c.atEnd);
    if (c.atEnd) {
        // At the end fileSize gives -1. Had the action cleared the stream before it raised, the
        // real size would appear here.
        EXPECT_EQ(reader.fileSize(), -1);
        // A second read must raise again, which shows that the first exception did not use up the
        // end-of-file state.
        const auto again = raisedBy([&] { reader.read(sink, 1); });
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->getMessage(), endOfFile);
    } else {
        // The true size instead of -1 shows that the stream has not been put into a failed state.
        EXPECT_EQ(reader.fileSize(), static_cast<int32_t>(bytes.size()));
        // Reads the byte that was next before the action. For "abcdef" this is 'c'; any other byte
        // means that the action consumed or moved something.
        char next = 0;
        ASSERT_TRUE(reader.read(&next, 1));
        EXPECT_EQ(next, bytes[consumed]);
    }
}

// Targets of the actions below. Those lambdas capture nothing, so what they write to must live at
// namespace scope.
std::string piece = "untouched";
std::u16string units = u"untouched";
char bytesBuffer[8];
char16_t unitsBuffer[8];

// Needs a reader in Ascii mode. In any other mode it serves as the wrong-mode case.
const auto readUntilBytes = [](FileReader& r) { r.readUntil(piece, 10, '\n'); };
const auto readUntilUnits = [](FileReader& r) { r.readUntil(units, 10, u'\n'); };
const auto readUnitString = [](FileReader& r) { r.read(units, 2); };
// The buffer reads accept every mode, so they have cases for the end of the file and for bad
// arguments but none for a wrong mode.
const auto readByteBuffer = [](FileReader& r) { r.read(bytesBuffer, 2); };
const auto readUnitBuffer = [](FileReader& r) { r.read(unitsBuffer, 2); };
// Giving a position does not help at the end of the file: readAt raises there like the other
// reads.
const auto readAtStart = [](FileReader& r) { r.readAt(bytesBuffer, 0, 2); };

// The cases fix the order of the checks. A string read at the end in the wrong mode reports the
// end of file, so that check comes before the mode. A buffer read at the end with a null pointer
// or a size of zero or less reports the buffer, so arguments come before the end. Stepping back is
// allowed at the end, and there only the mode can make it raise.
INSTANTIATE_TEST_SUITE_P(
    EveryRaise, FileReaderRaiseTest,
    ::testing::Values(
        RaiseCase{"ReadUntilBytesAtEnd", Mode::Ascii, true, readUntilBytes, endOfFile},
        RaiseCase{"ReadUntilBytesInUnicodeMode", Mode::Unicode, false, readUntilBytes, notAscii},
        RaiseCase{"ReadUntilBytesInOtherMode", 7, false, readUntilBytes, notAscii},
        RaiseCase{"ReadUntilBytesWrongModeAtEnd", Mode::Unicode, true, readUntilBytes, endOfFile},
        RaiseCase{"ReadUntilUnitsAtEnd", Mode::Unicode, true, readUntilUnits, endOfFile},
        RaiseCase{"ReadUntilUnitsInAsciiMode", Mode::Ascii, false, readUntilUnits, notUNICODE},
        RaiseCase{"ReadUntilUnitsInOtherMode", -1, false, readUntilUnits, notUNICODE},
        RaiseCase{"ReadUntilUnitsWrongModeAtEnd", Mode::Ascii, true, readUntilUnits, endOfFile},
        RaiseCase{"ReadUnitStringAtEnd", Mode::Unicode, true, readUnitString, endOfFile},
        RaiseCase{"ReadUnitStringInAsciiMode", Mode::Ascii, false, readUnitString, notUnicode},
        RaiseCase{"ReadUnitStringWrongModeAtEnd", Mode::Ascii, true, readUnitString, endOfFile},
        RaiseCase{"ReadByteBufferAtEnd", Mode::Ascii, true, readByteBuffer, endOfFile},
        RaiseCase{"ReadByteBufferAtEndUnicode", Mode::Unicode, true, readByteBuffer, endOfFile},
        RaiseCase{"ReadByteBufferNull", Mode::Ascii, false,
                  [](FileReader& r) { r.read(static_cast<char*>(nullptr), 4); }, nullBuffer},
        RaiseCase{"ReadByteBufferZero", Mode::Ascii, false,
                  [](FileReader& r) { r.read(bytesBuffer, 0); }, nullBuffer},
        RaiseCase{"ReadByteBufferNegative", Mode::Unicode, false,
                  [](FileReader& r) { r.read(bytesBuffer, -3); }, nullBuffer},
        RaiseCase{"ReadByteBufferNullAtEnd", Mode::Ascii, true,
                  [](FileReader& r) { r.read(static_cast<char*>(nullptr), 4); }, nullBuffer},
        RaiseCase{"ReadUnitBufferAtEnd", Mode::Unicode, true, readUnitBuffer, endOfFile},
        RaiseCase{"ReadUnitBufferAtEndAscii", Mode::Ascii, true, readUnitBuffer, endOfFile},
        RaiseCase{"ReadUnitBufferNull", Mode::Unicode, false,
                  [](FileReader& r) { r.read(static_cast<char16_t*>(nullptr), 4); }, nullBuffer},
        RaiseCase{"ReadUnitBufferZero", Mode::Unicode, false,
                  [](FileReader& r) { r.read(unitsBuffer, 0); }, nullBuffer},
        RaiseCase{"ReadUnitBufferNegativeAtEnd", Mode::Ascii, true,
                  [](FileReader& r) { r.read(unitsBuffer, -1); }, nullBuffer},
        RaiseCase{"ReadAtAtEnd", Mode::Ascii, true, readAtStart, endOfFile},
        RaiseCase{"ReadAtAtEndUnicode", Mode::Unicode, true, readAtStart, endOfFile},
        RaiseCase{"ReadAtNull", Mode::Ascii, false, [](FileReader& r) { r.readAt(nullptr, 0, 4); },
                  nullBuffer},
        RaiseCase{"ReadAtZero", Mode::Unicode, false,
                  [](FileReader& r) { r.readAt(bytesBuffer, 0, 0); }, nullBuffer},
        RaiseCase{"ReadAtNegativeAtEnd", Mode::Ascii, true,
                  [](FileReader& r) { r.readAt(bytesBuffer, 0, -2); }, nullBuffer},
        RaiseCase{"StepBackInUnicodeMode", Mode::Unicode, false,
                  [](FileReader& r) { r.stepBack(1); }, notAscii},
        RaiseCase{"StepBackInUnicodeModeAtEnd", Mode::Unicode, true,
                  [](FileReader& r) { r.stepBack(1); }, notAscii},
        RaiseCase{"StepBackInOtherMode", 2, false, [](FileReader& r) { r.stepBack(1); }, notAscii},
        RaiseCase{"StepBackUnitsInAsciiMode", Mode::Ascii, false,
                  [](FileReader& r) { r.stepBackUnits(1); }, notUnicode},
        RaiseCase{"StepBackUnitsInAsciiModeAtEnd", Mode::Ascii, true,
                  [](FileReader& r) { r.stepBackUnits(1); }, notUnicode},
        RaiseCase{"StepBackUnitsInOtherMode", 2, false, [](FileReader& r) { r.stepBackUnits(1); },
                  notUnicode}),
    [](const ::testing::TestParamInfo<RaiseCase>& info) { return info.param.name; });

TEST(FileReaderFailedReadTest, LeavesTheCallersStringsAlone) {
    FixtureDir dir;
    const std::string path = dir.write("f.txt", "abc");
    FileReader reader;
    ASSERT_TRUE(reader.open(path.c_str(), Mode::Ascii));
    std::u16string wide = u"keep";
    // The reader is in Ascii mode, so both calls on the wide string raise because of the mode.
    EXPECT_TRUE(raisedBy([&] { reader.readUntil(wide, 5, u'\n'); }).has_value());
    EXPECT_TRUE(raisedBy([&] { reader.read(wide, 5); }).has_value());
    EXPECT_EQ(wide, u"keep");
    std::string narrow = "keep";
    // The reader still works after two exceptions. Asking for 5 bytes of a 3-byte file delivers
    // "abc" and sets the end-of-file flag that the next call needs in order to raise.
    ASSERT_TRUE(reader.readUntil(narrow, 5, '\n'));
    ASSERT_TRUE(reader.isEOF());
    // The successful read has replaced the text, so it is set again before the failing call.
    narrow = "keep";
    EXPECT_TRUE(raisedBy([&] { reader.readUntil(narrow, 5, '\n'); }).has_value());
    EXPECT_EQ(narrow, "keep");
}

TEST(FileReaderOpenRaiseTest, EachOpenFailureNamesItsOwnRaiseSite) {
    FixtureDir dir;
    // This path is only composed, no file is written there, so opening it has to fail.
    const std::string missing = dir.path("missing.txt");
    const std::string plain = dir.write("plain.txt", "no mark");
    struct OpenCase {
        // A raw pointer, so that a case can pass null. The other cases point into missing and
        // plain, which have to outlive the list.
        const char* name;
        int32_t mode;
        std::string message;
        std::string fixedText; // the part of the message written at the raise site
    };
    const std::vector<OpenCase> cases = {
        {nullptr, Mode::Ascii, "Invalid file name specified.", "Invalid file name specified."},
        {"", Mode::Unicode, "Invalid file name specified.", "Invalid file name specified."},
        {missing.c_str(), Mode::Ascii, "Could not open file: " + missing + ".",
         "Could not open file: "},
        {plain.c_str(), Mode::Unicode, "File is not Unicode based.", "File is not Unicode based."},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh reader for each case, so that no state from an earlier failure plays a part.
        FileReader reader;
        const auto raised = raisedBy([&] { reader.open(c.name, c.mode); });
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->getErrorCode(), 16);
        EXPECT_EQ(raised->getMessage(), c.message);
        // The whole message may contain the path, which is added at run time and does not stand in
        // the source. Only the fixed part can be searched for.
        expectRaisedAt(*raised, c.fixedText);
    }
}

// A reader that is not open is no error, except that the buffer reads check their
// arguments first.
enum class ClosedHow { NeverOpened, ClosedAfterUse, AfterFailedOpen };

// Runs the same checks on three ways to reach a closed reader, which must not be distinguishable
// afterwards.
class FileReaderClosedTest : public ::testing::TestWithParam<ClosedHow> {
protected:
    void SetUp() override {
        const std::string path = dir.write("f.txt", utf16Bytes(u"abc"));
        switch (GetParam()) {
        case ClosedHow::NeverOpened:
            break;
        case ClosedHow::ClosedAfterUse: {
            ASSERT_TRUE(reader.open(path.c_str(), Mode::Unicode));
            std::u16string sink;
            // Asks for 10 units of a file with 3, so the end-of-file flag is set before close. The
            // tests expect the flag clear, so close has to reset it.
            ASSERT_TRUE(reader.read(sink, 10));
            reader.close();
            break;
        }
        case ClosedHow::AfterFailedOpen:
            ASSERT_TRUE(reader.open(path.c_str(), Mode::Ascii));
            // The reader has a file open when this second open fails. The tests then expect false
            // from every read, so a failed open must not leave the earlier file in use.
            ASSERT_TRUE(raisedBy([&] {
                            reader.open(dir.path("missing").c_str(), Mode::Ascii);
                        }).has_value());
            break;
        }
    }
    FixtureDir dir;
    FileReader reader;
};

TEST_P(FileReaderClosedTest, ReadsAndPositioningGiveFalse) {
    std::string narrow = "keep";
    std::u16string wide = u"keep";
    char bytes[4] = {'#', '#', '#', '#'};
    char16_t wideUnits[4] = {u'#', u'#', u'#', u'#'};
    // Byte and unit calls are both made on the same reader. None may raise, so the check for an
    // open file comes before the check of the mode.
    EXPECT_FALSE(reader.readUntil(narrow, 10, '\n'));
    EXPECT_FALSE(reader.readUntil(wide, 10, u'\n'));
    EXPECT_FALSE(reader.read(wide, 10));
    EXPECT_FALSE(reader.read(bytes, 4));
    EXPECT_FALSE(reader.read(wideUnits, 4));
    EXPECT_FALSE(reader.readAt(bytes, 0, 4));
    EXPECT_FALSE(reader.seek(0));
    EXPECT_FALSE(reader.stepBack(1));
    EXPECT_FALSE(reader.stepBackUnits(1));
    // Zero stands for no file, unlike the -1 given for a stream that has failed or reached its
    // end.
    EXPECT_EQ(reader.fileSize(), 0);
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(narrow, "keep");
    EXPECT_EQ(wide, u"keep");
    EXPECT_EQ(std::string(bytes, 4), "####");
    // With no file open the unit buffer stays fully untouched; no zero unit is stored in it.
    EXPECT_EQ(std::u16string(wideUnits, 4), u"####");
    // Closing a closed reader must be accepted, and doing it twice must change nothing.
    reader.close();
    reader.close();
    EXPECT_FALSE(reader.isEOF());
}

TEST_P(FileReaderClosedTest, BufferReadsStillCheckTheirArguments) {
    char bytes[4];
    char16_t wideUnits[4];
    // The same calls with valid arguments return false on a closed reader. That these raise
    // instead shows that the arguments are checked before the open state.
    const std::vector<std::function<void()>> calls = {
        [&] { reader.read(bytes, 0); },
        [&] { reader.read(static_cast<char*>(nullptr), 4); },
        [&] { reader.read(wideUnits, 0); },
        [&] { reader.read(static_cast<char16_t*>(nullptr), 4); },
        [&] { reader.readAt(bytes, 0, 0); },
        [&] { reader.readAt(nullptr, 0, 4); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const auto raised = raisedBy(calls[i]);
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->getErrorCode(), 17);
        EXPECT_EQ(raised->getMessage(), nullBuffer);
    }
}

INSTANTIATE_TEST_SUITE_P(States, FileReaderClosedTest,
                         ::testing::Values(ClosedHow::NeverOpened, ClosedHow::ClosedAfterUse,
                                           ClosedHow::AfterFailedOpen),
                         [](const ::testing::TestParamInfo<ClosedHow>& info) {
                             // GoogleTest needs a distinct name for each parameter. A new state
                             // without a case here would be named "Unknown", and a second one
                             // would clash with it.
                             switch (info.param) {
                             case ClosedHow::NeverOpened:
                                 return "NeverOpened";
                             case ClosedHow::ClosedAfterUse:
                                 return "ClosedAfterUse";
                             case ClosedHow::AfterFailedOpen:
                                 return "AfterFailedOpen";
                             }
                             return "Unknown";
                         });

} // namespace
} // namespace tartivo
