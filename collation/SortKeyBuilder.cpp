#include "collation/CollationTable.h"

#include "collation/CharacterClasses.h"
#include "collation/ReservedWeights.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tartivo {

namespace {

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

int32_t usableLevels(int32_t levels) {
    return std::clamp(levels, 0, maxLevels);
}

bool isHamzaLetter(char16_t unit) {
    // The five letters are U+0623 to U+0626 and U+06D3.
    return (unit >= alefWithHamzaAbove && unit <= yehWithHamza) || unit == yehBarreeWithHamza;
}

} // namespace

void CollationTable::prepareSteps() {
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

[[gnu::always_inline]] inline const OuterStep&
CollationTable::outerStepOf(const OuterUnitSteps& steps, char16_t unit) const {
    return steps.stepOf(unit, [this](char16_t first, OuterUnitSteps::Page& page) {
        fillOuterPage(first, page);
    });
}

// Inline: preparing a word asks for every unit's class.
[[gnu::always_inline]] inline uint8_t CollationTable::orderOf(char16_t unit) const {
    const int32_t slot = slotOf(unit);
    if (slot >= 0)
        return unitSteps[static_cast<std::size_t>(slot)].order;
    return outerSteps != nullptr ? outerStepOf(*outerSteps, unit).order
                                 : unicode::combiningClass(unit);
}

namespace {

// Puts each run of marks into canonical order: by combining class, equal classes keeping
// their order (a stable insertion sort: runs are a few marks).
template <typename OrderOf> void putMarksInOrder(std::u16string& text, const OrderOf& orderOf) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const uint8_t order = orderOf(unit);
        if (order == 0)
            continue;
        std::size_t at = i;
        while (at > 0 && orderOf(text[at - 1]) > order) {
            text[at] = text[at - 1];
            --at;
        }
        text[at] = unit;
    }
}

// Arabic yeh and a hamza above that no mark of the same class hides from it are yeh with
// hamza, as in canonical composition.
template <typename OrderOf> void composeYehWithHamza(std::u16string& text, const OrderOf& orderOf) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != arabicYeh)
            continue;
        for (std::size_t k = i + 1; k < text.size(); ++k) {
            const uint8_t order = orderOf(text[k]);
            if (order == 0)
                break;
            if (text[k] == hamzaAbove) {
                text[i] = yehWithHamza;
                text.erase(k, 1);
                break;
            }
            if (order >= aboveOrder)
                break;
        }
    }
}

} // namespace

