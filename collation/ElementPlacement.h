#pragma once

// What the key builder's walks and the table's per-unit steps both need: the fixed
// elements, the hamza letters, and the engine's rules for code points without a line.
// Included by the key builder's files only.

#include "collation/CharacterClasses.h"
#include "collation/CollationData.h"
#include "collation/ReservedWeights.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tartivo {

namespace placement {

constexpr char16_t yehWithHamza = 0x0626;
constexpr char16_t yehBarreeWithHamza = 0x06D3;
constexpr char16_t wawWithHamza = 0x0624;
constexpr char16_t alefWithHamzaAbove = 0x0623;
constexpr char16_t alefWithHamzaBelow = 0x0625;
constexpr char16_t hamza = 0x0621;
constexpr char16_t farsiYeh = 0x06CC;
constexpr char16_t yehBarree = 0x06D2;
constexpr char16_t waw = 0x0648;
constexpr char16_t alef = 0x0627;
constexpr char16_t hamzaAbove = 0x0654;
constexpr char16_t arabicYeh = 0x064A;
constexpr uint8_t aboveOrder = 230; // canonical combining class of the hamza above
constexpr char16_t hamzaBelow = 0x0655;
constexpr char16_t space = 0x0020;
constexpr int32_t spaceWeight = 65;
constexpr int32_t maxLevels = 3;

constexpr CollationElement spaceElement{space, {spaceWeight, 0, 0}};

inline int32_t usableLevels(int32_t levels) {
    return std::clamp(levels, 0, maxLevels);
}

inline bool isHamzaLetter(char16_t unit) {
    // The five letters are U+0623 to U+0626 and U+06D3.
    return (unit >= alefWithHamzaAbove && unit <= yehWithHamza) || unit == yehBarreeWithHamza;
}

template <int32_t used, typename Sink>
void putWeights(const std::array<int32_t, 3>& weights, Sink& sink) {
    for (std::size_t level = 0; level < static_cast<std::size_t>(used); ++level) {
        const int32_t weight = weights[level];
        sink.put(level, static_cast<uint8_t>(weight & 0xFF), weight != 0 ? 1U : 0U);
    }
}

// A code point in three bytes of seven bits each, above 0x01, in code point order.
template <typename Sink> void putCodePoint(std::size_t level, char32_t c, Sink& sink) {
    sink.put(level, static_cast<uint8_t>(0x02 + ((c >> 14) & 0x7F)), 1);
    sink.put(level, static_cast<uint8_t>(0x02 + ((c >> 7) & 0x7F)), 1);
    sink.put(level, static_cast<uint8_t>(0x02 + (c & 0x7F)), 1);
}

inline bool isLetter(unicode::Category category) {
    return category <= unicode::Category::Lo;
}

// The first-level byte after the lead for a Latin letter: its place in a..z once case is
// folded, or a byte after z for the other Latin letters (then followed by the code point).
constexpr uint8_t latinLetterBase = 0x42;
constexpr uint8_t otherLatinLetter = latinLetterBase + 26;


} // namespace placement

// Only the key builder's own files include this header.
using namespace placement;

[[gnu::always_inline]] inline const OuterStep&
CollationData::outerStepOf(const OuterUnitSteps& steps, char16_t unit) const {
    return steps.stepOf(unit, [this](char16_t first, OuterUnitSteps::Page& page) {
        fillOuterPage(first, page);
    });
}


// Inline: preparing a word asks for every unit's class.
[[gnu::always_inline]] inline uint8_t CollationData::orderOf(char16_t unit) const {
    const int32_t slot = slotOf(unit);
    if (slot >= 0)
        return unitSteps[static_cast<std::size_t>(slot)].order;
    return outerSteps != nullptr ? outerStepOf(*outerSteps, unit).order
                                 : unicode::combiningClass(unit);
}

