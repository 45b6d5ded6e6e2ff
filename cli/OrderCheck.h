#pragma once

#include "cli/LineSorting.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tartivo {
class CollationTable;
}

namespace tartivo::cli {

// The first line that stands before its predecessor in the order that the sort gives
// with the same settings (with unique, also a line equal to its predecessor).
struct Disorder {
    std::size_t line = 0; // counted from 1
    std::u16string_view text;
};

// text: lines that each end with LF, or empty.
std::optional<Disorder> findDisorder(std::u16string_view text, CollationTable& table,
                                     const SortSettings& settings);

} // namespace tartivo::cli
