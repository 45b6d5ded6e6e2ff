#pragma once

#include <cstdint>

namespace tartivo {

// The value of a decimal digit (ASCII, Arabic-Indic, Urdu), or -1.
inline int32_t digitValue(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return static_cast<int32_t>(c - U'0');
    if (c >= 0x0660 && c <= 0x0669)
        return static_cast<int32_t>(c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9)
        return static_cast<int32_t>(c - 0x06F0);
    return -1;
}

// Punctuation and symbols of ASCII and of the Arabic block.
inline bool isPunctuationOrSymbol(char32_t c) {
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    return (c >= 0x0606 && c <= 0x060F) || c == 0x061B || (c >= 0x061D && c <= 0x061F) ||
           (c >= 0x066A && c <= 0x066D) || c == 0x06D4 || c == 0x06DE || c == 0x06E9 ||
           c == 0x06FD || c == 0x06FE;
}

} // namespace tartivo
