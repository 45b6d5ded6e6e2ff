#pragma once

#include "cli/ComparisonPlan.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tartivo {
class Collator;
}

namespace tartivo::cli {

// The first record that the sort with the same plan would put before its predecessor,
// as GNU sort -c finds it: by every key, then the plan's last resort; with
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
