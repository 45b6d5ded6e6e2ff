#pragma once

#include "cli/ComparisonPlan.h"
#include "sorting/WordOrder.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tartivo {
class Collator;
}

namespace tartivo::cli {

// The records of a text in the order of a comparison plan, by position (terminators not
// included), with -u's records left out; or, with csv, the line (from 1) where a record
// whose quote is never closed starts.
struct RecordOrder {
    WordOrder order;
    std::optional<std::size_t> unclosedQuoteLine;
};

// Sorts the records of valid text (UTF-8 text is checked before): each record's keys are
// built at most once, the records sorted by them on two threads for a large text, and
// ties settled by the plan's last resort.
RecordOrder sortRecords(std::string_view text, const ComparisonPlan& plan, const Collator& table);
RecordOrder sortRecords(std::u16string_view text, const ComparisonPlan& plan,
                        const Collator& table);

} // namespace tartivo::cli
