#pragma once

#include "sorting/sortWordList.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tartivo {
class CollationTable;
}

namespace tartivo::cli {

struct SortSettings {
    int32_t levels = 3;
    bool reverse = false;
    bool unique = false; // identical lines once
};

// The lines of text, each ending with LF (or text empty), in dictionary order.
std::vector<WordSpan> sortLines(std::u16string_view text, CollationTable& table,
                                const SortSettings& settings);

} // namespace tartivo::cli
