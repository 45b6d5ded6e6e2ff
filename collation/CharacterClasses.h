#pragma once

#include "unicode/CharacterData.h"

#include <cstdint>

namespace tartivo {

// The value of a decimal digit of any script, or -1.
inline int32_t digitValue(char32_t c) {
    return unicode::decimalValue(c);
}

// Punctuation (connectors, dashes, brackets, quotes, other) and symbols (math, currency,
// modifiers, other).
inline bool isPunctuationOrSymbol(char32_t c) {
    const unicode::Category category = unicode::category(c);
    return category >= unicode::Category::Pc && category <= unicode::Category::So;
}

} // namespace tartivo
