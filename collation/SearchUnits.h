#pragma once

#include "collation/CollationData.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo {

class KeyWalk;

// What each code point of the Basic Multilingual Plane weighs when it stands alone, level
// by level, and which code points join the one before them into one piece of a search:
// the part of a search that does not depend on the pattern, shared by every search of a
// collator (one set with Latin case folded, one without). Filled a page of 256 code points
// at a time as texts and patterns meet them, by any thread.
class SearchUnits {
public:
    static constexpr std::size_t capacity = 12;
    struct Unit {
        std::array<uint8_t, 3> counts{}; // key bytes on each level
        uint8_t flags = 0;
        std::array<uint8_t, capacity> bytes{}; // level one's, then two's, then three's
    };
    static constexpr uint8_t isMark = 1;      // joins the piece before it
    static constexpr uint8_t mayContract = 2; // some contraction takes it as its second unit
    static constexpr uint8_t isDigit = 4;     // a digit: runs are one piece with numeric keys
    static constexpr uint8_t tooLong = 8;     // its bytes did not fit (its first-level ones
                                              // are cut short): key it where it stands
    static constexpr uint8_t startsPair = 16; // the first unit of some contraction

    SearchUnits(const CollationData& data, bool foldCase);
    SearchUnits(const SearchUnits&) = delete;
    SearchUnits& operator=(const SearchUnits&) = delete;
    ~SearchUnits();

    const Unit& unit(char16_t code) const {
        const Page* page = pages[code >> 8].load(std::memory_order_acquire);
        if (page == nullptr) [[unlikely]]
            page = filledPage(code >> 8);
        return (*page)[code & 0xFFU];
    }
    // By code unit, 1 where a piece whose first-level bytes start with `primary` may start:
    // the unit's own key or one of its contractions' starts so. Built once per byte.
    const std::vector<uint8_t>& startingWith(uint8_t primary) const;
    // Whether `second` right after `first` makes one contraction of the table.
    bool contracts(char32_t first, char32_t second) const;
    // Whether the code point joins the piece before it whatever that holds (a mark).
    static bool joinsAsMark(char32_t code);
    const CollationData& data() const { return *table; }
    bool foldsCase() const { return foldCase; }

private:
    using Page = std::array<Unit, 256>;
    const Page* filledPage(unsigned index) const;
    // A cheap look, before keying: false when the code point's key cannot start with
    // `primary`.
    bool mayStartWith(char32_t code, uint8_t primary) const;

    const CollationData* table;
    bool foldCase;
    mutable std::array<std::atomic<const Page*>, 256> pages{};
    // Published as pages are: a set never changes once made, and the first one made is kept.
    mutable std::array<std::atomic<const std::vector<uint8_t>*>, 256> starts{};
};

// The two sets of one collator, each made on first use.
class SearchUnitCache {
public:
    explicit SearchUnitCache(const CollationData& data) : plain(data, false), folded(data, true) {}
    const SearchUnits& get(bool foldCase) const { return foldCase ? folded : plain; }

private:
    SearchUnits plain;
    SearchUnits folded;
};

// Key bytes of a piece of text on each level up to `levels`, from one walk per level:
// a key is its first-level bytes, then its second's, then its third's, so each walk
// adds one level's bytes to what the one before gave.
void levelBytesOf(KeyWalk& walk, std::u16string_view piece, int levels,
                  std::array<std::string, 3>& out);

} // namespace tartivo
