#pragma once

#include <string>
#include <string_view>

namespace tartivo::cli {

// Whether a UTF-16 unit is a character that prints nothing, which -i leaves out: the
// controls (C0, DEL, C1) and the invisible format characters (soft hyphen, the direction
// marks and isolates, the zero-width joiners and spaces, the word joiner, the byte order
// mark). GNU sort in the C locale counts every non-ASCII byte as nonprinting, which would
// leave no Urdu letter; letters of every script print.
inline bool printsNothing(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0xAD || unit == 0x061C ||
           (unit >= 0x200B && unit <= 0x200F) || (unit >= 0x202A && unit <= 0x202E) ||
           (unit >= 0x2060 && unit <= 0x206F && unit != 0x2065) || unit == 0xFEFF;
}

// The text that a key compares with f (Latin lowercase read as uppercase, as GNU sort folds
// in the C locale) and i (what prints nothing left out); units as they are with neither.
inline std::u16string_view filteredKeyText(std::u16string_view units, bool ignoreCase,
                                           bool nonPrinting, std::u16string& buffer) {
    if (!ignoreCase && !nonPrinting)
        return units;
    buffer.clear();
    for (const char16_t unit : units) {
        if (nonPrinting && printsNothing(unit))
            continue;
        const bool lower = unit >= u'a' && unit <= u'z';
        buffer.push_back(ignoreCase && lower ? static_cast<char16_t>(unit - u'a' + u'A') : unit);
    }
    return buffer;
}

} // namespace tartivo::cli
