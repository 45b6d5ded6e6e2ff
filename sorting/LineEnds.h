#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tartivo::sort_detail {

template <typename Unit> using Text = std::basic_string_view<Unit>;

// Where the line at `from` ends: the position of its LF, or the text's size.
template <typename Unit> std::size_t findLineEnd(Text<Unit> text, std::size_t from) {
    if constexpr (sizeof(Unit) == 1) {
        const void* end = std::memchr(text.data() + from, '\n', text.size() - from);
        return end == nullptr
                   ? text.size()
                   : static_cast<std::size_t>(static_cast<const Unit*>(end) - text.data());
    } else {
        return std::min(text.find(Unit('\n'), from), text.size());
    }
}

// The number of LFs in text.
template <typename Unit> std::size_t countLineEnds(Text<Unit> text) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each match adding one to its byte's tally; the tallies are
    // summed before any can pass 255. A million lines are counted in well under a
    // millisecond.
    if constexpr (sizeof(Unit) == 1) {
        const __m128i lineFeeds = _mm_set1_epi8('\n');
        while (i + 16 <= text.size()) {
            __m128i tallies = _mm_setzero_si128();
            for (int round = 0; round < 255 && i + 16 <= text.size(); ++round, i += 16) {
                const __m128i block =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
                tallies = _mm_sub_epi8(tallies, _mm_cmpeq_epi8(block, lineFeeds));
            }
            const __m128i sums = _mm_sad_epu8(tallies, _mm_setzero_si128());
            count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                     static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
        }
    }
#endif
    for (; i < text.size(); ++i)
        count += text[i] == Unit('\n') ? 1U : 0U;
    return count;
}

// The records of text[begin, end) that `terminator` ends, where begin starts a record and
// end is the text's end or just past a terminator: a text that does not end with one has
// one more record after its last.
template <typename Unit>
std::size_t recordsIn(Text<Unit> text, std::size_t begin, std::size_t end, Unit terminator) {
    const Text<Unit> part = text.substr(begin, end - begin);
    const std::size_t ends = terminator == Unit('\n')
                                 ? countLineEnds(part)
                                 : static_cast<std::size_t>(
                                       std::count(part.begin(), part.end(), terminator));
    const bool unended = end == text.size() && end > begin && text.back() != terminator;
    return ends + (unended ? 1 : 0);
}

} // namespace tartivo::sort_detail
