#include "collation/KeyWalk.h"

#include "collation/ElementPlacement.h"
#include "collation/KeySinks.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace tartivo {

using namespace key_sinks;

void KeyWalk::assignFrom(const KeyWalk& other) {
    table = other.table;
    const bool ownWord = other.units != nullptr && other.units == other.word.data();
    word = other.word;
    units = ownWord ? word.data() : nullptr;
    position = ownWord ? other.position : 0;
    wordLength = ownWord ? other.wordLength : 0;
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

// Whether the first unit from `at` that is neither a mark nor an ignorable joiner or space
// is a letter. U+200C separates the word's letters as a space would.
bool letterFollows(std::u16string_view text, std::size_t at) {
    for (; at < text.size(); ++at) {
        char32_t c = text[at];
        if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
        const unicode::Category category = unicode::category(c);
        if ((category >= unicode::Category::Mn && category <= unicode::Category::Me) ||
            (c != 0x200C && unicode::isDefaultIgnorable(c)))
            continue;
        return isLetter(category);
    }
    return false;
}

} // namespace

void KeyWalk::prepareView(std::u16string_view given, std::size_t clean) {
    position = 0;
    // Most words hold none of the letters rewritten below, and their marks are in canonical
    // order: they are walked where they are. Most others only have hamza letters to rewrite,
    // which needs no copy in canonical order first.
    std::size_t count = given.size();
    std::size_t i = count; // the first hamza letter
    bool reorder = false;  // marks out of order, or an Arabic yeh that a hamza mark may join
    uint8_t lastOrder = clean > 0 ? table->orderOf(given[clean - 1]) : 0;
    for (std::size_t at = clean; at < count; ++at) {
        const char16_t unit = given[at];
        const uint8_t order = table->orderOf(unit);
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
        const auto order = [this](char16_t unit) { return table->orderOf(unit); };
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
            // Inside a word the yeh is only a seat: the hamza alone is keyed. It is inside
            // only when a letter of the word follows; a CR, space, TAB or ZWNJ ends it.
            if (letterFollows(source, i + 1))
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

void KeyWalk::prepareWord(std::u16string source) {
    prepareView(source);
    // The walk goes on after this call, so it must not point into source.
    if (units == source.data()) {
        word = std::move(source);
        units = word.data();
    }
}

const CollationElement* KeyWalk::walkStep() {
    const auto at = static_cast<std::size_t>(position);
    const char16_t unit = units[at];
    if (table->leftOut(unit)) {
        position += 1;
        return nullptr;
    }
    const int32_t slot = table->slotOf(unit);
    if (slot < 0)
        return walkOuterStep(unit);
    const int32_t index = table->listIndex[static_cast<std::size_t>(slot)];
    if (index >= 0 && !table->lists[static_cast<std::size_t>(index)].empty()) {
        const CollationData::ElementList& list = table->lists[static_cast<std::size_t>(index)];
        if (position + 1 < wordLength) {
            const char16_t next = units[at + 1];
            if (table->isContractionSecond(next) && !table->leftOut(next)) {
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

const CollationElement* KeyWalk::walkOuterStep(char16_t unit) {
    if (const CollationData::OuterList* outer = table->outerListOf(unit)) {
        const CollationData::ElementList& list = table->lists[static_cast<std::size_t>(outer->index)];
        const auto at = static_cast<std::size_t>(position);
        if (position + 1 < wordLength && !table->leftOut(units[at + 1])) {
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
    if (table->zwnjEntry && static_cast<int32_t>(unit) == table->zwnjEntry->code)
        return &*table->zwnjEntry;
    if (unit == space)
        return &spaceElement;
    return nullptr;
}

bool KeyWalk::nextElement(std::array<int32_t, 3>& weights, int32_t levels) {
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

// Inlined into its callers, whose sinks then live in registers rather than memory.
template <int32_t used, typename Sink> void KeyWalk::walkNumber(Sink& sink) {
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
            const CollationData::ElementList* list = table->listFor(units[at]);
            const int32_t third =
                list != nullptr && !list->empty() ? list->front().weights[2] : 0;
            sink.put(2, third != 0 ? static_cast<uint8_t>(third & 0xFF) : reserved::commonWeight,
                     1);
        }
    }
    position = static_cast<int32_t>(stop);
}

template <int32_t used, typename Sink> void KeyWalk::walkUncovered(Sink& sink) {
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
    table->template placeCodePoint<used>(c, 0, sink);
}

template <int32_t used, typename Sink> void KeyWalk::walkSlowElement(Sink& sink) {
    const char16_t unit = units[position];
    if (table->options.numeric && digitValue(unit) >= 0) {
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
    if (table->slotOf(unit) < 0 && unit != 0x200C) {
        position = start;
        walkUncovered<used>(sink);
    }
}

template <int32_t used, typename Sink>
[[gnu::always_inline]] inline bool KeyWalk::walkKey(bool unprepared, Sink& sink) {
    // Locals, not members, on the hot path: byte writes may alias any member, which would
    // otherwise be read again after each of them.
    const char16_t* const word = units;
    const auto end = static_cast<std::size_t>(wordLength);
    const auto low = static_cast<uint32_t>(table->lowCode);
    const auto last =
        std::min(static_cast<uint32_t>(table->highCode - table->lowCode), static_cast<uint32_t>(CollationData::slotCount - 1));
    const CollationData::UnitStep* const steps = table->unitSteps.data();
    const uint8_t* const seconds = table->secondFlags.data();
    const OuterUnitSteps* const outer = table->outerSteps.get();
    std::size_t at = static_cast<std::size_t>(position);
    uint8_t lastOrder = 0;
    while (at < end) {
        // Most units are their own element: one look at their step. Contractions and
        // units outside the table's range take the full walk.
        const uint32_t slot = static_cast<uint32_t>(word[at]) - low;
        if (slot <= last) {
            const CollationData::UnitStep step = steps[slot];
            // A sink that has all it wants stops before a starter that prepareView leaves
            // as it is: neither the rewrites nor the mark order reach back across it.
            if (sink.full() && step.order == 0 && step.kind != CollationData::stepRewritten)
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
            const bool contracts = (step.kind == CollationData::stepMayContract) & nextIsSecond;
            if (!contracts && step.kind < CollationData::stepRewritten) {
                ++at;
                if (step.kind == CollationData::stepNone)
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
                (step.kind == CollationData::stepRewritten || (next <= last && isHamzaLetter(word[at + 1])))) {
                position = static_cast<int32_t>(at);
                return false;
            }
        } else if (outer != nullptr) {
            // Units outside the block that need no context are copied from their steps.
            const OuterStep& step = table->outerStepOf(*outer, word[at]);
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
        const auto next = static_cast<std::size_t>(position);
        if (unprepared) {
            // A contraction takes its second unit unchecked: a mark out of canonical order
            // there joins a pair that the prepared word does not hold.
            for (std::size_t k = at + 1; k < next; ++k) {
                const uint8_t order = table->orderOf(word[k]);
                if (order != 0 && order < table->orderOf(word[k - 1])) {
                    position = 0;
                    return false;
                }
            }
            lastOrder = table->orderOf(word[next - 1]);
        }
        at = next;
    }
    position = static_cast<int32_t>(at);
    return true;
}

// walkKey with the number of levels fixed at compile time, one walk for each.
template <typename Sink>
[[gnu::always_inline]] inline bool KeyWalk::walkKeyWith(int32_t used, bool unprepared,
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

void KeyWalk::appendSortKey(std::u16string_view source, int32_t levels, std::string& out) {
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
        // As walkedWord does: the units before the one the walk stopped at stay as they are
        // keyed, unless it stopped for marks out of order (at 0).
        const auto keyed = static_cast<std::size_t>(position);
        prepareView(source, keyed);
        if (keyed == 0) {
            LevelRegions prepared(static_cast<std::size_t>(wordLength), levelBytes);
            walkKeyWith(used, false, prepared);
            prepared.appendTo(out);
            return;
        }
        position = static_cast<int32_t>(keyed);
        walkKeyWith(used, false, regions);
    }
    regions.appendTo(out);
}

template <typename Sink>
Sink KeyWalk::walkedWord(std::u16string_view source, int32_t used, const Sink& fresh) {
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

uint64_t KeyWalk::sortKeyPrefix(std::u16string_view source, int32_t levels) {
    return walkedWord(source, usableLevels(levels), LevelPrefixes()).keyPrefix();
}

uint64_t KeyWalk::sortKeyPiece(std::u16string_view source, int32_t levels,
                                      std::size_t from) {
    if (from == 0)
        return sortKeyPrefix(source, levels);
    from = std::min(from, maxPieceStart);
    return walkedWord(source, usableLevels(levels), LevelHeads(from + 8)).piece(from);
}

KeyWalk::KeyHead KeyWalk::sortKeyHead(std::u16string_view source, int32_t levels) {
    return walkedWord(source, usableLevels(levels), LevelHeadBytes()).keyHead();
}

} // namespace tartivo
