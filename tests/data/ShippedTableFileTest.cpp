// The shipped table file: its format, and that every line of it reaches the table.
#include "collation/CollationTable.h"
#include "tests/data/ShippedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tartivo {
namespace {

constexpr char16_t firstSlot = 0x600;
constexpr char16_t lastSlot = 0x6FA;

struct TableLines {
    std::string header;
    std::vector<std::string> data;
};

// Splits at CR LF; a bare CR or LF anywhere is a format fault the loader would stumble on.
TableLines splitCrLf(const std::string& bytes) {
    TableLines result;
    std::size_t start = 0;
    bool first = true;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << bytes.substr(start);
            break;
        }
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray CR or LF: " << line;
        (first ? result.header : result.data.emplace_back()) = line;
        first = false;
        start = end + 2;
    }
    return result;
}

uint32_t hexValue(const std::string& text) {
    return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

class ShippedTableFile : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = shipped::readBytes(TARTIVO_SHIPPED_TABLE);
        lines = splitCrLf(bytes);
        loaded = table.load(TARTIVO_SHIPPED_TABLE);
    }

    std::size_t reachableElementCount() const {
        std::size_t count = table.zwnj().has_value() ? 1 : 0;
        for (char16_t unit = firstSlot; unit <= lastSlot; ++unit)
            if (const auto* list = table.listFor(unit))
                count += list->size();
        return count;
    }

    std::string bytes;
    TableLines lines;
    CollationTable table;
    bool loaded = false;
};

TEST_F(ShippedTableFile, IsCrLfTextInCapitalHexWithOneElementALine) {
    const std::regex headerForm("[0-9A-F]{1,3}=");
    const std::regex dataForm(
        R"(\[[0-9A-F]{4}(,[0-9A-F]{4})?\]\[[0-9A-F]{4},[0-9A-F]{4},[0-9A-F]{4}\])");
    EXPECT_TRUE(std::regex_match(lines.header, headerForm)) << lines.header;
    ASSERT_FALSE(lines.data.empty());
    for (const std::string& line : lines.data)
        EXPECT_TRUE(std::regex_match(line, dataForm)) << line;
}

TEST_F(ShippedTableFile, LoadsAndEveryDataLineBecomesAnElement) {
    ASSERT_TRUE(loaded);
    EXPECT_EQ(reachableElementCount(), lines.data.size());
    ASSERT_TRUE(table.zwnj().has_value());
    EXPECT_EQ(table.zwnj()->code, 0x200C);
}

TEST_F(ShippedTableFile, HeaderDeclaresExactlyTheListsTheLinesOpen) {
    ASSERT_TRUE(loaded);
    std::set<uint32_t> firstUnits;
    for (const std::string& line : lines.data) {
        const uint32_t first = hexValue(line.substr(1, 4));
        if (first >= firstSlot && first <= lastSlot)
            firstUnits.insert(first);
    }
    std::size_t unitsWithList = 0;
    for (char16_t unit = firstSlot; unit <= lastSlot; ++unit)
        if (table.listFor(unit) != nullptr)
            ++unitsWithList;

    const auto declared =
        static_cast<std::size_t>(hexValue(lines.header.substr(0, lines.header.size() - 1)));
    EXPECT_EQ(declared, firstUnits.size());
    EXPECT_EQ(static_cast<std::size_t>(table.declaredListCount()), declared);
    EXPECT_EQ(table.openedListCount(), declared);
    EXPECT_EQ(unitsWithList, declared);
}

// A letter's own line must come before its contraction lines, or its list would start
// with a contraction and the letter alone would take that contraction's weights.
TEST_F(ShippedTableFile, EveryListStartsWithItsOwnElement) {
    ASSERT_TRUE(loaded);
    for (char16_t unit = firstSlot; unit <= lastSlot; ++unit)
        if (const auto* list = table.listFor(unit)) {
            ASSERT_FALSE(list->empty());
            EXPECT_EQ(list->front().code, unit) << std::hex << static_cast<int>(unit);
        }
}

// Keys join the levels without separators and a space weighs 65, 0, 0: only with these
// ranges does a space sort before letters, a word before its extensions, and an unmarked
// word before a marked one.
TEST_F(ShippedTableFile, WeightsStayInTheRangesThatKeepJoinedKeysInOrder) {
    ASSERT_TRUE(loaded);
    const auto* alif = table.listFor(0x627);
    ASSERT_NE(alif, nullptr);
    const int32_t common = alif->front().weights[1];
    EXPECT_EQ(alif->front().weights[2], common);

    std::vector<CollationElement> elements;
    for (char16_t unit = firstSlot; unit <= lastSlot; ++unit)
        if (const auto* list = table.listFor(unit))
            elements.insert(elements.end(), list->begin(), list->end());

    int32_t highestThird = 0;
    for (const CollationElement& e : elements)
        highestThird = std::max(highestThird, e.weights[2]);

    for (const CollationElement& e : elements) {
        const auto [first, second, third] = e.weights;
        SCOPED_TRACE(::testing::Message() << std::hex << "element code " << e.code);
        EXPECT_GE(second, 0);
        EXPECT_LT(second, 0x41);
        EXPECT_GE(third, 0);
        EXPECT_LT(third, 0x41);
        if (first != 0) {
            EXPECT_GT(first, 0x41);
            EXPECT_LE(first, 0xFF);
            EXPECT_GE(second, common);
            EXPECT_GE(third, common);
        } else if (second != 0) {
            EXPECT_GT(second, highestThird) << "a mark must outweigh every third-level weight";
            EXPECT_EQ(third, 0);
        } else {
            EXPECT_EQ(third, 0);
        }
    }
}

TEST_F(ShippedTableFile, BuildTreeCopyIsByteForByteTheSame) {
    EXPECT_EQ(shipped::readBytes(TARTIVO_BUILT_TABLE), bytes);
}

} // namespace
} // namespace tartivo
