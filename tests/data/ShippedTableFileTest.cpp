// The shipped table file: its format, and that every line of it reaches the table.
#include "collation/CollationTable.h"
#include "tests/data/ShippedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tartivo {
namespace {

constexpr std::array<int32_t, 3> spaceWeights{0x41, 0, 0};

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

    // The first unit of every data line but U+200C's, which has an element of its own.
    std::set<uint32_t> unitsWithLines() const {
        std::set<uint32_t> units;
        for (const std::string& line : lines.data)
            if (const uint32_t first = hexValue(line.substr(1, 4)); first != 0x200C)
                units.insert(first);
        return units;
    }

    std::size_t reachableElementCount() const {
        std::size_t count = table.zwnj().has_value() ? 1 : 0;
        for (const uint32_t unit : unitsWithLines())
            if (const auto* list = table.listFor(static_cast<char16_t>(unit)))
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
    const std::set<uint32_t> firstUnits = unitsWithLines();
    std::size_t unitsWithList = 0;
    for (const uint32_t unit : firstUnits)
        if (table.listFor(static_cast<char16_t>(unit)) != nullptr)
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
    for (const uint32_t unit : unitsWithLines())
        if (const auto* list = table.listFor(static_cast<char16_t>(unit))) {
            ASSERT_FALSE(list->empty());
            EXPECT_EQ(list->front().code, static_cast<int32_t>(unit)) << std::hex << unit;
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
    for (const uint32_t unit : unitsWithLines())
        if (const auto* list = table.listFor(static_cast<char16_t>(unit)))
            elements.insert(elements.end(), list->begin(), list->end());

    int32_t highestThird = 0;
    for (const CollationElement& e : elements)
        highestThird = std::max(highestThird, e.weights[2]);

    for (const CollationElement& e : elements) {
        const auto [first, second, third] = e.weights;
        SCOPED_TRACE(::testing::Message() << std::hex << "element code " << e.code);
        if (e.weights == spaceWeights)
            continue; // keyed as the space (TAB)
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
