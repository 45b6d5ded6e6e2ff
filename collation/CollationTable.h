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

// The collation data for U+0600..U+06FA (one slot per code unit, U+06FA included), the
// lists of other code units that have lines (looked up only off the block's fast path),
// the element of U+200C, and the key builder that walks words over them. The key builder keeps
// its walk state in the table, so one table builds one key at a time; copy the table to
// build keys on another thread.
// The key builder's walk over one word. Copies and moves never point into another object:
// a walk over the source's own word goes on over the copy's, and one over a caller's text
// is dropped (that text may not outlive the copy). A moved-from walk is left empty.
class WalkState {
public:
    WalkState() = default;
    WalkState(const WalkState& other);
    WalkState(WalkState&& other) noexcept;
    WalkState& operator=(const WalkState& other);
    WalkState& operator=(WalkState&& other) noexcept;
    ~WalkState() = default;

protected:
    int32_t position = 0;
    int32_t wordLength = 0;
    // The prepared word: the caller's units when no letter needed rewriting, else `word`.
    const char16_t* units = nullptr;
    std::u16string word;

private:
    template <typename Source> void assignFrom(Source&& other);
};

class CollationTable : private WalkState {
public:
    using ElementList = std::vector<CollationElement>;
    static constexpr int32_t slotCount = 0x6FA - 0x600 + 1;

    CollationTable();
    // Copies and moves take every member; only the walk state has rules of its own
    // (WalkState), so a member added later cannot be left out of a copy. There is no move
    // assignment of its own: it copies, which keeps a table moved onto itself whole.
    CollationTable(const CollationTable&) = default;
    CollationTable(CollationTable&&) noexcept = default;
    CollationTable& operator=(const CollationTable&) = default;
    ~CollationTable() = default;

    // Loading (table file format: see docs/collation.md).
    bool load(std::string fileName);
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

    // Lookups.
    const ElementList* listFor(char16_t unit) const;
    bool isContractionSecond(char16_t unit) const;
    const std::optional<CollationElement>& zwnj() const { return zwnjEntry; }
    int32_t declaredListCount() const { return listCount; }
    std::size_t openedListCount() const { return lists.size(); }

    // How keys are built beyond the table's lines (numbers by value, punctuation left
    // out); a copy of the table keeps them, and loading a table leaves them as they are.
    void setKeyOptions(KeyOptions chosen);
    KeyOptions keyOptions() const { return options; }

    // Keys: first-level bytes of the word, then second-level, then third-level.
    std::string sortKey(std::u16string word, int32_t levels);
    // The same key appended to out; allocation-free once out and the walk state have grown.
    void appendSortKey(std::u16string_view word, int32_t levels, std::string& out);
    // The key's first eight bytes as a big-endian number, zero past the key's end.
    uint64_t sortKeyPrefix(std::u16string_view word, int32_t levels);
    // The key's bytes from..from + 7 (from at most maxPieceStart) the same way: what is
    // needed of a key past its first eight bytes, without building all of it.
    static constexpr std::size_t maxPieceStart = 24;
    uint64_t sortKeyPiece(std::u16string_view word, int32_t levels, std::size_t from);
    // The key's first sixteen bytes, in one walk: for words whose keys often share their
    // first eight bytes (lines of several words).
    struct KeyHead {
        uint64_t first; // bytes 0..7, as sortKeyPrefix gives them
        uint64_t next;  // bytes 8..15, as sortKeyPiece from 8 gives them
    };
    KeyHead sortKeyHead(std::u16string_view word, int32_t levels);
    void prepareWord(std::u16string word);
    bool nextElement(std::array<int32_t, 3>& weights, int32_t levels);
    int32_t compareWords(std::u16string first, std::u16string second, int32_t levels);

private:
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
    static constexpr uint8_t stepRewritten = 3;   // a letter that prepareView may rewrite
    static constexpr uint8_t stepEngine = 4;      // keyed by the engine's own rules (options)