void CollationTable::prepareView(std::u16string_view given, std::size_t clean) {
    position = 0;
    // Most words hold none of the letters rewritten below, and their marks are in canonical
    // order: they are walked where they are. Most others only have hamza letters to rewrite,
    // which needs no copy in canonical order first.
    std::size_t count = given.size();
    std::size_t i = count; // the first hamza letter
    bool reorder = false;  // marks out of order, or an Arabic yeh that a hamza mark may join
    uint8_t lastOrder = clean > 0 ? orderOf(given[clean - 1]) : 0;
    for (std::size_t at = clean; at < count; ++at) {
        const char16_t unit = given[at];
        const uint8_t order = orderOf(unit);
        if (unit == arabicYeh || (order != 0 && order < lastOrder)) {
            reorder = true;
            break;
        }
        lastOrder = order;
        if (i == count && isHamzaLetter(unit))
            i = at;
    }
    std::u16string_view source = given;
    if (reorder) {
        const auto order = [this](char16_t unit) { return orderOf(unit); };
        ordered.assign(given);
        putMarksInOrder(ordered, order);
        composeYehWithHamza(ordered, order);
        source = ordered;
        count = source.size();
        i = 0;
        while (i < count && !isHamzaLetter(source[i]))
            ++i;
    }
    wordLength = static_cast<int32_t>(count);
    if (i == count) {
        units = source.data();
        return;
    }
    // Runs of units that stay as they are go over in one piece.
    word.clear();
    std::size_t runStart = 0;
    for (; i < count; ++i) {
        const char16_t unit = source[i];
        if (!isHamzaLetter(unit))
            continue;
        word.append(source.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (unit) {
        case yehWithHamza:
            // Inside a word the yeh is only a seat: the hamza alone is keyed.
            if (i + 1 < count)
                word.push_back(hamza);
            else
                word.append({farsiYeh, hamzaAbove});
            break;
        case yehBarreeWithHamza:
            word.append({yehBarree, hamzaAbove});
            break;
        case wawWithHamza:
            word.append({waw, hamzaAbove});
            break;
        case alefWithHamzaAbove:
            word.append({alef, hamzaAbove});
            break;
        case alefWithHamzaBelow:
            word.append({alef, hamzaBelow});
            break;
        default:
            word.push_back(unit);
            break;
        }
    }
    word.append(source.data() + runStart, count - runStart);
    units = word.data();
    wordLength = static_cast<int32_t>(word.size());
}

void CollationTable::prepareWord(std::u16string source) {
    prepareView(source);
    // The walk goes on after this call, so it must not point into source.
    if (units == source.data()) {
        word = std::move(source);
        units = word.data();
    }
}

void CollationTable::setKeyOptions(KeyOptions chosen) {
    options = chosen;
    prepareSteps();
}

bool CollationTable::leftOut(char32_t unit) const {
    return options.ignorePunctuation && isPunctuationOrSymbol(unit);
}

const CollationElement* CollationTable::walkStep() {
    const auto at = static_cast<std::size_t>(position);
    const char16_t unit = units[at];
    if (leftOut(unit)) {
        position += 1;
        return nullptr;
    }
    const int32_t slot = slotOf(unit);
    if (slot < 0)
        return walkOuterStep(unit);
    const int32_t index = listIndex[static_cast<std::size_t>(slot)];
    if (index >= 0 && !lists[static_cast<std::size_t>(index)].empty()) {
        const ElementList& list = lists[static_cast<std::size_t>(index)];
        if (position + 1 < wordLength) {
            const char16_t next = units[at + 1];
            if (isContractionSecond(next) && !leftOut(next)) {
                // Greedy, two units at most; the nearest element to the front wins, the
                // letter's own element included.
                for (const CollationElement& element : list) {
                    if (element.code == static_cast<int32_t>(next)) {
                        position += 2;
                        return &element;
                    }
                }
            }
        }
        position += 1;
        return &list.front();
    }
    position += 1;
    return nullptr;
}

const CollationElement* CollationTable::walkOuterStep(char16_t unit) {
    if (const OuterList* outer = outerListOf(unit)) {
        const ElementList& list = lists[static_cast<std::size_t>(outer->index)];
        const auto at = static_cast<std::size_t>(position);
        if (position + 1 < wordLength && !leftOut(units[at + 1])) {
            // The unit's contractions, nearest to the front first.
            const auto next = static_cast<int32_t>(units[at + 1]);
            for (std::size_t k = outer->hasOwn ? 1 : 0; k < list.size(); ++k) {
                if (list[k].code == next) {
                    position += 2;
                    return &list[k];
                }
            }
        }
        if (outer->hasOwn) {
            position += 1;
            return &list.front();
        }
    }
    position += 1;
    if (zwnjEntry && static_cast<int32_t>(unit) == zwnjEntry->code)
        return &*zwnjEntry;
    if (unit == space)
        return &spaceElement;
    return nullptr;
}

bool CollationTable::nextElement(std::array<int32_t, 3>& weights, int32_t levels) {
    weights = {0, 0, 0};
    if (position >= wordLength)
        return true;
    if (const CollationElement* element = walkStep()) {
        const int32_t used = usableLevels(levels);
        for (int32_t k = 0; k < used; ++k)
            weights[static_cast<std::size_t>(k)] = element->weights[static_cast<std::size_t>(k)];
    }
    return false;
}

namespace {

// Collects a whole key: each level's bytes in a region of the word's length, closed up
// and appended at the end. Short words use the stack, long ones the table's buffer;
// sixteen bytes more let short levels move down in one piece. An element that writes more
// bytes than it has units asks for room first, and the regions grow.
class LevelRegions {
public:
    LevelRegions(const LevelRegions&) = delete; // the cursors point into the object
    LevelRegions& operator=(const LevelRegions&) = delete;
    // The whole key is wanted: the walk never stops early for it.
    static constexpr bool full() { return false; }

    LevelRegions(std::size_t length, std::string& longWords) : length(length), longWords(longWords) {
        bytes = stackBytes.data();
        if (length > stackUnits) {
            longWords.resize(3 * length + slack);
            bytes = longWords.data();
        }
        cursors = {bytes, bytes + length, bytes + 2 * length};
        ends = {bytes + length, bytes + 2 * length, bytes + 3 * length};
    }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        // Every writer asks for room ahead; this keeps a miscount from running a level
        // into the next one's region (a byte is written even when it is not kept).
        if (cursors[level] >= ends[level]) [[unlikely]]
            reserve(1);
        *cursors[level] = static_cast<char>(byte);
        cursors[level] += written;
    }

    // Room for `count` more bytes on every level, and one more to write without keeping.
    void reserve(std::size_t count) {
        const auto room = [this](std::size_t level) {
            return static_cast<std::size_t>(ends[level] - cursors[level]);
        };
        if (room(0) > count && room(1) > count && room(2) > count) [[likely]]
            return;
        grow(count);
    }

private:
    [[gnu::noinline]] void grow(std::size_t count) {
        std::size_t needed = 0;
        for (std::size_t level = 0; level < 3; ++level) {
            const auto used = static_cast<std::size_t>(cursors[level] - (bytes + level * length));
            needed = std::max(needed, used + count + 1);
        }
        if (needed <= length)
            return;
        const std::size_t grown = std::max(needed, 2 * length);
        std::string moved(3 * grown + slack, '\0');
        for (std::size_t level = 0; level < 3; ++level) {
            char* const start = bytes + level * length;
            const auto used = static_cast<std::size_t>(cursors[level] - start);
            std::memcpy(moved.data() + level * grown, start, used);
            cursors[level] = moved.data() + level * grown + used;
        }
        // The old bytes may live in longWords: they go with `moved` when it is dropped.
        longWords.swap(moved);
        bytes = longWords.data();
        length = grown;
        ends = {bytes + length, bytes + 2 * length, bytes + 3 * length};
    }

public:
    // Closes the gaps between the levels, then one append. Short levels are read whole
    // into sixteen-byte pieces before either is written back (what lies past a level in
    // its piece is overwritten next or left out).
    void appendTo(std::string& out) {
        char* const secondStart = bytes + length;
        char* const thirdStart = bytes + 2 * length;
        char* end = cursors[0];
        if (length <= slack) {
            std::array<char, slack> secondPiece;
            std::array<char, slack> thirdPiece;
            std::memcpy(secondPiece.data(), secondStart, slack);
            std::memcpy(thirdPiece.data(), thirdStart, slack);
            std::memcpy(end, secondPiece.data(), slack);
            end += cursors[1] - secondStart;
            std::memcpy(end, thirdPiece.data(), slack);
            end += cursors[2] - thirdStart;
        } else {
            end = std::copy(secondStart, cursors[1], end);
            end = std::copy(thirdStart, cursors[2], end);
        }
        out.append(bytes, end);
    }

private:
    static constexpr std::size_t stackUnits = 64;
    static constexpr std::size_t slack = 16;

    std::size_t length;
    std::string& longWords;
    std::array<char, 3 * stackUnits + slack> stackBytes;
    char* bytes;
    std::array<char*, 3> cursors;
    std::array<char*, 3> ends;
};

// Collects the first eight bytes of each level in a number, and from them the key's first
// eight bytes, without writing the key anywhere.
class LevelPrefixes {
public:
    void reserve(std::size_t) {}

    // Eight bytes of the first level are the whole prefix: nothing after them counts.
    bool full() const { return counts[0] >= 8; }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        if (counts[level] < 8) {
            numbers[level] |= uint64_t{byte} << (56 - 8 * counts[level]);
            counts[level] += written;
        }
    }

    // Level one's bytes, then level two's, then level three's, as a big-endian number.
    uint64_t keyPrefix() const {
        uint64_t prefix = numbers[0];
        unsigned taken = counts[0];
        for (std::size_t level = 1; level < 3 && taken < 8; ++level) {
            prefix |= numbers[level] >> (8 * taken);
            taken += counts[level];
        }
        return prefix;
    }

private:
    std::array<uint64_t, 3> numbers{};
    std::array<unsigned, 3> counts{};
};

