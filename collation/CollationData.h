#pragma once

#include "collation/CollationElement.h"
#include "collation/KeyOptions.h"
#include "collation/OuterUnitSteps.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

class KeyWalk;

// A loaded collation table: the element lists for U+0600..U+06FA (one slot per code unit,
// U+06FA included), the lists of other code units that have lines, the element of U+200C,
// the key options, and the per-unit steps the key builder reads. Built once by a loader,
// then never changed: one object serves every thread at once, each walking words with a
// KeyWalk of its own.
class CollationData {
public:
    using ElementList = std::vector<CollationElement>;
    static constexpr int32_t slotCount = 0x6FA - 0x600 + 1;

    CollationData();

    // Loading (table file format: see docs/collation.md). A failed load leaves what was
    // read so far.
    bool load(const std::string& fileName);
    // The same from the file's bytes in memory, with the same outcome.
    bool loadBytes(std::string_view bytes);
    static int32_t parseHex(std::string text);
    // Whether the loader keeps the lines of a code unit in a list of its own (U+200C has an
    // element of its own; the space keeps its fixed weights).
    static bool keepsListFor(uint32_t unit);
    // Whether a code unit has a slot of the block, U+0600..U+06FA.
    static bool inBlock(uint32_t unit) {
        return unit >= 0x600 && unit - 0x600 < static_cast<uint32_t>(slotCount);
    }
    static uint32_t parseCode(std::string text);
    static void parseWeights(std::string text, std::array<int32_t, 3>& weights, int32_t count);

    // How keys are built beyond the table's lines; set before the data is shared.
    void setKeyOptions(KeyOptions chosen);
    KeyOptions keyOptions() const { return options; }

    // Lookups.
    const ElementList* listFor(char16_t unit) const;
    bool isContractionSecond(char16_t unit) const;
    const std::optional<CollationElement>& zwnj() const { return zwnjEntry; }
    int32_t declaredListCount() const { return listCount; }
    std::size_t openedListCount() const { return lists.size(); }
    // Whether some letter of the block has an element: a table without one orders nothing.
    bool weighsSomeLetter() const;

private:
    friend class KeyWalk;
    // The tests compare keys built with outerSteps against keys built without.
    friend class OuterStepsProbe;

    // What a unit's own element puts into a key, kept per slot so that the key builder
    // takes most units with one look: a byte per level and whether each is written (a
    // weight of 0 writes nothing, one of 256 writes the byte 0).
    struct UnitStep {
        std::array<uint8_t, 3> bytes;
        uint8_t written; // bit k: level k's byte is written
        uint8_t kind;    // one of the step kinds below
        uint8_t order;   // canonical combining class: marks out of order need preparing
    };
    static constexpr uint8_t stepNone = 0;        // no element: the unit adds nothing
    static constexpr uint8_t stepOwn = 1;         // always its list's first element
    static constexpr uint8_t stepMayContract = 2; // with some next units, a contraction
    static constexpr uint8_t stepRewritten = 3;   // a letter that preparing a word may rewrite
    static constexpr uint8_t stepEngine = 4;      // keyed by the engine's own rules (options)

    // load and loadBytes over a reader of the file or of its bytes, which open() opens.
    template <typename Reader, typename Open> bool loadWith(Reader& reader, Open open);
    // Refills unitSteps from the lists and starts outerSteps afresh; a load calls it once the
    // lists are complete.
    void prepareSteps();
    // Keys one code point: its own table element if it has one, else the engine's rules.
    // A third-level weight `form` (0: none) replaces the third level of what it writes.
    template <int32_t used, typename Sink>
    void placeCodePoint(char32_t c, uint8_t form, Sink& sink) const;
    // What a unit outside the block adds to a key when the units beside it make no
    // difference, written on every level; false (nothing written) when they may: half of
    // a surrogate pair, a digit of a number, the first unit of a contraction.
    template <typename Sink> bool placeAlone(char16_t unit, Sink& sink) const;
    // The step of a unit outside the block, its page filled by fillOuterPage if need be.
    const OuterStep& outerStepOf(const OuterUnitSteps& steps, char16_t unit) const;
    void fillOuterPage(char16_t first, OuterUnitSteps::Page& page) const;
    // The own element of a code point with a line, the space or U+200C; null otherwise.
    const CollationElement* ownElementOf(char32_t c) const;
    // Whether the options leave this unit out of every key.
    bool leftOut(char32_t unit) const;
    // Canonical combining class of a unit (0 for starters), from the steps.
    uint8_t orderOf(char16_t unit) const;

    // Slot of a unit inside lowCode..highCode, or -1.
    int32_t slotOf(char32_t unit) const;
    // A unit outside the block with lines of its own or contraction lines it starts.
    struct OuterList {
        char16_t unit;
        bool hasOwn;   // the list's first element is the unit's own line
        int32_t index; // in lists
    };
    const OuterList* outerListOf(char16_t unit) const;
    // Opens a new list for a unit outside the block (own: for its own line), or finds the
    // one it has; returns its index in lists.
    int32_t outerListIndex(char16_t unit, bool own);

    int32_t highCode = 0x6FA;
    int32_t lowCode = 0x600;
    std::optional<CollationElement> zwnjEntry;
    KeyOptions options;
    int32_t listCount = 0;
    std::array<uint8_t, slotCount> secondFlags{};
    std::vector<ElementList> lists;
    std::array<int32_t, slotCount> listIndex{};
    std::array<UnitStep, slotCount> unitSteps{};
    std::vector<OuterList> outerLists; // sorted by unit
    // Filled a page at a time as words meet its units, by any thread (null: every unit
    // outside the block takes the slow path).
    std::shared_ptr<const OuterUnitSteps> outerSteps;
};

// The lookups sit on the key builder's hot path, so they are inline.

inline int32_t CollationData::slotOf(char32_t unit) const {
    // One unsigned comparison covers lowCode <= unit <= highCode; the bounds never move,
    // but an index past the arrays must stay impossible all the same.
    const uint32_t slot = static_cast<uint32_t>(unit) - static_cast<uint32_t>(lowCode);
    const uint32_t last = static_cast<uint32_t>(highCode - lowCode);
    return slot <= last && slot < static_cast<uint32_t>(slotCount) ? static_cast<int32_t>(slot)
                                                                   : -1;
}

inline const CollationData::ElementList* CollationData::listFor(char16_t unit) const {
    const int32_t slot = slotOf(unit);
    if (slot < 0) {
        const OuterList* outer = outerListOf(unit);
        return outer != nullptr ? &lists[static_cast<std::size_t>(outer->index)] : nullptr;
    }
    const int32_t index = listIndex[static_cast<std::size_t>(slot)];
    if (index < 0)
        return nullptr;
    return &lists[static_cast<std::size_t>(index)];
}

inline bool CollationData::isContractionSecond(char16_t unit) const {
    const int32_t slot = slotOf(unit);
    return slot >= 0 && secondFlags[static_cast<std::size_t>(slot)] == 1;
}

} // namespace tartivo
