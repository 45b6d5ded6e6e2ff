#include "cli/LineSorting.h"

#include <algorithm>

namespace tartivo::cli {

std::vector<WordSpan> sortLines(std::u16string_view text, CollationTable& table,
                                const SortSettings& settings) {
    // The word cutter does not break at an LF that opens the text, which would glue an
    // empty first line to the next one. Empty lines sort before all others anyway, so
    // the leading ones are set aside and put first.
    const std::size_t leadingEmpty = std::min(text.find_first_not_of(u'\n'), text.size());
    std::vector<WordSpan> spans = sortWordSpans(text.substr(leadingEmpty), table, settings.levels);
    for (WordSpan& span : spans)
        span.offset += leadingEmpty;
    spans.insert(spans.begin(), leadingEmpty, WordSpan{0, 0});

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
