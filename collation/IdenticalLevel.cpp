/*
 * Makes a collation key and its word into one byte string whose plain order is total, and compares
 * raw keys and words to the same result without building it. The written form and the comparers
 * must change together, or the two orders part.
 */
#include "collation/IdenticalLevel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tartivo {

namespace {

// The position of the first byte 0 or 1 at or after `from`, or the size.
std::size_t firstLowByte(std::string_view bytes, std::size_t from) {
    std::size_t at = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time: every key is scanned, and hardly any holds such a byte.
    const __m128i one = _mm_set1_epi8(1);
    for (; at + 16 <= bytes.size(); at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
        // The unsigned minimum with 1 equals the byte only for 0 and 1, so the lowest set bit
        // marks the first such byte.
        const auto low = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, one), block)));
        if (low != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(low));
    }
#endif
    // Takes the last bytes, fewer than sixteen after the block loop.
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) > 1)
        ++at;
    return at;
}

} // namespace

void closeKey(std::string& out, std::size_t from) {
    const std::size_t low = firstLowByte(out, from);
    if (low < out.size()) {
        std::string escaped;
        for (std::size_t i = low; i < out.size(); ++i) {
            const auto byte = static_cast<unsigned char>(out[i]);
            if (byte <= 1) {
                escaped.push_back('\x01');
                // The bytes 05 00 07 close as 05 01 01 07 00: no 0 is left inside, so the final
                // one sorts below whatever a longer key has there.
                escaped.push_back(static_cast<char>(byte + 1));
            } else {
                escaped.push_back(static_cast<char>(byte));
            }
        }
        out.resize(low);
        out += escaped;
    }
    out.push_back('\0');
}

void closeWithIdenticalLevel(std::u16string_view word, std::string& out, std::size_t keyStart) {
    closeKey(out, keyStart);
    // Must come after closing, which rewrites everything to the end of `out` and would escape the
    // zeros in the length.
    appendIdenticalLevel(word, out);
}

void appendIdenticalLevel(std::u16string_view word, std::string& out) {
    appendBigEndian(word.size(), out);
    for (const char16_t unit : word) {
        out.push_back(static_cast<char>(unit >> 8));
        out.push_back(static_cast<char>(unit & 0xFF));
    }
}

int compareIdenticalLevel(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Units, not code points: at equal length a surrogate pair sorts before units from U+E000 up.
    const int byUnits = a.compare(b);
    return byUnits < 0 ? -1 : (byUnits > 0 ? 1 : 0);
}

int compareSortOrder(std::string_view keyA, std::u16string_view wordA, std::string_view keyB,
                     std::u16string_view wordB) {
    // char_traits<char> compares as unsigned bytes, a proper prefix first.
    const int byKey = keyA.compare(keyB);
    if (byKey != 0)
        return byKey < 0 ? -1 : 1;
    return compareIdenticalLevel(wordA, wordB);
}

} // namespace tartivo
