#include "collation/CollationTable.h"

namespace tartivo {

CollationTable::CollationTable() {
    listIndex.fill(-1);
    prepareSteps();
}

void CollationTable::prepareSteps() {
    for (std::size_t slot = 0; slot < unitSteps.size(); ++slot) {
        UnitStep& step = unitSteps[slot];
        step = UnitStep{};
        const int32_t index = listIndex[slot];
        if (index < 0 || lists[static_cast<std::size_t>(index)].empty())
            continue;
        const ElementList& list = lists[static_cast<std::size_t>(index)];
        for (std::size_t level = 0; level < 3; ++level) {
            const int32_t weight = list.front().weights[level];
            step.bytes[level] = static_cast<uint8_t>(weight & 0xFF);
            if (weight != 0)
                step.written = static_cast<uint8_t>(step.written | (1U << level));
        }
        // A contraction is taken when the next unit is some contraction's second unit and
        // an element of this list has that code (the list's first element included).
        step.kind = stepOwn;
        for (const CollationElement& element : list) {
            if (element.code >= 0 && element.code <= 0xFFFF &&
                isContractionSecond(static_cast<char16_t>(element.code)))
                step.kind = stepMayContract;
        }
    }
}

} // namespace tartivo
