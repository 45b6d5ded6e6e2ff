#pragma once

#include "cli/LineSorting.h"
#include "cli/OutputBuffer.h"
#include "sorting/WordOrder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tartivo {
class CollationTable;
}

namespace tartivo::cli {

// The lines from..to - 1 of what visitSortedLines gives, as UTF-8, each followed by LF.
// Text is valid UTF-8 or valid UTF-16.
void formatLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, OutputBuffer& out);
void formatLines(std::u16string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, OutputBuffer& out);

// The same, each line preceded by its sort key in lowercase hex and a TAB. Hex digits keep
// the byte order of the keys, so a byte-order sort on the first field keeps the order.
void formatKeyedLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                      std::size_t from, std::size_t to, CollationTable& table, OutputBuffer& out);
void formatKeyedLines(std::u16string_view text, const WordOrder& order,
                      const SortSettings& settings, std::size_t from, std::size_t to,
                      CollationTable& table, OutputBuffer& out);

} // namespace tartivo::cli
