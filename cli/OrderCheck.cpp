#include "cli/OrderCheck.h"

#include "cli/RecordCutting.h"
#include "cli/RecordKeyBuilder.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <string>

namespace tartivo::cli {

namespace {

// Each record's compared key, its keys then its tie-break (as --print-keys writes it),
// against its predecessor's: their byte order is the sort's order. The tie-breaks are
// built only where the keys do not decide, as between most neighbours they do.
template <typename Unit>
RecordCheck checkRecords(std::basic_string_view<Unit> text, const ComparisonPlan& plan,
                         const Collator& table) {
    RecordKeyBuilder<Unit> builder(plan, table);
    std::u16string buffer;
    std::string previous;
    std::string current;
    const auto withTieBreak = [&](std::string& compared, std::basic_string_view<Unit> record,
                                  std::size_t start) {
        builder.appendTieBreak(decodedUnits(record, buffer), start, compared);
    };
    std::basic_string_view<Unit> previousRecord;
    std::size_t previousStart = 0;
    for (std::size_t start = 0; start < text.size();) {
        bool unclosed = false;
        const std::size_t end = recordEnd(text, start, plan.format, unclosed);
        if (unclosed)
            return {std::nullopt, recordNumberAt(text, start, '\n')};
        const std::basic_string_view<Unit> record = text.substr(start, end - start);
        const auto disorder = [&] {
            return RecordCheck{RecordDisorder{recordNumberAt(text, start, plan.format.terminator),
                                              start, end - start},
                               std::nullopt};
        };
        if (start > 0 && record == previousRecord) {
            // A copy of its predecessor has its keys, and follows it in the order: by
            // position, or equal to it by the line order.
            if (plan.uniqueByKey || plan.uniqueLines)
                return disorder();
            previousStart = start;
            start = end + 1;
            continue;
        }
        current.clear();
        builder.appendKeys(record, current);
        const std::size_t keys = current.size();
        if (start > 0) {
            const std::size_t common = std::min(previous.size(), current.size());
            int order = std::string_view(previous).substr(0, common).compare(
                std::string_view(current).substr(0, common));
            const bool sameKeys = order == 0 && previous.size() == current.size();
            if (order == 0) {
                withTieBreak(previous, previousRecord, previousStart);
                withTieBreak(current, record, start);
                order = previous.compare(current);
            }
            if (order > 0 || (plan.uniqueByKey && sameKeys) || (plan.uniqueLines && order == 0))
                return disorder();
            current.resize(keys); // the keys alone, for the next comparison
        }
        previous.swap(current);
        previousRecord = record;
        previousStart = start;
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
