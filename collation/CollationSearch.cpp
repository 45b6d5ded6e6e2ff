#include "collation/CollationSearch.h"

#include "collation/CharacterClasses.h"
#include "io/Utf8Decoding.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tartivo {

int searchLevels(const CollatorOptions& options) {
    return options.levels;
}

namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 text, a code point at a time.
struct Utf16Text {
    std::u16string_view units;

    std::size_t size() const { return units.size(); }
    CollationSearch::CodePoint at(std::size_t i) const {
        const char32_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1]))
            return {0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00), 2};
        return {unit, 1};
    }
    // The start of the code point that ends at i (i > 0).
    std::size_t before(std::size_t i) const {
        if (i >= 2 && isLowSurrogate(units[i - 1]) && isHighSurrogate(units[i - 2]))
            return i - 2;
        return i - 1;
    }
};

// UTF-8 text, a code point at a time: a byte that is not part of valid UTF-8 is U+FFFD.
struct Utf8Text {
    std::string_view text;

    std::size_t size() const { return text.size(); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(text.data()); }
    CollationSearch::CodePoint at(std::size_t i) const {
        const Utf8Sequence sequence = decodeUtf8(bytes() + i, text.size() - i);
        if (sequence.length == 0)
            return {0xFFFD, 1};
        return {sequence.code, sequence.length};
    }
    std::size_t before(std::size_t i) const {
        std::size_t start = i - 1;
        while (start > 0 && i - start < 4 && (bytes()[start] & 0xC0) == 0x80)
            --start;
        return at(start).length == i - start ? start : i - 1;
    }
};

// Letters, marks, digits and connectors make words; ZWNJ separates them, as a space does.
bool isWordCharacter(char32_t code) {
    const unicode::Category category = unicode::category(code);
    return category <= unicode::Category::Me || category == unicode::Category::Nd ||
           category == unicode::Category::Pc || code == 0x200D;
}


#if defined(__x86_64__) || defined(__i386__)
#define TARTIVO_SEARCH_BLOCKS 1

// The first block from `at` with a byte in one of the ranges, with a bit set for each such
// byte; no bit when fewer bytes than a block are left from where it stopped. A byte is in a
// range when byte - low <= width, unsigned: min(byte - low, width) == byte - low.
struct BlockHits {
    std::size_t at;
    std::size_t size;
    unsigned mask;
};

[[gnu::target("avx2")]] BlockHits scanAvx2(const unsigned char* bytes, std::size_t at,
                                           std::size_t size,
                                             const std::vector<CollationSearch::ByteRange>& ranges) {
    __m256i lows[16];
    __m256i widths[16];
    const std::size_t count = std::min<std::size_t>(ranges.size(), 16);
    for (std::size_t k = 0; k < count; ++k) {
        lows[k] = _mm256_set1_epi8(static_cast<char>(ranges[k].low));
        widths[k] = _mm256_set1_epi8(static_cast<char>(ranges[k].width));
    }
    for (; at + 32 <= size; at += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        __m256i hits = _mm256_setzero_si256();
        for (std::size_t k = 0; k < count; ++k) {
            const __m256i shifted = _mm256_sub_epi8(block, lows[k]);
            hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, widths[k]), shifted));
        }
        if (const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits)); mask != 0)
            return {at, 32, mask};
    }
    return {at, 32, 0};
}

BlockHits scanSse2(const unsigned char* bytes, std::size_t at, std::size_t size,
                     const std::vector<CollationSearch::ByteRange>& ranges) {
    __m128i lows[16];
    __m128i widths[16];
    const std::size_t count = std::min<std::size_t>(ranges.size(), 16);
    for (std::size_t k = 0; k < count; ++k) {
        lows[k] = _mm_set1_epi8(static_cast<char>(ranges[k].low));
        widths[k] = _mm_set1_epi8(static_cast<char>(ranges[k].width));
    }
    for (; at + 16 <= size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        __m128i hits = _mm_setzero_si128();
        for (std::size_t k = 0; k < count; ++k) {
            const __m128i shifted = _mm_sub_epi8(block, lows[k]);
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(_mm_min_epu8(shifted, widths[k]), shifted));
        }
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0)
            return {at, 16, mask};
    }
    return {at, 16, 0};
}

