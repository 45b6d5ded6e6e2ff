#include "collation/CollationTable.h"

#include <algorithm>

namespace tartivo {

CollationTable::CollationTable() {
    listIndex.fill(-1);
    prepareSteps();
}

const CollationTable::OuterList* CollationTable::outerListOf(char16_t unit) const {
    const auto found = std::lower_bound(
        outerLists.begin(), outerLists.end(), unit,
        [](const OuterList& entry, char16_t wanted) { return entry.unit < wanted; });
    return found != outerLists.end() && found->unit == unit ? &*found : nullptr;
}

int32_t CollationTable::outerListIndex(char16_t unit, bool own) {
    auto found = std::lower_bound(
        outerLists.begin(), outerLists.end(), unit,
        [](const OuterList& entry, char16_t wanted) { return entry.unit < wanted; });
    if (found == outerLists.end() || found->unit != unit)
        found = outerLists.insert(found, OuterList{unit, false, -1});
    // As in the block: an own line starts a new list, dropping the contractions before it.
    if (own || found->index < 0) {
        found->index = static_cast<int32_t>(lists.size());
        found->hasOwn = own;
        lists.emplace_back();
    }
    return found->index;
}

} // namespace tartivo
