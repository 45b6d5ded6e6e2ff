#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tartivo {

// One UTF-8 sequence: the code point and the bytes it takes. A length of 0 means the
// bytes at hand are not valid UTF-8.
struct Utf8Sequence {
    char32_t code = 0;
    std::size_t length = 0;
};

// decodeUtf8 for what is not ASCII or a two-byte sequence.
inline Utf8Sequence decodeLongUtf8(const unsigned char* p, std::size_t left) {
    const auto continues = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    const unsigned char lead = p[0];
    if (lead >= 0xE0 && lead < 0xF0) {
        if (left < 3 || !continues(p[1]) || !continues(p[2]))
            return {};
        const auto code =
            static_cast<char32_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        return {code, 3};
    }
    if (lead >= 0xF0 && lead < 0xF5) {
        if (left < 4 || !continues(p[1]) || !continues(p[2]) || !continues(p[3]))
            return {};
        const auto code = static_cast<char32_t>(((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                                ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
        if (code < 0x10000 || code > 0x10FFFF)
            return {};
        return {code, 4};
    }
    return {}; // a stray continuation byte, C0, C1 or F5..FF
}

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF. `left`
// is at least 1. Urdu text is mostly two-byte sequences and ASCII, which are tried first
// where the caller's loop is, without a call.
[[gnu::always_inline]] inline Utf8Sequence decodeUtf8(const unsigned char* p, std::size_t left) {
    const unsigned char lead = p[0];
    if (lead >= 0xC2 && lead < 0xE0) {
        if (left < 2 || (p[1] & 0xC0) != 0x80)
            return {};
        return {static_cast<char32_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F)), 2};
    }
    if (lead < 0x80)
        return {lead, 1};
    return decodeLongUtf8(p, left);
}

// Writes the UTF-16 form of a code point at out; returns the end of what it wrote.
inline char16_t* writeUtf16(char32_t code, char16_t* out) {
    if (code < 0x10000) {
        *out++ = static_cast<char16_t>(code);
        return out;
    }
    *out++ = static_cast<char16_t>(0xD7C0 + (code >> 10));
    *out++ = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    return out;
}

// Replaces out with the UTF-16 form of bytes, each byte that is not part of a valid
// sequence read as U+FFFD, so that any bytes give some text.
inline void assignUtf16(std::string_view bytes, std::u16string& out) {
    // A byte gives at most one unit; four bytes give two.
    out.resize(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    char16_t* target = out.data();
    while (p != end) {
        const Utf8Sequence sequence = decodeUtf8(p, static_cast<std::size_t>(end - p));
        if (sequence.length == 0) {
            *target++ = u'\uFFFD';
            ++p;
            continue;
        }
        target = writeUtf16(sequence.code, target);
        p += sequence.length;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
}

// Decodes the line of UTF-8 text that starts at `from` into `scratch` (grown as needed;
// its size is not the line's) and returns the line's units; `lineEnd` is set to the
// position of the line's LF, or to the text's size. Read as assignUtf16 reads; a byte that
// is not part of valid UTF-8, or a NUL, sets `wellFormed` to false (it is never set true).
inline std::u16string_view decodeLine(std::string_view text, std::size_t from,
                                      std::u16string& scratch, std::size_t& lineEnd,
                                      bool& wellFormed) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const unsigned char* p = begin + from;
    if (scratch.size() < 64)
        scratch.resize(64);
    char16_t* out = scratch.data();
    char16_t* room = out + scratch.size() - 2; // past it, no room for a pair
#if defined(__SSE2__)
    // Sixteen bytes at a time while they hold nothing but two-byte sequences up to the
    // line's end, as an Urdu word does: each pair of bytes becomes one unit. Blocks of
    // ASCII and two-byte sequences, as lines of words and numbers have, are checked at once
    // and decoded without a branch per character.
    while (end - p >= 16 && room - out >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto lineFeeds =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
        const unsigned taken =
            lineFeeds != 0 ? static_cast<unsigned>(__builtin_ctz(lineFeeds)) : 16U;
        const unsigned wanted = (1U << taken) - 1U;
        const auto within = [&block](unsigned char lo, unsigned char hi) {
            const __m128i shifted = _mm_sub_epi8(block, _mm_set1_epi8(static_cast<char>(lo)));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                _mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(hi - lo))), shifted)));
        };
        const unsigned leadBits = within(0xC2, 0xDF) & wanted;
        const unsigned continuationBits = within(0x80, 0xBF) & wanted;
        if (taken % 2 != 0 || leadBits != (0x5555U & wanted) ||
            continuationBits != (0xAAAAU & wanted)) {
            // A lead at the block's end waits for the next block.
            unsigned count = taken;
            if (count == 16 && (leadBits >> 15) != 0)
                count = 15;
            const unsigned kept = (1U << count) - 1U;
            const unsigned ascii =
                ~static_cast<unsigned>(_mm_movemask_epi8(block)) &
                ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
            // Each kept lead followed by a continuation, each continuation after a lead.
            if (count == 0 || ((ascii | leadBits | continuationBits) & kept) != kept ||
                ((leadBits & kept) << 1) != (continuationBits & kept))
                break;
            // Each byte's unit as if a character started there (ASCII as it is, a lead
            // joined with the byte after it); each character's start then takes its own,
            // one set bit at a time.
            const __m128i following = _mm_srli_si128(block, 1);
            alignas(16) uint16_t units[16];
            const auto unitsOf = [](__m128i pairs) {
                const __m128i joined = _mm_or_si128(
                    _mm_slli_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x1F)), 6),
                    _mm_and_si128(_mm_srli_epi16(pairs, 8), _mm_set1_epi16(0x3F)));
                const __m128i single = _mm_and_si128(pairs, _mm_set1_epi16(0xFF));
                const __m128i lead = _mm_cmpeq_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x80)),
                                                     _mm_set1_epi16(0x80));
                return _mm_or_si128(_mm_and_si128(lead, joined), _mm_andnot_si128(lead, single));
            };
            _mm_store_si128(reinterpret_cast<__m128i*>(units),
                            unitsOf(_mm_unpacklo_epi8(block, following)));
            _mm_store_si128(reinterpret_cast<__m128i*>(units + 8),
                            unitsOf(_mm_unpackhi_epi8(block, following)));
            for (unsigned starts = (ascii | leadBits) & kept; starts != 0; starts &= starts - 1)
                *out++ = static_cast<char16_t>(units[__builtin_ctz(starts)]);
            p += count;
            if (count == taken && lineFeeds != 0) {
                lineEnd = static_cast<std::size_t>(p - begin);
                return {scratch.data(), static_cast<std::size_t>(out - scratch.data())};
            }
            continue;
        }
        // Little-endian pairs: the lead in the low byte, the continuation in the high one.
        const __m128i leads = _mm_slli_epi16(_mm_and_si128(block, _mm_set1_epi16(0x1F)), 6);
        const __m128i continuations = _mm_and_si128(_mm_srli_epi16(block, 8), _mm_set1_epi16(0x3F));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(leads, continuations));
        out += taken / 2;
        p += taken;
        if (lineFeeds != 0) {
            lineEnd = static_cast<std::size_t>(p - begin);
            return {scratch.data(), static_cast<std::size_t>(out - scratch.data())};
        }
    }