// Collects the first sixteen bytes of each level, and from them the key's first sixteen.
// Each byte is stored without a test: past sixteen, a level's bytes land in one spare
// place that is never read.
class LevelHeadBytes {
public:
    static constexpr unsigned wanted = 16;

    void reserve(std::size_t) {}

    bool full() const { return counts[0] >= wanted; }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        heads[level][std::min(counts[level], wanted)] = byte;
        counts[level] += written;
    }

    CollationTable::KeyHead keyHead() const {
        // Most often the first level alone fills the head.
        if (counts[0] >= wanted)
            return {bigEndianAt(heads[0].data()), bigEndianAt(heads[0].data() + 8)};
        std::array<uint8_t, wanted> key{};
        unsigned taken = 0;
        for (std::size_t level = 0; level < 3 && taken < wanted; ++level) {
            const unsigned count = std::min(counts[level], wanted - taken);
            std::memcpy(key.data() + taken, heads[level].data(), count);
            taken += count;
        }
        return {bigEndianAt(key.data()), bigEndianAt(key.data() + 8)};
    }

private:
    static uint64_t bigEndianAt(const uint8_t* bytes) {
        uint64_t number = 0;
        std::memcpy(&number, bytes, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(number) : number;
    }

    std::array<std::array<uint8_t, wanted + 1>, 3> heads; // filled as far as counts say
    std::array<unsigned, 3> counts{};
};

