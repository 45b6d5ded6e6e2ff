#include "collation/CollationData.h"

#include "collation/ElementPlacement.h"

#include <algorithm>
#include <string>

namespace tartivo {


CollationData::CollationData() {
    listIndex.fill(-1);
    prepareSteps();
}

const CollationData::OuterList* CollationData::outerListOf(char16_t unit) const {
    const auto found = std::lower_bound(
        outerLists.begin(), outerLists.end(), unit,
        [](const OuterList& entry, char16_t wanted) { return entry.unit < wanted; });
    return found != outerLists.end() && found->unit == unit ? &*found : nullptr;
}

int32_t CollationData::outerListIndex(char16_t unit, bool own) {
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

void CollationData::prepareSteps() {
    // Copies made before keep the steps they have; this table's are filled afresh.
    outerSteps = std::make_shared<const OuterUnitSteps>();
    for (std::size_t slot = 0; slot < unitSteps.size(); ++slot) {
        UnitStep& step = unitSteps[slot];
        step = UnitStep{};
        // Whatever their own lists say, these letters are keyed as prepareView rewrites them.
        const auto code = static_cast<char16_t>(lowCode + static_cast<int32_t>(slot));
        step.order = unicode::combiningClass(code);
        // Arabic yeh followed by the hamza mark is yeh with hamza, which prepareView finds.
        if (isHamzaLetter(code) || code == arabicYeh) {
            step.kind = stepRewritten;
            continue;
        }
        if (leftOut(code))
            continue;
        if (options.numeric && digitValue(code) >= 0) {
            step.kind = stepEngine;
            continue;
        }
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

void CollationData::setKeyOptions(KeyOptions chosen) {
    options = chosen;
    prepareSteps();
}

bool CollationData::leftOut(char32_t unit) const {
    return options.ignorePunctuation && isPunctuationOrSymbol(unit);
}

const CollationElement* CollationData::ownElementOf(char32_t c) const {
    if (c > 0xFFFF)
        return nullptr;
    const auto unit = static_cast<char16_t>(c);
    if (const int32_t slot = slotOf(unit); slot >= 0) {
        const int32_t index = listIndex[static_cast<std::size_t>(slot)];
        if (index < 0 || lists[static_cast<std::size_t>(index)].empty())
            return nullptr;
        return &lists[static_cast<std::size_t>(index)].front();
    }
    if (const OuterList* outer = outerListOf(unit); outer != nullptr && outer->hasOwn)
        return &lists[static_cast<std::size_t>(outer->index)].front();
    if (unit == space)
        return &spaceElement;
    if (zwnjEntry && static_cast<int32_t>(unit) == zwnjEntry->code)
        return &*zwnjEntry;
    return nullptr;
}

namespace {

// Collects the kept bytes of each level, for an outer unit's step.
class RecordedLevels {
public:
    void reserve(std::size_t) {}

    void put(std::size_t level, uint8_t byte, unsigned written) {
        if (written != 0)
            levels[level].push_back(static_cast<char>(byte));
    }

    // Copies the bytes into step; false when they do not fit.
    bool storeIn(OuterStep& step) const {
        if (levels[0].size() + levels[1].size() + levels[2].size() > OuterStep::capacity)
            return false;
        std::size_t at = 0;
        for (std::size_t level = 0; level < 3; ++level) {
            step.counts[level] = static_cast<uint8_t>(levels[level].size());
            step.most = std::max(step.most, step.counts[level]);
            for (const char byte : levels[level])
                step.bytes[at++] = static_cast<uint8_t>(byte);
        }
        return true;
    }

private:
    std::array<std::string, 3> levels;
};

} // namespace

template <typename Sink> bool CollationData::placeAlone(char16_t unit, Sink& sink) const {
    // As walkSlowElement takes a single unit: left out first, then the number, the unit's
    // own list, U+200C's and the space's elements, then the engine's rules.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return false;
    if (leftOut(unit))
        return true;
    if (options.numeric && digitValue(unit) >= 0)
        return false;
    if (const OuterList* outer = outerListOf(unit)) {
        const ElementList& list = lists[static_cast<std::size_t>(outer->index)];
        if (list.size() > (outer->hasOwn ? 1U : 0U))
            return false;
    }
    placeCodePoint<3>(unit, 0, sink);
    return true;
}

void CollationData::fillOuterPage(char16_t first, OuterUnitSteps::Page& page) const {
    for (std::size_t k = 0; k < page.size(); ++k) {
        const auto unit = static_cast<char16_t>(first + k);
        OuterStep& step = page[k];
        step.order = unicode::combiningClass(unit);
        // The block's units have steps of their own and never come here.
        if (slotOf(unit) >= 0)
            continue;
        RecordedLevels recorded;
        if (placeAlone(unit, recorded) && recorded.storeIn(step))
            step.alone = 1;
    }
}

bool CollationData::weighsSomeLetter() const {
    for (char16_t unit = 0x600; unit <= 0x6FA; ++unit) {
        if (const auto* list = listFor(unit); list != nullptr && !list->empty())
            return true;
    }
    return false;
}

} // namespace tartivo