template <int32_t used, typename Sink>
void CollationData::placeCodePoint(char32_t c, uint8_t form, Sink& sink) const {
    // What the options leave out adds nothing, whether or not a line places it.
    if (leftOut(c))
        return;
    if (const CollationElement* element = ownElementOf(c)) {
        std::array<int32_t, 3> weights = element->weights;
        if (form != 0 && weights[2] != 0)
            weights[2] = form;
        sink.reserve(1); // a decomposition writes more elements than it has units
        putWeights<used>(weights, sink);
        return;
    }
    // The block's units without a line and U+200C without an entry add nothing, as do
    // control and default-ignorable characters.
    if ((c <= 0xFFFF && slotOf(c) >= 0) || c == 0x200C)
        return;
    const unicode::Category category = unicode::category(c);
    if (category == unicode::Category::Cc || unicode::isDefaultIgnorable(c))
        return;
    // Equivalent spellings key alike: a precomposed letter as its letter and marks, a
    // presentation form or ligature as its letters with the form at the third level.
    if (const std::u32string_view parts = unicode::canonicalDecomposition(c); !parts.empty()) {
        for (const char32_t part : parts)
            placeCodePoint<used>(part, form, sink);
        return;
    }
    if (const std::u32string_view parts = unicode::compatibilityDecomposition(c);
        !parts.empty()) {
        for (const char32_t part : parts)
            placeCodePoint<used>(part, form != 0 ? form : reserved::compatibleForm, sink);
        return;
    }
    if (category >= unicode::Category::Zs && category <= unicode::Category::Zp) {
        sink.reserve(1);
        putWeights<used>(spaceElement.weights, sink);
        return;
    }
    sink.reserve(6);
    if (category >= unicode::Category::Mn && category <= unicode::Category::Me) {
        if constexpr (used > 1) {
            sink.put(1, reserved::markLead, 1);
            putCodePoint(1, c, sink);
        }
        return;
    }
    uint8_t third = reserved::commonWeight;
    if (const int32_t value = digitValue(c); value >= 0) {
        sink.put(0, reserved::digitLead, 1);
        sink.put(0, static_cast<uint8_t>(0x30 + value), 1);
        third = reserved::otherDigit;
    } else if (isPunctuationOrSymbol(c)) {
        // ASCII's marks in the order of Unicode's default collation, then the rest by code
        // point; one byte after the lead tells which.
        static constexpr std::u32string_view asciiOrder = U"_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
        sink.put(0, reserved::punctuationLead, 1);
        if (const std::size_t rank = asciiOrder.find(c); rank != std::u32string_view::npos) {
            sink.put(0, static_cast<uint8_t>(0x02 + rank), 1);
        } else {
            sink.put(0, static_cast<uint8_t>(0x02 + asciiOrder.size()), 1);
            putCodePoint(0, c, sink);
        }
    } else if (const unicode::Script script = unicode::script(c);
               script == unicode::Script::Latin && isLetter(category)) {
        const char32_t folded = unicode::simpleFold(c);
        sink.put(0, reserved::latinLead, 1);
        if (folded >= U'a' && folded <= U'z') {
            sink.put(0, static_cast<uint8_t>(latinLetterBase + (folded - U'a')), 1);
        } else {
            sink.put(0, otherLatinLetter, 1);
            putCodePoint(0, folded, sink);
        }
        if (folded != c)
            third = options.upperFirst ? reserved::upperFirst : reserved::upperCase;
    } else if (script == unicode::Script::Arabic && isLetter(category)) {
        sink.put(0, reserved::arabicLead, 1);
        putCodePoint(0, c, sink);
    } else {
        // By script, then code point; characters of no script last.
        const auto order = static_cast<uint8_t>(script);
        sink.put(0, reserved::otherLead, 1);
        sink.put(0, script == unicode::Script::Unknown ? uint8_t{0xFE} : uint8_t(0x02 + order), 1);
        putCodePoint(0, c, sink);
    }
    if constexpr (used > 1)
        sink.put(1, reserved::commonWeight, 1);
    if constexpr (used > 2)
        sink.put(2, form != 0 ? form : third, 1);
}

} // namespace tartivo