#endif
    while (p != end) {
        if (out > room) {
            const auto written = static_cast<std::size_t>(out - scratch.data());
            scratch.resize(2 * scratch.size());
            out = scratch.data() + written;
            room = scratch.data() + scratch.size() - 2;
        }
        const unsigned char lead = *p;
        // Two-byte sequences and ASCII, nearly all of Urdu text, without a call.
        if (lead >= 0xC2 && lead < 0xE0 && p + 1 != end && (p[1] & 0xC0) == 0x80) {
            *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if (lead < 0x80) {
            if (lead == '\n')
                break;
            wellFormed &= lead != 0;
            *out++ = lead;
            ++p;
            continue;
        }
        const Utf8Sequence sequence = decodeUtf8(p, static_cast<std::size_t>(end - p));
        if (sequence.length == 0) {
            wellFormed = false;
            *out++ = u'\uFFFD';
            ++p;
            continue;
        }
        out = writeUtf16(sequence.code, out);
        p += sequence.length;
    }
    lineEnd = static_cast<std::size_t>(p - begin);
    return {scratch.data(), static_cast<std::size_t>(out - scratch.data())};
}

// The UTF-16 units of a piece of text: UTF-16 text's own, UTF-8 text's converted into
// `buffer` (which the result then points into).
inline std::u16string_view utf16Units(std::u16string_view text, std::u16string& /*buffer*/) {
    return text;
}
inline std::u16string_view utf16Units(std::string_view text, std::u16string& buffer) {
    assignUtf16(text, buffer);
    return buffer;
}

} // namespace tartivo