    // load and loadBytes over a reader of the file or of its bytes, which open() opens.
    template <typename Reader, typename Open> bool loadWith(Reader& reader, Open open);
    // Refills unitSteps from the lists and starts outerSteps afresh; load() calls it once the
    // lists are complete.
    void prepareSteps();
    // Walks the word set up in units/wordLength/position, handing the sink each element's
    // byte on each used level: sink.put(level, byte, written), written 0 when the weight
    // is 0 and the byte adds nothing. Unprepared, the word is the caller's as it is, and
    // the walk gives up (false) at a letter that prepareView would rewrite, with position
    // at the first unit it did not key (0 when marks out of order undo what it keyed).
    template <int32_t used, typename Sink> bool walkKey(bool unprepared, Sink& sink);
    template <typename Sink> bool walkKeyWith(int32_t used, bool unprepared, Sink& sink);
    // A copy of `fresh` that has walked the whole word (prepared if need be, or as far as
    // the sink wants it).
    template <typename Sink>
    Sink walkedWord(std::u16string_view source, int32_t used, const Sink& fresh);
    // The walk's slow path for the element at position: contractions, units outside the
    // table's range and whatever the options change. Moves position past it.
    template <int32_t used, typename Sink> void walkSlowElement(Sink& sink);
    // A run of digits at position, keyed as a number; moves position past it.
    template <int32_t used, typename Sink> void walkNumber(Sink& sink);
    // A code point at position that no table line covers (outside the block), keyed by
    // the engine's rules; moves position past it (both units of a surrogate pair).
    template <int32_t used, typename Sink> void walkUncovered(Sink& sink);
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
    // prepareWord without taking a copy of the caller's word. Its first `clean` units are
    // known to be in canonical order and to hold no letter to rewrite (see walkKey).
    void prepareView(std::u16string_view source, std::size_t clean = 0);
    // Canonical combining class of a unit (0 for starters), from the steps in the block.
    uint8_t orderOf(char16_t unit) const;
    // Moves past one element of the prepared word (position < wordLength) and returns it,
    // or null when the unit adds nothing to a key.
    const CollationElement* walkStep();
    // walkStep for a unit outside the block.
    const CollationElement* walkOuterStep(char16_t unit);

    int32_t highCode = 0x6FA;
    int32_t lowCode = 0x600;
    std::optional<CollationElement> zwnjEntry;
    KeyOptions options;
    int32_t listCount = 0;
    // A word's units with its marks in canonical order, before the rewrites.
    std::u16string ordered;
    std::array<uint8_t, slotCount> secondFlags{};
    std::vector<ElementList> lists;
    std::array<int32_t, slotCount> listIndex{};
    std::array<UnitStep, slotCount> unitSteps{};
    std::vector<OuterList> outerLists; // sorted by unit
    // Shared by copies: never changed once made, only filled in (null: every unit outside
    // the block takes the slow path).
    std::shared_ptr<const OuterUnitSteps> outerSteps;
    // Level bytes of a long word's key, kept to reuse its capacity.
    std::string levelBytes;

    // The tests compare keys built with outerSteps against keys built without.
    friend class OuterStepsProbe;
};

// The lookups sit on the key builder's hot path, so they are inline.

inline int32_t CollationTable::slotOf(char32_t unit) const {
    // One unsigned comparison covers lowCode <= unit <= highCode; the bounds never move,
    // but an index past the arrays must stay impossible all the same.
    const uint32_t slot = static_cast<uint32_t>(unit) - static_cast<uint32_t>(lowCode);
    const uint32_t last = static_cast<uint32_t>(highCode - lowCode);
    return slot <= last && slot < static_cast<uint32_t>(slotCount) ? static_cast<int32_t>(slot)
                                                                   : -1;
}

inline const CollationTable::ElementList* CollationTable::listFor(char16_t unit) const {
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

inline bool CollationTable::isContractionSecond(char16_t unit) const {
    const int32_t slot = slotOf(unit);
    return slot >= 0 && secondFlags[static_cast<std::size_t>(slot)] == 1;
}

} // namespace tartivo
