#include "cli/LineSorting.h"

#include <algorithm>

namespace tartivo::cli {

std::vector<WordSpan> sortLines(std::u16string_view text, CollationTable& table,
                                const SortSettings& settings) {
    std::vector<WordSpan> spans = sortWordSpans(text, table, settings.levels);

    if (settings.unique) {
        // Identical lines are equal in the record order, so they stand side by side.
        const auto same = [text](const WordSpan& a, const WordSpan& b) {
            return text.substr(a.offset, a.length) == text.substr(b.offset, b.length);
        };
        spans.erase(std::unique(spans.begin(), spans.end(), same), spans.end());
    }
    if (settings.reverse)
        std::reverse(spans.begin(), spans.end());
    return spans;
}

} // namespace tartivo::cli
