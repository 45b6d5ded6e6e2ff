/*
 * Fixes the behaviour of NUVELException and of IOException, which derives from it: the description
 * text built from file name, line, error code and message, the accessors and setters, copying, and
 * catching by the base type. Compile-time checks settle the class layout first. A table then runs
 * the same four values through both classes, and the remaining tests change, copy or throw single
 * objects.
 */
#include "io/NUVELException.h"
#include "io/IOException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

namespace tartivo {
namespace {

// Handlers catch the concrete kinds by reference, never std::exception.
static_assert(!std::is_base_of_v<std::exception, NUVELException>);
// With no virtual functions, a call through a base reference runs the base version, and
// dynamic_cast from the base to IOException does not compile.
static_assert(!std::is_polymorphic_v<NUVELException>);
// This holds even for private inheritance; that a base handler really can catch an IOException is
// shown by the throwing test at the end.
static_assert(std::is_base_of_v<NUVELException, IOException>);
// Equal size supports treating an IOException through its base without losing any field.
static_assert(sizeof(IOException) == sizeof(NUVELException), "IOException adds no data");

struct DescriptionCase {
    // Becomes part of the gtest test name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    std::string fileName;
    int32_t line;
    int32_t errorCode;
    std::string message;
    std::string expected;
};

// Test names show the case, not its bytes.
void PrintTo(const DescriptionCase& c, std::ostream* os) {
    *os << c.name;
}

class NUVELExceptionDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

// Builds a base and a derived object from the same values and expects identical text, so the
// derived constructor must pass its arguments on in the same order.
TEST_P(NUVELExceptionDescriptionTest, ComposesTheFourFields) {
    const DescriptionCase& c = GetParam();
    const NUVELException base(c.fileName, c.line, c.errorCode, c.message);
    EXPECT_EQ(base.getDescription(), c.expected);
    const IOException derived(c.fileName, c.line, c.errorCode, c.message);
    EXPECT_EQ(derived.getDescription(), c.expected);
}

// The smallest value has no positive counterpart in 32 bits, so formatting that negates the number
// first would overflow on it.
constexpr int32_t minInt = std::numeric_limits<int32_t>::min();
constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();

// The code is printed as lowercase hex without padding, from its 32-bit pattern: 16 gives 0x10, 0
// gives 0x0 and -1 gives 0xffffffff. The line stays signed decimal. Empty fields leave their
// surroundings in place, hence the two spaces before "(3)" when the file name is empty. The
// message with a zero byte is built with its length, 4, or it would be cut after "x".
INSTANTIATE_TEST_SUITE_P(
    Texts, NUVELExceptionDescriptionTest,
    ::testing::Values(
        DescriptionCase{"OpenCode", "filereader", 57, 16, "Could not open file: x.txt.",
                        "Error Code (0x10) in filereader (57): Could not open file: x.txt."},
        DescriptionCase{"ReadCode", "filereader", 120, 17, "End of file encountered.",
                        "Error Code (0x11) in filereader (120): End of file encountered."},
        DescriptionCase{"ZeroCode", "f", 1, 0, "m", "Error Code (0x0) in f (1): m"},
        DescriptionCase{"LowercaseHex", "f", 1, 255, "m", "Error Code (0xff) in f (1): m"},
        DescriptionCase{"MinusOneCode", "f", 1, -1, "m", "Error Code (0xffffffff) in f (1): m"},
        DescriptionCase{"SmallestCode", "f", 1, minInt, "m", "Error Code (0x80000000) in f (1): m"},
        DescriptionCase{"LargestCode", "f", 1, maxInt, "m", "Error Code (0x7fffffff) in f (1): m"},
        DescriptionCase{"LineZero", "f", 0, 1, "m", "Error Code (0x1) in f (0): m"},
        DescriptionCase{"NegativeLine", "f", -42, 1, "m", "Error Code (0x1) in f (-42): m"},
        DescriptionCase{"SmallestLine", "f", minInt, 1, "m",
                        "Error Code (0x1) in f (-2147483648): m"},
        DescriptionCase{"LargestLine", "f", maxInt, 1, "m",
                        "Error Code (0x1) in f (2147483647): m"},
        DescriptionCase{"EmptyFileName", "", 3, 16, "m", "Error Code (0x10) in  (3): m"},
        DescriptionCase{"EmptyMessage", "f", 3, 16, "", "Error Code (0x10) in f (3): "},
        DescriptionCase{"AllEmpty", "", 0, 0, "", "Error Code (0x0) in  (0): "},
        DescriptionCase{"BytesKept", "a\tb", 2, 17, std::string("x\0\xFFy", 4),
                        "Error Code (0x11) in a\tb (2): " + std::string("x\0\xFFy", 4)}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

TEST(NUVELExceptionTest, AccessorsGiveTheConstructorArguments) {
    const NUVELException e("filereader", 211, 17, "Null buffer or zero size specified.");
    EXPECT_EQ(e.getFileName(), "filereader");
    EXPECT_EQ(e.getLine(), 211);
    EXPECT_EQ(e.getErrorCode(), 17);
    EXPECT_EQ(e.getMessage(), "Null buffer or zero size specified.");
}

// The changes pile up on one object, and the full description is compared after each, so a setter
// that disturbed another field would show at once.
TEST(NUVELExceptionTest, EachSetterReplacesOnlyItsField) {
    NUVELException e("a", 1, 2, "b");
    e.setFileName("other");
    EXPECT_EQ(e.getDescription(), "Error Code (0x2) in other (1): b");
    e.setLine(-9);
    EXPECT_EQ(e.getDescription(), "Error Code (0x2) in other (-9): b");
    e.setErrorCode(0xabc);
    EXPECT_EQ(e.getDescription(), "Error Code (0xabc) in other (-9): b");
    e.setMessage("done");
    EXPECT_EQ(e.getDescription(), "Error Code (0xabc) in other (-9): done");
}

TEST(NUVELExceptionTest, CopyIsEqualAndOwnsItsStrings) {
    // Strings this long normally do not fit inside a std::string object itself, so copies that
    // shared storage would be noticed.
    const std::string longName(200, 'n');
    IOException source(longName, 7, 16, std::string(300, 'm'));
    IOException copy(source);
    EXPECT_EQ(copy.getDescription(), source.getDescription());
    // Changes the copy and checks the source; the assignment below goes the other way, changing
    // the source and checking the target.
    copy.setFileName("changed");
    copy.setMessage("changed too");
    EXPECT_EQ(source.getFileName(), longName);
    EXPECT_EQ(source.getMessage(), std::string(300, 'm'));

    // Starts with different values in all fields, so leftovers from before the assignment would be
    // visible.
    IOException assigned("x", 0, 0, "y");
    assigned = source;
    source.setMessage("after");
    EXPECT_EQ(assigned.getMessage(), std::string(300, 'm'));
    EXPECT_EQ(assigned.getLine(), 7);
    EXPECT_EQ(assigned.getErrorCode(), 16);
}

// Throws the derived type and catches it by reference to the base, then reads all four fields and
// the composed text through that reference.
TEST(NUVELExceptionTest, BaseHandlerReceivesIOExceptionIntact) {
    bool caught = false;
    try {
        throw IOException("filereader", 88, 17, "End of file encountered.");
    } catch (const NUVELException& e) {
        caught = true;
        EXPECT_EQ(e.getFileName(), "filereader");
        EXPECT_EQ(e.getLine(), 88);
        EXPECT_EQ(e.getErrorCode(), 17);
        EXPECT_EQ(e.getMessage(), "End of file encountered.");
        EXPECT_EQ(e.getDescription(),
                  "Error Code (0x11) in filereader (88): End of file encountered.");
    }
    // Expectations inside a handler count only if it runs, so the flag confirms that it did.
    EXPECT_TRUE(caught);
}

} // namespace
} // namespace tartivo
