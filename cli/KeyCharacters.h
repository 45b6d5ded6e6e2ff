#pragma once

#include "io/Utf8Decoding.h"

#include <cstddef>
#include <string_view>

namespace tartivo::cli {

// Reads a key's text one character at a time, in UTF-8 or UTF-16 alike. A unit that starts
// no well-formed character reads as U+FFFD, one unit long, so that a reader never stalls.
template <typename Unit> class KeyCharacters {
public:
    explicit KeyCharacters(std::basic_string_view<Unit> text) : text(text) {}

    bool atEnd() const { return at >= text.size(); }
    std::size_t position() const { return at; }
    // The character at the reading position (0 at the end), which advance() steps over.
    char32_t peek() {
        decode();
        return code;
    }
    void advance() {
        decode();
        at += length;
        length = 0;
    }

private:
    void decode() {
        if (length != 0 || at >= text.size()) {
            if (at >= text.size())
                code = 0;
            return;
        }
        if constexpr (sizeof(Unit) == 1) {
            const auto* p = reinterpret_cast<const unsigned char*>(text.data() + at);
            if (*p < 0x80) {
                code = *p;
                length = 1;
                return;
            }
            const Utf8Sequence sequence = decodeUtf8(p, text.size() - at);
            code = sequence.length == 0 ? U'\uFFFD' : sequence.code;
            length = sequence.length == 0 ? 1 : sequence.length;
        } else {
            const char32_t unit = static_cast<char16_t>(text[at]);
            length = 1;
            code = unit;
            if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < text.size()) {
                const char32_t low = static_cast<char16_t>(text[at + 1]);
                if (low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    length = 2;
                }
            } else if (unit >= 0xD800 && unit < 0xE000) {
                code = U'\uFFFD';
            }
        }
    }

    std::basic_string_view<Unit> text;
    std::size_t at = 0;
    std::size_t length = 0; // of the character at `at`, once decoded
    char32_t code = 0;
};

// GNU sort's blanks in the C locale: space, TAB and LF.
inline bool isKeyBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n';
}

// The value of a decimal digit: ASCII, Arabic-Indic (U+0660) or the Extended Arabic-Indic
// digits that Urdu writes (U+06F0); -1 for anything else.
inline int digitValue(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= 0x0660 && c <= 0x0669)
        return static_cast<int>(c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9)
        return static_cast<int>(c - 0x06F0);
    return -1;
}

// '.' or the Arabic decimal separator U+066B.
inline bool isDecimalPoint(char32_t c) {
    return c == U'.' || c == 0x066B;
}

} // namespace tartivo::cli
