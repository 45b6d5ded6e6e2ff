#include "collation/CollationTable.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace tartivo {

CollationTable::CollationTable() {
    listIndex.fill(-1);
    prepareSteps();
}

template <typename Source> void WalkState::assignFrom(Source&& other) {
    const bool ownWord = other.units != nullptr && other.units == other.word.data();
    const int32_t walkedTo = other.position;
    const int32_t walkLength = other.wordLength;
    word = std::forward<Source>(other).word;
    units = ownWord ? word.data() : nullptr;
    position = ownWord ? walkedTo : 0;
    wordLength = ownWord ? walkLength : 0;
    if constexpr (!std::is_lvalue_reference_v<Source>) {
        other.units = nullptr;
        other.position = 0;
        other.wordLength = 0;
    }
}

WalkState::WalkState(const WalkState& other) {
    assignFrom(other);
}

WalkState::WalkState(WalkState&& other) noexcept {
    assignFrom(std::move(other));
}

WalkState& WalkState::operator=(const WalkState& other) {
    if (this != &other)
        assignFrom(other);
    return *this;
}

WalkState& WalkState::operator=(WalkState&& other) noexcept {
    if (this != &other)
        assignFrom(std::move(other));
    return *this;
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