// Asked during static initialisation, which may come before the runtime has asked itself.
const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

} // namespace

CollationSearch::CollationSearch(const SearchUnits& units, std::u16string_view pattern,
                                 int levels, bool wholeWord)
    : units(&units), levels(std::clamp(levels, 1, 3)), wholeWord(wholeWord),
      numeric(units.data().keyOptions().numeric), walk(units.data()) {
    // The pattern's weights, piece by piece, as the text's are found.
    const Utf16Text text{pattern};
    for (std::size_t at = 0; at < text.size();) {
        const Piece piece = pieceAt(text, at);
        for (std::size_t level = 0; level < 3; ++level)
            wanted[level].append(reinterpret_cast<const char*>(piece.bytes[level]), piece.counts[level]);
        at = piece.end;
    }
    for (std::size_t level = static_cast<std::size_t>(this->levels); level < 3; ++level)
        wanted[level].clear();
    const std::string& first = wanted[0];
    if (first.empty()) {
        candidates.assign(0x10000, 1);
        return;
    }
    candidates = units.startingWith(static_cast<uint8_t>(first[0]));
    for (std::size_t code = 0; code < candidates.size(); ++code) {
        if (candidates[code] == 0 || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        const SearchUnits::Unit& unit = units.unit(static_cast<char16_t>(code));
        const std::size_t common = std::min<std::size_t>(unit.counts[0], first.size());
        if ((unit.flags & SearchUnits::startsPair) == 0 &&
            std::memcmp(unit.bytes.data(), first.data(), common) != 0)
            candidates[code] = 0;
    }
}

bool CollationSearch::empty() const {
    return wanted[0].empty() && wanted[1].empty() && wanted[2].empty();
}

uint8_t CollationSearch::flagsOf(char32_t code) const {
    if (code <= 0xFFFF)
        return units->unit(static_cast<char16_t>(code)).flags;
    return SearchUnits::tooLong | (SearchUnits::joinsAsMark(code) ? SearchUnits::isMark : 0);
}

template <typename Text>
std::size_t CollationSearch::pieceEnd(const Text& text, std::size_t at) const {
    const CollationSearch::CodePoint first = text.at(at);
    std::size_t end = at + first.length;
    char32_t previous = first.code;
    bool alone = true;
    while (end < text.size()) {
        const CollationSearch::CodePoint next = text.at(end);
        const uint8_t flags = flagsOf(next.code);
        const bool joins =
            (flags & SearchUnits::isMark) != 0 ||
            (alone && (flags & SearchUnits::mayContract) != 0 && units->contracts(previous, next.code)) ||
            (numeric && (flags & SearchUnits::isDigit) != 0 && digitValue(previous) >= 0);
        if (!joins)
            break;
        alone = false;
        previous = next.code;
        end += next.length;
    }
    return end;
}

template <typename Text>
CollationSearch::Piece CollationSearch::pieceAt(const Text& text, std::size_t at) {
    Piece piece{};
    piece.end = pieceEnd(text, at);
    const CollationSearch::CodePoint first = text.at(at);
    if (piece.end == at + first.length && first.code <= 0xFFFF) {
        const SearchUnits::Unit& unit = units->unit(static_cast<char16_t>(first.code));
        if ((unit.flags & SearchUnits::tooLong) == 0) {
            const uint8_t* bytes = unit.bytes.data();
            for (std::size_t level = 0; level < 3; ++level) {
                piece.bytes[level] = bytes;
                piece.counts[level] = unit.counts[level];
                bytes += unit.counts[level];
            }
            return piece;
        }
    }
    // A piece of several code points, or one too long for its table entry: keyed as it
    // stands, Latin case folded when the search folds it.
    pieceUnits.clear();
    for (std::size_t i = at; i < piece.end;) {
        const CollationSearch::CodePoint point = text.at(i);
        const char32_t code = units->foldsCase() ? unicode::simpleFold(point.code) : point.code;
        char16_t pair[2];
        pieceUnits.append(pair, writeUtf16(code, pair));
        i += point.length;
    }
    levelBytesOf(walk, pieceUnits, levels, pieceBytes);
    for (std::size_t level = 0; level < 3; ++level) {
        piece.bytes[level] = reinterpret_cast<const uint8_t*>(pieceBytes[level].data());
        piece.counts[level] = pieceBytes[level].size();
    }
    return piece;
}

template <typename Text>
bool CollationSearch::startsPiece(const Text& text, std::size_t at) const {
    if (at == 0)
        return true;
    const char32_t code = text.at(at).code;
    const uint8_t flags = flagsOf(code);
    if ((flags & SearchUnits::isMark) != 0)
        return false;
    const std::size_t previousAt = text.before(at);
    const char32_t previous = text.at(previousAt).code;
    if (numeric && (flags & SearchUnits::isDigit) != 0 && digitValue(previous) >= 0)
        return false;
    if ((flags & SearchUnits::mayContract) == 0 || !units->contracts(previous, code))
        return true;
    // The unit before takes this one, unless it was itself taken as a contraction's second.
    if (previousAt == 0)
        return false;
    const char32_t beforePrevious = text.at(text.before(previousAt)).code;
    return (flagsOf(previous) & SearchUnits::mayContract) != 0 &&
           units->contracts(beforePrevious, previous) && startsPiece(text, text.before(previousAt));
}

template <typename Text>
bool CollationSearch::onWordEdges(const Text& text, std::size_t start, std::size_t end) const {
    if (start > 0 && isWordCharacter(text.at(text.before(start)).code))
        return false;
    return end >= text.size() || !isWordCharacter(text.at(end).code);
}

template <typename Text>
bool CollationSearch::differsNext(const Text& text, std::size_t start, CollationSearch::CodePoint point) const {
    // Most candidates are the first letter of another word: the letter after it, when it
    // stands alone, already differs from the pattern's next first-level byte.
    const SearchUnits::Unit& own = units->unit(static_cast<char16_t>(point.code));
    const std::size_t next = start + point.length;
    // A contraction needs a second unit that some contraction takes (ruled out below).
    if ((own.flags & SearchUnits::tooLong) != 0 ||
        own.counts[0] >= wanted[0].size() || next >= text.size())
        return false;
    const CollationSearch::CodePoint after = text.at(next);
    if (after.code > 0xFFFF)
        return false;
    const SearchUnits::Unit& following = units->unit(static_cast<char16_t>(after.code));
    constexpr uint8_t joining = SearchUnits::isMark | SearchUnits::mayContract |
                                SearchUnits::isDigit | SearchUnits::tooLong;
    return (following.flags & joining) == 0 && following.counts[0] != 0 &&
           following.bytes[0] != static_cast<uint8_t>(wanted[0][own.counts[0]]);
}

template <typename Text>
std::optional<CollationSearch::Found> CollationSearch::tryAt(const Text& text, std::size_t start) {
    if (!startsPiece(text, start))
        return std::nullopt;
    std::array<std::size_t, 3> matched{};
    std::size_t at = start;
    while (at < text.size()) {
        const Piece piece = pieceAt(text, at);
        std::size_t weighed = 0;
        for (std::size_t level = 0; level < static_cast<std::size_t>(levels); ++level) {
            const std::size_t count = piece.counts[level];
            if (matched[level] + count > wanted[level].size() ||
                std::memcmp(wanted[level].data() + matched[level], piece.bytes[level], count) != 0)
                return std::nullopt;
            matched[level] += count;
            weighed += count;
        }
        // A match starts with a piece that weighs something.
        if (at == start && weighed == 0)
            return std::nullopt;
        at = piece.end;
        if (matched[0] == wanted[0].size() && matched[1] == wanted[1].size() &&
            matched[2] == wanted[2].size()) {
            if (wholeWord && !onWordEdges(text, start, at))
                return std::nullopt;
            return Found{start, at};
        }
    }
    return std::nullopt;
}

template <typename Text>
std::optional<CollationSearch::Found> CollationSearch::findIn(const Text& text, std::size_t from) {
    if (from > text.size())
        return std::nullopt;
    if (empty())
        return Found{from, from};
    if constexpr (std::is_same_v<Text, Utf16Text>) {
        const char16_t* const units16 = text.units.data();
        const uint8_t* const isCandidate = candidates.data();
        for (std::size_t at = from; at < text.size(); ++at) {
            if (isCandidate[units16[at]] == 0) [[likely]]
                continue;
            if (auto found = tryAt(text, at))
                return found;
        }
    } else {
        if (utf8Pairs.empty())
            fillUtf8Pairs();
        const unsigned char* const bytes = text.bytes();
        const uint8_t* const pairs = utf8Pairs.data();
        // Whether the byte at `at` ends a candidate (or leads a four-byte one): then the code
        // point is tried once, at its last byte or at its lead when it has four.
        const auto tryByte = [&](std::size_t at) -> std::optional<Found> {
            const unsigned byte = bytes[at];
            const unsigned pair = ((at > 0 ? unsigned{bytes[at - 1]} : 0U) << 8) | byte;
            if (pairs[pair] == 0)
                return std::nullopt;
            std::size_t start = at;
            if ((byte & 0xC0) == 0x80)
                start = text.before(at + 1);
            const CollationSearch::CodePoint point = text.at(start);
            if (start < from || (point.length == 4 ? start != at : start + point.length - 1 != at))
                return std::nullopt;
            if (point.code <= 0xFFFF && (candidates[point.code] == 0 || differsNext(text, start, point)))
                return std::nullopt;
            return tryAt(text, start);
        };
        std::size_t at = from;
#if defined(TARTIVO_SEARCH_BLOCKS)
        if (!lastBytes.empty()) {
            // Blocks of bytes with none of the last bytes of candidates are passed over; what
            // is left after the last whole block is looked at byte by byte.
            while (true) {
                const BlockHits block = hasAvx2 ? scanAvx2(bytes, at, text.size(), lastBytes)
                                                : scanSse2(bytes, at, text.size(), lastBytes);
                at = block.at;
                if (block.mask == 0)
                    break;
                for (unsigned mask = block.mask; mask != 0; mask &= mask - 1) {
                    if (auto found = tryByte(block.at + static_cast<std::size_t>(__builtin_ctz(mask))))
                        return found;
                }
                at += block.size;
            }
        }
#endif
        for (; at < text.size(); ++at) {
            if (auto found = tryByte(at))
                return found;
        }
    }
    return std::nullopt;
}

void CollationSearch::fillUtf8Pairs() {
    utf8Pairs.assign(0x10000, 0);
    const auto markAfterAny = [this](unsigned last) {
        for (unsigned before = 0; before < 256; ++before)
            utf8Pairs[(before << 8) | last] = 1;
    };
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        if (candidates[code] == 0 || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        if (code < 0x80)
            markAfterAny(code);
        else if (code < 0x800)
            utf8Pairs[((0xC0 | (code >> 6)) << 8) | (0x80 | (code & 0x3F))] = 1;
        else
            utf8Pairs[((0x80 | ((code >> 6) & 0x3F)) << 8) | (0x80 | (code & 0x3F))] = 1;
    }
    for (unsigned lead = 0xF0; lead <= 0xF4; ++lead)
        markAfterAny(lead);
    // Bytes that are not UTF-8 read as U+FFFD: where that may start a match, every byte
    // past ASCII is looked at.
    if (candidates[0xFFFD] != 0) {
        for (unsigned byte = 0x80; byte < 0x100; ++byte)
            markAfterAny(byte);
    }
    // The last bytes of candidates, when few enough to compare a block with each.
    std::array<bool, 256> isLast{};
    for (unsigned pair = 0; pair < 0x10000; ++pair)
        isLast[pair & 0xFF] = isLast[pair & 0xFF] || utf8Pairs[pair] != 0;
    // Four-byte sequences are looked at by their leads.
    std::fill(isLast.begin() + 0xF0, isLast.begin() + 0xF5, true);
    for (unsigned byte = 0; byte < 0xF5; ++byte) {
        if (!isLast[byte])
            continue;
        if (!lastBytes.empty() && lastBytes.back().low + lastBytes.back().width + 1U == byte)
            ++lastBytes.back().width;
        else
            lastBytes.push_back(ByteRange{static_cast<uint8_t>(byte), 0});
    }
    if (lastBytes.size() > maxLastBytes)
        lastBytes.clear();
}

std::optional<CollationSearch::Found> CollationSearch::find(std::u16string_view text,
                                                            std::size_t from) {
    return findIn(Utf16Text{text}, from);
}

std::optional<CollationSearch::Found> CollationSearch::find(std::string_view utf8Text,
                                                            std::size_t from) {
    return findIn(Utf8Text{utf8Text}, from);
}

} // namespace tartivo
