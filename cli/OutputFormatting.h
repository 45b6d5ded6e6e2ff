#pragma once

#include "sorting/sortWordList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {
class CollationTable;
}

namespace tartivo::cli {

// The lines named by spans, in their order, as UTF-8, each followed by LF. The spans are
// distinct lines of text, each of which ends with LF.
std::string formatLines(std::u16string_view text, const std::vector<WordSpan>& spans);

// The same, each line preceded by its sort key in lowercase hex and a TAB. Hex digits keep
// the byte order of the keys, so a byte-order sort on the first field keeps the order.
std::string formatKeyedLines(std::u16string_view text, const std::vector<WordSpan>& spans,
                             CollationTable& table, int32_t levels);

} // namespace tartivo::cli
