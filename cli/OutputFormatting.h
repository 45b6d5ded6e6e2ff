#pragma once

#include "cli/ChunkedOutput.h"
#include "cli/LineSorting.h"
#include "sorting/WordOrder.h"

#include <cstdint>
#include <string_view>

namespace tartivo {
class CollationTable;
}

namespace tartivo::cli {

// The lines of text that visitSortedLines gives, as UTF-8, each followed by LF. Text is
// valid UTF-8 or valid UTF-16.
void writeLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                ChunkedOutput& out);
void writeLines(std::u16string_view text, const WordOrder& order, const SortSettings& settings,
                ChunkedOutput& out);

// The same, each line preceded by its sort key in lowercase hex and a TAB. Hex digits keep
// the byte order of the keys, so a byte-order sort on the first field keeps the order.
void writeKeyedLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                     CollationTable& table, ChunkedOutput& out);
void writeKeyedLines(std::u16string_view text, const WordOrder& order, const SortSettings& settings,
                     CollationTable& table, ChunkedOutput& out);

} // namespace tartivo::cli
