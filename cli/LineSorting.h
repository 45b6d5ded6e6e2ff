#pragma once

#include "sorting/WordOrder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tartivo::cli {

struct SortSettings {
    int32_t levels = 3;
    bool reverse = false;
    bool unique = false; // identical lines once
};

// Hands visit(line) the lines of text that the command writes, from the `from`th of its
// lines to before the `to`th, in the order it writes them: the sorted order (order, from
// sortWords on text), reversed with `reverse`, and with `unique` each line identical to
// the one before it left out. Identical lines are equal in the sorted order, so they stand
// side by side.
template <typename Unit, typename Visit>
void visitSortedLines(std::basic_string_view<Unit> text, const WordOrder& order,
                      const SortSettings& settings, std::size_t from, std::size_t to, Visit visit) {
    const std::size_t count = order.size();
    const auto lineAt = [&](std::size_t k) {
        const WordSpan span = order[settings.reverse ? count - 1 - k : k];
        return text.substr(span.offset, span.length);
    };
    // Sorted lines lie all over the text, and each would wait for memory: asking for the
    // line a few places ahead hides that wait.
    constexpr std::size_t lookAhead = 16;
    std::basic_string_view<Unit> previous;
    if (from > 0)
        previous = lineAt(from - 1);
    for (std::size_t k = from; k < to; ++k) {
        if (k + lookAhead < to)
            __builtin_prefetch(lineAt(k + lookAhead).data());
        const std::basic_string_view<Unit> line = lineAt(k);
        if (settings.unique && k > 0 && line == previous)
            continue;
        visit(line);
        previous = line;
    }
}

} // namespace tartivo::cli
