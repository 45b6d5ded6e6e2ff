#pragma once

#include "cli/ComparisonPlan.h"
#include "cli/LineSorting.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tartivo {
class Collator;
}

namespace tartivo::cli {

// The first line that stands before its predecessor in the order that the sort gives
// with the same settings (with unique, also a line equal to its predecessor).
struct Disorder {
    std::size_t line = 0; // counted from 1
    std::u16string_view text;
};

// text: lines that each end with LF, or empty.
std::optional<Disorder> findDisorder(std::u16string_view text, const Collator& table,
                                     const SortSettings& settings);

// The first record that the field sort with the same plan would put before its
// predecessor, as GNU sort -c -k finds it: by every key, then the plan's last resort; with
// -u and -k, a record equal on every key to its predecessor; with -u alone, a record
// identical to it. Or, with csv, the line where a record whose quote is never closed
// starts.
struct RecordDisorder {
    std::size_t number = 0; // counted from 1 by terminators (by lines with csv and LF)
    std::size_t offset = 0; // the record: text.substr(offset, length)
    std::size_t length = 0;
};
struct RecordCheck {
    std::optional<RecordDisorder> disorder;
    std::optional<std::size_t> unclosedQuoteLine;
};

// text: valid text (UTF-8 text is checked before).
RecordCheck checkRecordOrder(std::string_view text, const ComparisonPlan& plan,
                             const Collator& table);
RecordCheck checkRecordOrder(std::u16string_view text, const ComparisonPlan& plan,
                             const Collator& table);

} // namespace tartivo::cli