// Collects the first bytes of each level, enough for the key's bytes up to a given end.
class LevelHeads {
public:
    static constexpr std::size_t most = CollationTable::maxPieceStart + 8;

    explicit LevelHeads(std::size_t wanted) : wanted(std::min(wanted, most)) {}

    void reserve(std::size_t) {}

    bool full() const { return counts[0] >= wanted; }

    void put(std::size_t level, uint8_t byte, unsigned written) {
        if (counts[level] < wanted) {
            heads[level][counts[level]] = byte;
            counts[level] += written;
        }
    }

    // The key's bytes from..from + 7 as a big-endian number, zero past what was collected.
    uint64_t piece(std::size_t from) const {
        uint64_t number = 0;
        std::size_t taken = 0;
        std::size_t skip = from;
        for (std::size_t level = 0; level < 3 && taken < 8; ++level) {
            const std::size_t count = counts[level];
            if (skip >= count) {
                skip -= count;
                continue;
            }
            for (std::size_t k = skip; k < count && taken < 8; ++k, ++taken)
                number |= uint64_t{heads[level][k]} << (56 - 8 * taken);
            skip = 0;
        }
        return number;
    }

private:
    std::size_t wanted;
    std::array<std::array<uint8_t, most>, 3> heads{};
    std::array<std::size_t, 3> counts{};
};

} // namespace

// Inlined into its callers, whose sinks then live in registers rather than memory.
template <int32_t used, typename Sink> void CollationTable::walkNumber(Sink& sink) {
    const auto start = static_cast<std::size_t>(position);
    const auto end = static_cast<std::size_t>(wordLength);
    std::size_t stop = start;
    while (stop < end && digitValue(units[stop]) >= 0)
        ++stop;
    std::size_t significant = start;
    while (significant < stop && digitValue(units[significant]) == 0)
        ++significant;
    // First level: the lead byte, the number of significant digits, then the digits, so
    // that a shorter number sorts first. A count above 252 takes 0xFF bytes of 253 each.
    std::size_t count = stop - significant;
    sink.reserve(stop - start + count / 253 + 2);
    sink.put(0, reserved::numberLead, 1);
    for (; count >= 253; count -= 253)
        sink.put(0, 0xFF, 1);
    sink.put(0, static_cast<uint8_t>(0x02 + count), 1);
    for (std::size_t at = significant; at < stop; ++at)
        sink.put(0, static_cast<uint8_t>(0x30 + digitValue(units[at])), 1);
    // Lower levels: a mark per leading zero, then each digit's own third-level weight,
    // which tells its script.
    for (std::size_t at = start; at < stop; ++at) {
        if constexpr (used > 1)
            sink.put(1, at < significant ? reserved::leadingZero : reserved::commonWeight, 1);
        if constexpr (used > 2) {
            const ElementList* list = listFor(units[at]);
            const int32_t third =
                list != nullptr && !list->empty() ? list->front().weights[2] : 0;
            sink.put(2, third != 0 ? static_cast<uint8_t>(third & 0xFF) : reserved::commonWeight,
                     1);
        }
    }
    position = static_cast<int32_t>(stop);
}

namespace {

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

bool isLetter(unicode::Category category) {
    return category <= unicode::Category::Lo;
}

// The first-level byte after the lead for a Latin letter: its place in a..z once case is
// folded, or a byte after z for the other Latin letters (then followed by the code point).
constexpr uint8_t latinLetterBase = 0x42;
constexpr uint8_t otherLatinLetter = latinLetterBase + 26;

} // namespace

