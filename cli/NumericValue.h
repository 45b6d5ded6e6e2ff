#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tartivo::cli {

// A key's value for -n, as GNU sort reads it: after leading blanks (space, TAB, LF), an
// optional '-', then digits with at most one decimal point. Digits are ASCII, Arabic-Indic
// or Urdu (Extended Arabic-Indic), mixed freely; the decimal point is '.' or the Arabic
// decimal separator U+066B; there is no thousands separator (as in the C locale). A key
// without a number is 0, and so is -0. Held exactly, as digits: any length compares right.
struct NumericValue {
    bool negative = false;    // never for zero
    std::string integer;      // digits 0-9 as ASCII, without leading zeros; empty for zero
    std::string fraction;     // without trailing zeros
    std::size_t end = 0;      // where the number ended in the text, in code units

    bool isZero() const { return integer.empty() && fraction.empty(); }
};

NumericValue readNumericValue(std::string_view text);    // UTF-8
NumericValue readNumericValue(std::u16string_view text); // UTF-16

// <0, 0 or >0 as a is below, equal to or above b.
int compareNumeric(const NumericValue& a, const NumericValue& b);

// Appends bytes whose unsigned byte order is the order of compareNumeric, equal values
// giving equal bytes; the first eight hold up to twelve digits. No key is a proper prefix of
// another unless that order puts the prefix first, so keys can be followed by other keys.
void appendNumericSortKey(const NumericValue& value, std::string& out);

} // namespace tartivo::cli
