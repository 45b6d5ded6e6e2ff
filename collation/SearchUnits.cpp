/*
 * Works out what single code units weigh on each key level and which of them may begin a piece
 * with a given first-level byte. A page is filled when one of its units is first asked for, by
 * keying its code points through a KeyWalk. The set for a first-level byte is built from those
 * pages, after a cheap test by character class that spares keying many units. Both are published
 * through atomic pointers, so const calls on several threads may build the same one at once. The
 * object owns what it publishes, and the collation data must outlive it.
 */
#include "collation/SearchUnits.h"

#include "collation/CharacterClasses.h"
#include "collation/ElementPlacement.h"
#include "collation/KeyWalk.h"
#include "collation/ReservedWeights.h"

#include <algorithm>

namespace tartivo {

void levelBytesOf(KeyWalk& walk, std::u16string_view piece, int levels,
                  std::array<std::string, 3>& out) {
    std::string key;
    std::size_t before = 0;
    for (int level = 1; level <= 3; ++level) {
        auto& bytes = out[static_cast<std::size_t>(level - 1)];
        bytes.clear();
        if (level > levels)
            continue;
        key.clear();
        walk.appendSortKey(piece, level, key);
        // The key for a level begins with the whole key for the level before, so what lies from
        // `before` on is this level's alone. Keys FE 42, then FE 42 05, then FE 42 05 05 split
        // into FE 42, 05 and 05.
        bytes.assign(key, before);
        before = key.size();
    }
}

bool SearchUnits::joinsAsMark(char32_t code) {
    const unicode::Category category = unicode::category(code);
    return (category >= unicode::Category::Mn && category <= unicode::Category::Me) ||
           unicode::combiningClass(code) != 0;
}

SearchUnits::SearchUnits(const CollationData& data, bool foldCase) : table(&data), foldCase(foldCase) {}

SearchUnits::~SearchUnits() {
    // No other thread may still use the object here, so relaxed loads are enough. Slots never
    // filled hold null, which delete ignores.
    for (std::atomic<const Page*>& page : pages)
        delete page.load(std::memory_order_relaxed);
    for (std::atomic<const std::vector<uint8_t>*>& set : starts)
        delete set.load(std::memory_order_relaxed);
}

bool SearchUnits::contracts(char32_t first, char32_t second) const {
    // The table is looked up by single code units: without the range test, the cast would cut
    // U+10627 down to U+0627 and match another letter.
    if (first > 0xFFFF || second > 0xFFFF || !table->isContractionSecond(static_cast<char16_t>(second)))
        return false;
    const CollationData::ElementList* list = table->listFor(static_cast<char16_t>(first));
    if (list == nullptr)
        return false;
    return std::any_of(list->begin(), list->end(), [second](const CollationElement& element) {
        return element.code == static_cast<int32_t>(second);
    });
}

const SearchUnits::Page* SearchUnits::filledPage(unsigned index) const {
    auto made = std::make_unique<Page>();
    KeyWalk walk(*table);
    std::array<std::string, 3> levels;
    for (unsigned k = 0; k < 256; ++k) {
        const char32_t code = (index << 8) | k;
        Unit& unit = (*made)[k];
        if (code >= 0xD800 && code <= 0xDFFF) {
            // Half of a pair: keyed with its other half where it stands.
            unit.flags = tooLong;
            continue;
        }
        // Only the key bytes come from the folded form; the flags below are read from the code
        // point itself. A fold that needs more than one code unit does not fit the one-unit view,
        // so such a code point is keyed unfolded.
        const char32_t folded = foldCase ? unicode::simpleFold(code) : code;
        const auto alone = static_cast<char16_t>(folded <= 0xFFFF ? folded : code);
        levelBytesOf(walk, std::u16string_view(&alone, 1), 3, levels);
        if (joinsAsMark(code))
            unit.flags |= isMark;
        if (table->isContractionSecond(static_cast<char16_t>(code)))
            unit.flags |= mayContract;
        if (digitValue(code) >= 0)
            unit.flags |= isDigit;
        if (const CollationData::ElementList* list = table->listFor(static_cast<char16_t>(code))) {
            for (const CollationElement& element : *list) {
                if (element.code >= 0 && element.code <= 0xFFFF &&
                    table->isContractionSecond(static_cast<char16_t>(element.code)))
                    unit.flags |= startsPair;
            }
        }
        // Levels of 7, 3 and 3 bytes make 13, over the 12 that fit: the 7 first-level bytes are
        // kept and the other two counts stay 0. A first level of 14 bytes is cut to 12.
        if (levels[0].size() + levels[1].size() + levels[2].size() > capacity) {
            // Keyed where it stands; its first bytes still tell where it may start a match.
            unit.flags |= tooLong;
            unit.counts[0] = static_cast<uint8_t>(std::min(levels[0].size(), capacity));
            std::copy_n(levels[0].begin(), unit.counts[0], unit.bytes.begin());
            continue;
        }
        std::size_t at = 0;
        for (std::size_t level = 0; level < 3; ++level) {
            unit.counts[level] = static_cast<uint8_t>(levels[level].size());
            for (const char byte : levels[level])
                unit.bytes[at++] = static_cast<uint8_t>(byte);
        }
    }
    const Page* published = nullptr;
    // The release half makes the filled page visible to the acquire load in unit(). If another
    // thread was first, the exchange puts its page in `published`, and `made` frees this one on
    // return.
    if (pages[index].compare_exchange_strong(published, made.get(), std::memory_order_acq_rel,
                                             std::memory_order_acquire))
        return made.release();
    return published;
}

// True only means maybe, since startingWith then checks the unit's real key. False has to be
// certain: the unit is skipped without being keyed.
bool SearchUnits::mayStartWith(char32_t code, uint8_t primary) const {
    // What has a line is keyed to be sure.
    if (CollationData::inBlock(code) ||
        (code <= 0xFFFF && table->listFor(static_cast<char16_t>(code)) != nullptr) ||
        code == 0x200C || code == 0x20)
        return true;
    // What decomposes starts as its first part does, unless that part weighs nothing there.
    std::u32string_view parts = unicode::canonicalDecomposition(code);
    if (parts.empty())
        parts = unicode::compatibilityDecomposition(code);
    // With no line for U+00E9 or for e, U+00E9 is judged by its first part, e, and so may start
    // only with latinLead. A first part that is a mark or ignorable leaves the first byte to a
    // later part, hence the plain true.
    if (!parts.empty())
        return joinsAsMark(parts[0]) || unicode::isDefaultIgnorable(parts[0]) ||
               mayStartWith(parts[0], primary);
    // The rest is placed by the engine, which starts each class of character with its own byte.
    const unicode::Category category = unicode::category(code);
    if (category >= unicode::Category::Mn && category <= unicode::Category::Me)
        return false;
    // Both leads are accepted because the numeric option, which decides between them, is not
    // looked at here.
    if (digitValue(code) >= 0)
        return primary == reserved::digitLead || primary == reserved::numberLead;
    if (isPunctuationOrSymbol(code))
        return primary == reserved::punctuationLead;
    if (category >= unicode::Category::Zs && category <= unicode::Category::Zp)
        return primary == placement::spaceWeight;
    // Relies on the letter categories standing first in the enumeration, up to Lo. Letters of
    // other scripts fall through to otherLead.
    if (category <= unicode::Category::Lo) {
        const unicode::Script script = unicode::script(code);
        if (script == unicode::Script::Latin)
            return primary == reserved::latinLead;
        if (script == unicode::Script::Arabic)
            return primary == reserved::arabicLead;
    }
    return primary == reserved::otherLead;
}

const std::vector<uint8_t>& SearchUnits::startingWith(uint8_t primary) const {
    if (const std::vector<uint8_t>* found = starts[primary].load(std::memory_order_acquire))
        return *found;
    auto made = std::make_unique<std::vector<uint8_t>>(0x10000, 0);
    std::vector<uint8_t>& flags = *made;
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            // Supplementary characters are rare: each is looked at where it stands.
            flags[code] = code <= 0xDBFF ? 1 : 0;
            continue;
        }
        if (!mayStartWith(code, primary))
            continue;
        const Unit& own = unit(static_cast<char16_t>(code));
        // The count must be tested first: a unit with no first-level bytes has a lower level's
        // byte in bytes[0], which could equal `primary` by chance.
        if (own.counts[0] > 0 && own.bytes[0] == primary) {
            flags[code] = 1;
            continue;
        }
        if ((own.flags & startsPair) != 0) {
            // Contractions of the table start with their own first-level weight.
            for (const CollationElement& element : *table->listFor(static_cast<char16_t>(code))) {
                // Zero is tested on the whole weight and the match on its low byte: 0x141 counts
                // as 0x41. The list is not null here, as startsPair is set only for units that
                // have one.
                if (element.weights[0] != 0 && static_cast<uint8_t>(element.weights[0] & 0xFF) == primary)
                    flags[code] = 1;
            }
        }
    }
    const std::vector<uint8_t>* published = nullptr;
    if (starts[primary].compare_exchange_strong(published, made.get(), std::memory_order_acq_rel,
                                                std::memory_order_acquire))
        return *made.release();
    return *published;
}

} // namespace tartivo