const CollationElement* CollationTable::ownElementOf(char32_t c) const {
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

template <int32_t used, typename Sink>
void CollationTable::placeCodePoint(char32_t c, uint8_t form, Sink& sink) const {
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
            third = reserved::upperCase;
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

template <int32_t used, typename Sink> void CollationTable::walkUncovered(Sink& sink) {
    const auto at = static_cast<std::size_t>(position);
    char32_t c = units[at];
    position += 1;
    // A supplementary character is one character, never two lone surrogates.
    if (c >= 0xD800 && c <= 0xDBFF && position < wordLength) {
        const char32_t low = units[at + 1];
        if (low >= 0xDC00 && low <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            position += 1;
        }
    }
    placeCodePoint<used>(c, 0, sink);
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

template <typename Sink> bool CollationTable::placeAlone(char16_t unit, Sink& sink) const {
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

void CollationTable::fillOuterPage(char16_t first, OuterUnitSteps::Page& page) const {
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

template <int32_t used, typename Sink> void CollationTable::walkSlowElement(Sink& sink) {
    const char16_t unit = units[position];
    if (options.numeric && digitValue(unit) >= 0) {
        walkNumber<used>(sink);
        return;
    }
    const int32_t start = position;
    if (const CollationElement* element = walkStep()) {
        putWeights<used>(element->weights, sink);
        return;
    }
    // Units that walkStep passed over without an element: outside the block, the engine
    // places them.
    if (slotOf(unit) < 0 && unit != 0x200C) {
        position = start;
        walkUncovered<used>(sink);
    }
}

template <int32_t used, typename Sink>
[[gnu::always_inline]] inline bool CollationTable::walkKey(bool unprepared, Sink& sink) {
    // Locals, not members, on the hot path: byte writes may alias any member, which would
    // otherwise be read again after each of them.
    const char16_t* const word = units;
    const auto end = static_cast<std::size_t>(wordLength);
    const auto low = static_cast<uint32_t>(lowCode);
    const auto last =
        std::min(static_cast<uint32_t>(highCode - lowCode), static_cast<uint32_t>(slotCount - 1));
    const UnitStep* const steps = unitSteps.data();
    const uint8_t* const seconds = secondFlags.data();
    const OuterUnitSteps* const outer = outerSteps.get();
    std::size_t at = static_cast<std::size_t>(position);
    uint8_t lastOrder = 0;
    while (at < end) {
        // Most units are their own element: one look at their step. Contractions and
        // units outside the table's range take the full walk.
        const uint32_t slot = static_cast<uint32_t>(word[at]) - low;
        if (slot <= last) {
            const UnitStep step = steps[slot];
            // A sink that has all it wants stops before a starter that prepareView leaves
            // as it is: neither the rewrites nor the mark order reach back across it.
            if (sink.full() && step.order == 0 && step.kind != stepRewritten)
                break;
            // Marks out of canonical order are put in order by prepareView.
            if (unprepared) {
                if (step.order != 0 && step.order < lastOrder) {
                    position = 0;
                    return false;
                }
                lastOrder = step.order;
            }
            // Worked out without branches: whether a letter can contract varies from unit
            // to unit, but the answer, no contraction, hardly ever does.
            const uint32_t next =
                at + 1 < end ? static_cast<uint32_t>(word[at + 1]) - low : last + 1;
            const bool nextIsSecond = (next <= last) & (seconds[std::min(next, last)] == 1);
            const bool contracts = (step.kind == stepMayContract) & nextIsSecond;
            if (!contracts && step.kind < stepRewritten) {
                ++at;
                if (step.kind == stepNone)
                    continue;
                sink.put(0, step.bytes[0], step.written & 1U);
                if constexpr (used > 1)
                    sink.put(1, step.bytes[1], (step.written >> 1) & 1U);
                if constexpr (used > 2)
                    sink.put(2, step.bytes[2], (step.written >> 2) & 1U);
                continue;
            }
            // A letter that prepareView rewrites, here or as the next unit of a contraction.
            if (unprepared &&
                (step.kind == stepRewritten || (next <= last && isHamzaLetter(word[at + 1])))) {
                position = static_cast<int32_t>(at);
                return false;
            }
        } else if (outer != nullptr) {
            // Units outside the block that need no context are copied from their steps.
            const OuterStep& step = outerStepOf(*outer, word[at]);
            if (sink.full() && step.order == 0)
                break;
            if (unprepared) {
                if (step.order != 0 && step.order < lastOrder) {
                    position = 0;
                    return false;
                }
                lastOrder = step.order;
            }
            if (step.alone != 0) {
                ++at;
                if (step.most > 1)
                    sink.reserve(step.most);
                const uint8_t* bytes = step.bytes.data();
                for (const uint8_t* const stop = bytes + step.counts[0]; bytes != stop; ++bytes)
                    sink.put(0, *bytes, 1);
                if constexpr (used > 1) {
                    for (const uint8_t* const stop = bytes + step.counts[1]; bytes != stop; ++bytes)
                        sink.put(1, *bytes, 1);
                }
                if constexpr (used > 2) {
                    for (const uint8_t* const stop = bytes + step.counts[2]; bytes != stop; ++bytes)
                        sink.put(2, *bytes, 1);
                }
                continue;
            }
        } else if (unprepared) {
            const uint8_t order = unicode::combiningClass(word[at]);
            if (order != 0 && order < lastOrder) {
                position = 0;
                return false;
            }
        }
        position = static_cast<int32_t>(at);
        walkSlowElement<used>(sink);
        at = static_cast<std::size_t>(position);
        if (unprepared)
            lastOrder = orderOf(word[at - 1]);
    }
    position = static_cast<int32_t>(at);
    return true;
}

// walkKey with the number of levels fixed at compile time, one walk for each.
template <typename Sink>
[[gnu::always_inline]] inline bool CollationTable::walkKeyWith(int32_t used, bool unprepared,
                                                               Sink& sink) {
    switch (used) {
    case 1:
        return walkKey<1>(unprepared, sink);
    case 2:
        return walkKey<2>(unprepared, sink);
    default:
        return walkKey<3>(unprepared, sink);
    }
}

void CollationTable::appendSortKey(std::u16string_view source, int32_t levels, std::string& out) {
    const int32_t used = usableLevels(levels);
    if (used == 0) {
        prepareView(source);
        position = wordLength;
        return;
    }
    // Most words hold none of the letters that prepareView rewrites: they are keyed where
    // they are, and the first such letter sends the word through prepareView after all.
    units = source.data();
    wordLength = static_cast<int32_t>(source.size());
    position = 0;
    LevelRegions regions(source.size(), levelBytes);
    if (!walkKeyWith(used, true, regions)) {
        prepareView(source);
        LevelRegions prepared(static_cast<std::size_t>(wordLength), levelBytes);
        walkKeyWith(used, false, prepared);
        prepared.appendTo(out);
        return;
    }
    regions.appendTo(out);
}

template <typename Sink>
Sink CollationTable::walkedWord(std::u16string_view source, int32_t used, const Sink& fresh) {
    if (used == 0) {
        prepareView(source);
        position = wordLength;
        return fresh;
    }
    units = source.data();
    wordLength = static_cast<int32_t>(source.size());
    position = 0;
    Sink sink = fresh;
    if (!walkKeyWith(used, true, sink)) {
        // The units before the one the walk stopped at are keyed as they stay when the word
        // is prepared, unless it stopped for marks out of order (at 0): it goes on from there.
        const auto keyed = static_cast<std::size_t>(position);
        prepareView(source, keyed);
        if (keyed == 0)
            sink = fresh;
        position = static_cast<int32_t>(keyed);
        walkKeyWith(used, false, sink);
    }
    // The walk may have stopped early; it is over all the same.
    position = wordLength;
    return sink;
}

uint64_t CollationTable::sortKeyPrefix(std::u16string_view source, int32_t levels) {
    return walkedWord(source, usableLevels(levels), LevelPrefixes()).keyPrefix();
}

uint64_t CollationTable::sortKeyPiece(std::u16string_view source, int32_t levels,
                                      std::size_t from) {
    if (from == 0)
        return sortKeyPrefix(source, levels);
    from = std::min(from, maxPieceStart);
    return walkedWord(source, usableLevels(levels), LevelHeads(from + 8)).piece(from);
}

CollationTable::KeyHead CollationTable::sortKeyHead(std::u16string_view source, int32_t levels) {
    return walkedWord(source, usableLevels(levels), LevelHeadBytes()).keyHead();
}

std::string CollationTable::sortKey(std::u16string source, int32_t levels) {
    std::string key;
    appendSortKey(source, levels, key);
    return key;
}

int32_t CollationTable::compareWords(std::u16string first, std::u16string second, int32_t levels) {
    const std::string secondKey = sortKey(second, levels);
    const std::string firstKey = sortKey(first, levels);
    const int order = std::string_view(firstKey).compare(secondKey);
    if (order != 0)
        return order < 0 ? -1 : 1;
    // Equal keys: the shorter word first, as in the sorted word list.
    if (first.size() != second.size())
        return first.size() < second.size() ? -1 : 1;
    return 0;
}

} // namespace tartivo
