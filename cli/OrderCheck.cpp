#include "cli/OrderCheck.h"

#include "collation/CollationTable.h"
#include "sorting/SortRecord.h"

#include <algorithm>
#include <string>

namespace tartivo::cli {

std::optional<Disorder> findDisorder(std::u16string_view text, CollationTable& table,
                                     const SortSettings& settings) {
    std::string previousKey;
    std::string key;
    std::u16string_view previous;
    std::size_t line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string_view current = text.substr(start, end - start);
        ++line;
        key.clear();
        table.appendSortKey(current, settings.levels, key);
        if (line > 1) {
            int order = compareSortOrder(previousKey, previous, key, current);
            if (settings.reverse)
                order = -order;
            if (order > 0 || (settings.unique && order == 0))
                return Disorder{line, current};
        }
        previousKey.swap(key);
        previous = current;
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace tartivo::cli
