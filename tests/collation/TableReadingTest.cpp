// The table checker's replay of the loader reads every file as CollationTable::load does
// (and loadBytes, from the bytes in memory): the same outcome, header count, lists and U+200C element, on tricky and on random files.
#include "collation/TableReading.h"
#include "TableFixture.h"
#include "collation/CollationTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tartivo {
namespace {

using fixture::lines;

void expectSameAsLoader(const std::string& bytes, const CollationTable& table, bool loaded) {
    const TableReading reading = readTableLikeLoader(bytes);
    ASSERT_EQ(reading.loaderAccepts(), loaded);
    EXPECT_EQ(reading.declaredLists, table.declaredListCount());
    ASSERT_EQ(reading.lists.size(), table.openedListCount());
    for (uint32_t unit = 0x600; unit <= 0x6FA; ++unit) {
        const auto* list = table.listFor(static_cast<char16_t>(unit));
        const int32_t index = reading.listOf(unit);
        ASSERT_EQ(list == nullptr, index < 0) << std::hex << unit;
        if (list == nullptr)
            continue;
        const std::vector<int32_t>& records = reading.lists[static_cast<std::size_t>(index)];
        ASSERT_EQ(records.size(), list->size()) << std::hex << unit;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const TableRecord& record = reading.records[static_cast<std::size_t>(records[k])];
            const auto code = static_cast<int32_t>(
                record.reach == RecordReach::Contraction ? record.code & 0xFFFFU : record.code);
            EXPECT_EQ(code, (*list)[k].code) << std::hex << unit << " element " << k;
            EXPECT_EQ(record.weights, (*list)[k].weights) << std::hex << unit << " element " << k;
        }
    }
    ASSERT_EQ(table.zwnj().has_value(), reading.zwnjRecord >= 0);
    if (table.zwnj()) {
        EXPECT_EQ(table.zwnj()->weights,
                  reading.records[static_cast<std::size_t>(reading.zwnjRecord)].weights);
    }
}

// Loading from the file and from its bytes in memory (loadBytes) must both match the replay.
void expectSameAsLoader(const std::string& bytes) {
    CollationTable fromFile;
    CollationTable fromMemory;
    expectSameAsLoader(bytes, fromFile, fixture::loadBytes(fromFile, bytes));
    expectSameAsLoader(bytes, fromMemory, fromMemory.loadBytes(bytes));
}

TEST(TableReadingTest, ReadsTrickyFilesAsTheLoader) {
    const std::string alef = "[0627][0064,0005,0005]";
    const std::vector<std::string> files{
        "",
        "=",
        "F6=",
        lines({"2=", alef, "[0627,0653][0065,0005,0005]", "[0628][0066,0005,0005]"}),
        "1=\r\n" + alef,
        lines({"1=", alef}, "\n"),
        lines({alef, "[0628][0066,0005,0005]"}),
        lines({"1", alef}),
        lines({"1234=", alef}),
        lines({"1=", "[0627]]", alef}),
        "1=\r\n" + alef + "\r\n[0628]",
        "1=\r\n" + alef + "\r\n[0628",
        lines({"1=", "[0627][0064,0005,0005", alef, "[0628][0066,0005,0005]"}),
        lines({"1=", "[0627[0064,0005,0005]", "[0628][0066,0005,0005]"}),
        lines({"1=", "", "", alef, "", "", "", "[0628][0066,0005,0005]"}),
        lines({"1=", "]x", alef, "[0628,06BE][0067,0005,0005]", "[0628][0066,0005,0005]"}),
        lines({"1=", "[0000,0627][0064,0005,0005]", "[10627,06BE][0065,0005,0005]"}),
        lines({"1=", "[200C][0001,0002,0003]", "[200C][0004,0005,0006]", "[0041][0042,0,0]"}),
        lines({"1=", "[06FA][FFFFFFFF,100,000000005]", "[05FF][0042,0005,0005]"}),
        "1=\r\n" + std::string(600, 'x') + "\r\n" + alef + "\r\n[" + std::string(700, '1') +
            "][1]\r\n",
        // A code piece one byte short of the read size, closed by its ']'.
        "1=\r\n" + alef + "\r\n[" + std::string(510, '0') + "][0064,0005,0005]\r\n" + alef,
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes.substr(0, 80));
        expectSameAsLoader(bytes);
    }
}

// Random files over the bytes that matter to the loader, short enough to hit every state.
TEST(TableReadingTest, ReadsRandomFilesAsTheLoader) {
    const std::string alphabet = "[],=\r\n0123456789ABCDEFa 6";
    std::mt19937 random(16);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = round % 2 == 0 ? "2=\r\n[0627][0064,0005,0005]\r\n" : "";
        const std::size_t length = random() % 120;
        for (std::size_t i = 0; i < length; ++i)
            bytes += alphabet[random() % alphabet.size()];
        SCOPED_TRACE(bytes);
        expectSameAsLoader(bytes);
    }
}

// The replay's range is the loader's: a line for every code unit reaches the loaded table
// exactly when the replay says so.
TEST(TableReadingTest, ListsTheUnitsTheLoaderLists) {
    std::string bytes = "0=\r\n";
    for (uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
        char line[32];
        std::snprintf(line, sizeof line, "[%04X][0042,0005,0005]\r\n", unit);
        bytes += line;
    }
    CollationTable table;
    ASSERT_TRUE(fixture::loadBytes(table, bytes));
    for (uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
        const bool kept = table.listFor(static_cast<char16_t>(unit)) != nullptr ||
                          (table.zwnj() && static_cast<uint32_t>(table.zwnj()->code) == unit);
        ASSERT_EQ(kept, CollationTable::keepsListFor(unit) || unit == loaderZwnjUnit) << std::hex << unit;
    }
}

} // namespace
} // namespace tartivo
