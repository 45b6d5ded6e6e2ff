#include "collation/CollationTable.h"

#include <type_traits>
#include <utility>

namespace tartivo {

CollationTable::CollationTable() {
    listIndex.fill(-1);
    prepareSteps();
}

CollationTable::CollationTable(const CollationTable& other) {
    assignFrom(other);
}

CollationTable::CollationTable(CollationTable&& other) noexcept {
    assignFrom(std::move(other));
}

CollationTable& CollationTable::operator=(const CollationTable& other) {
    if (this != &other)
        assignFrom(other);
    return *this;
}

CollationTable& CollationTable::operator=(CollationTable&& other) noexcept {
    if (this != &other)
        assignFrom(std::move(other));
    return *this;
}

// Every member but the scratch buffer levelBytes, whose contents never outlive a call.
template <typename Source> void CollationTable::assignFrom(Source&& other) {
    const bool ownWord = other.units != nullptr && other.units == other.word.data();
    const int32_t walkedTo = other.position;
    const int32_t walkLength = other.wordLength;
    highCode = other.highCode;
    lowCode = other.lowCode;
    zwnjEntry = std::forward<Source>(other).zwnjEntry;
    listCount = other.listCount;
    word = std::forward<Source>(other).word;
    secondFlags = other.secondFlags;
    lists = std::forward<Source>(other).lists;
    listIndex = other.listIndex;
    unitSteps = other.unitSteps;
    units = ownWord ? word.data() : nullptr;
    position = ownWord ? walkedTo : 0;
    wordLength = ownWord ? walkLength : 0;
    if constexpr (!std::is_lvalue_reference_v<Source>) {
        other.units = nullptr;
        other.position = 0;
        other.wordLength = 0;
    }
}

} // namespace tartivo
