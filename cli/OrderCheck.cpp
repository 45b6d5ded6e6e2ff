#include "cli/OrderCheck.h"

#include "cli/RecordCutting.h"
#include "cli/RecordKeyBuilder.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <string>

namespace tartivo::cli {

namespace {

// Each record's compared key, its keys then its tie-break (as --print-keys writes it),
// against its predecessor's: their byte order is the sort's order.
template <typename Unit>
RecordCheck checkRecords(std::basic_string_view<Unit> text, const ComparisonPlan& plan,
                         const Collator& table) {
    RecordKeyBuilder<Unit> builder(plan, table);
    std::u16string buffer;
    std::string previous;
    std::string current;
    std::size_t previousKeys = 0;
    for (std::size_t start = 0; start < text.size();) {
        bool unclosed = false;
        const std::size_t end = recordEnd(text, start, plan.format, unclosed);
        if (unclosed)
            return {std::nullopt, recordNumberAt(text, start, '\n')};
        const std::basic_string_view<Unit> record = text.substr(start, end - start);
        current.clear();
        builder.appendKeys(record, current);
        const std::size_t keys = current.size();
        builder.appendTieBreak(decodedUnits(record, buffer), start, current);
        if (start > 0) {
            const int order = std::string_view(previous).compare(current);
            const bool sameKeys = std::string_view(previous).substr(0, previousKeys) ==
                                  std::string_view(current).substr(0, keys);
            if (order > 0 || (plan.uniqueByKey && sameKeys) || (plan.uniqueLines && order == 0))
                return {RecordDisorder{recordNumberAt(text, start, plan.format.terminator), start,
                                       end - start},
                        std::nullopt};
        }
        previous.swap(current);
        previousKeys = keys;
        start = end + 1;
    }
    return {};
}

} // namespace

RecordCheck checkRecordOrder(std::string_view text, const ComparisonPlan& plan,
                             const Collator& table) {
    return checkRecords(text, plan, table);
}

RecordCheck checkRecordOrder(std::u16string_view text, const ComparisonPlan& plan,
                             const Collator& table) {
    return checkRecords(text, plan, table);
}

} // namespace tartivo::cli
