// A fuzzed table and fuzzed words together. The input is the table file's bytes, then the
// separator below, then the words as UTF-16 little-endian byte pairs, one word a line.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "KeyInvariants.h"
#include "collation/CollationTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view separator{"\0\0WORDS\0\0", 9};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input = tartivo::fuzz::asBytes(data, size);
    const std::size_t cut = input.find(separator);
    const std::string_view tableBytes = input.substr(0, cut);
    const std::string_view wordBytes =
        cut == std::string_view::npos ? std::string_view{} : input.substr(cut + separator.size());

    tartivo::CollationTable table;
    table.load(tartivo::fuzz::writeScratchFile(tableBytes));

    const std::u16string text = tartivo::fuzz::utf16FromBytes(wordBytes);

    tartivo::fuzz::checkLineKeys(table, text);
    tartivo::fuzz::checkSortedText(table, text);
    return 0;
}
