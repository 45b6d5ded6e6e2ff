// Arbitrary UTF-16 text (little-endian byte pairs) against the shipped table: every line is
// keyed on its own, then the whole text is sorted.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "KeyInvariants.h"
#include "collation/CollationTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

#ifndef TARTIVO_SHIPPED_TABLE
#error "TARTIVO_SHIPPED_TABLE must name data/UrduCollationTable.txt"
#endif

namespace {

tartivo::CollationTable& shippedTable() {
    static tartivo::CollationTable* const table = [] {
        auto* loaded = new tartivo::CollationTable;
        TARTIVO_FUZZ_CHECK(loaded->load(TARTIVO_SHIPPED_TABLE));
        return loaded;
    }();
    return *table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::u16string text = tartivo::fuzz::utf16FromBytes(tartivo::fuzz::asBytes(data, size));

    // The table is loaded once and shared, as in the dialog; key building must leave nothing
    // behind that changes the next input's keys.
    tartivo::CollationTable& table = shippedTable();
    tartivo::fuzz::checkLineKeys(table, text);
    tartivo::fuzz::checkSortedText(table, text);
    // The key options take the number and punctuation paths; the first byte picks them.
    if (size > 0) {
        table.setKeyOptions(
            {.numeric = (data[0] & 1) != 0, .ignorePunctuation = (data[0] & 2) != 0});
        tartivo::fuzz::checkLineKeys(table, text);
        table.setKeyOptions({});
    }
    return 0;
}
