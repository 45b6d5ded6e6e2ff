#pragma once

#include "cli/ComparisonPlan.h"
#include "cli/LineSorting.h"
#include "cli/OutputBuffer.h"
#include "sorting/WordOrder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tartivo {
class Collator;
}

namespace tartivo::cli {

// The lines from..to - 1 of what visitSortedLines gives, as UTF-8, each followed by
// `terminator`. Text is valid UTF-8 or valid UTF-16.
void formatLines(std::string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, char terminator, OutputBuffer& out);
void formatLines(std::u16string_view text, const WordOrder& order, const SortSettings& settings,
                 std::size_t from, std::size_t to, char terminator, OutputBuffer& out);

// The records from..to - 1 of order (from sortRecords), each preceded by its whole
// compared key (every key of the plan, then its last resort) in lowercase hex and a TAB.
// Hex digits keep the byte order of the keys, so a byte-order sort of these lines keeps
// their order.
void formatRecordsWithKeys(std::string_view text, const WordOrder& order,
                           const ComparisonPlan& plan, std::size_t from, std::size_t to,
                           const Collator& table, OutputBuffer& out);
void formatRecordsWithKeys(std::u16string_view text, const WordOrder& order,
                           const ComparisonPlan& plan, std::size_t from, std::size_t to,
                           const Collator& table, OutputBuffer& out);

} // namespace tartivo::cli
