// CollationTable::load on arbitrary bytes, then keys over every unit the table can know, so
// whatever the loader stored (lists, flags, the U+200C entry) is read back. A second table,
// loaded with another file first, must come out of loading the same bytes from memory
// (loadBytes) exactly like a fresh one from the file, and so must a copy. The table checker reads the same bytes: its replay of the
// loader must agree with the loader, and every finding must name a line of the file.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "KeyInvariants.h"
#include "collation/CollationTable.h"
#include "collation/TableCheck.h"
#include "collation/TableReading.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Contractions, a U+200C entry and a header larger than the input's, to be forgotten.
constexpr std::string_view earlierTable = "FF=\r\n"
                                          "[0627][0010,0001,0001]\r\n"
                                          "[0628][0020,0001,0001]\r\n"
                                          "[0628,06BE][0021,0001,0001]\r\n"
                                          "[06BE,0627][0022,0001,0001]\r\n"
                                          "[06FA][0030,0001,0001]\r\n"
                                          "[200C][0001,0001,0001]\r\n";

// Every unit of the table's range, each once alone, plus the units the key builder treats
// specially.
std::u16string probeWord() {
    std::u16string word;
    for (char16_t unit = 0x600; unit <= 0x6FA; ++unit) {
        word.push_back(unit);
        word.push_back(u' ');
    }
    word += u"\u200C \u0626\u0623\u0624\u0625\u06D3\u0626";
    return word;
}

// The probe word, then every stored contraction as a word of its own.
std::vector<std::u16string> probeWords(const tartivo::CollationTable& table) {
    static const std::u16string probe = probeWord();
    std::vector<std::u16string> words{probe};
    for (char16_t first = 0x600; first <= 0x6FA; ++first) {
        const auto* list = table.listFor(first);
        if (list == nullptr)
            continue;
        TARTIVO_FUZZ_CHECK(!list->empty());
        for (const tartivo::CollationElement& element : *list) {
            TARTIVO_FUZZ_CHECK(element.code >= 0 && element.code <= 0xFFFF);
            words.push_back({first, static_cast<char16_t>(element.code)});
        }
    }
    return words;
}

std::vector<std::string> keysOf(tartivo::CollationTable& table,
                                const std::vector<std::u16string>& words) {
    std::vector<std::string> keys;
    for (const std::u16string& word : words)
        keys.push_back(table.sortKey(word, 3));
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes = tartivo::fuzz::asBytes(data, size);

    tartivo::CollationTable reused;
    reused.load(tartivo::fuzz::writeScratchFile(earlierTable));

    const std::string& path = tartivo::fuzz::writeScratchFile(bytes);
    tartivo::CollationTable table;
    const bool loaded = table.load(path);
    // A header may declare up to FFF lists; storage follows the lines actually read, and every
    // list needs at least its code field's bytes.
    TARTIVO_FUZZ_CHECK(table.openedListCount() <= size);
    if (size == 0)
        TARTIVO_FUZZ_CHECK(!loaded);

    const std::vector<std::u16string> words = probeWords(table);
    for (const std::u16string& word : words)
        tartivo::fuzz::checkWordKeys(table, word);
    const std::vector<std::string> keys = keysOf(table, words);

    TARTIVO_FUZZ_CHECK(reused.loadBytes(bytes) == loaded);
    TARTIVO_FUZZ_CHECK(reused.declaredListCount() == table.declaredListCount());
    TARTIVO_FUZZ_CHECK(reused.openedListCount() == table.openedListCount());
    TARTIVO_FUZZ_CHECK(keysOf(reused, words) == keys);

    tartivo::CollationTable copy = table;
    TARTIVO_FUZZ_CHECK(keysOf(copy, words) == keys);

    const tartivo::TableReading reading = tartivo::readTableLikeLoader(bytes);
    TARTIVO_FUZZ_CHECK(reading.loaderAccepts() == loaded);
    TARTIVO_FUZZ_CHECK(reading.declaredLists == table.declaredListCount());
    TARTIVO_FUZZ_CHECK(reading.lists.size() == table.openedListCount());
    const auto lineCount = static_cast<int32_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    for (const tartivo::TableFinding& finding : tartivo::checkTable(bytes))
        TARTIVO_FUZZ_CHECK(finding.line >= 1 && finding.line <= lineCount && !finding.text.empty());
    return 0;
}
