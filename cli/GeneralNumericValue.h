#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tartivo::cli {

// A key's value for -g, as GNU sort reads it with strtold in the C locale: leading white
// space, a sign, a decimal or hexadecimal floating-point number with an exponent, inf,
// infinity, nan or nan(...), in any case. Urdu and Arabic-Indic digits and the Arabic
// decimal separator read as their ASCII counterparts.
struct GeneralNumericValue {
    enum class Kind { notANumber, nan, number }; // GNU's order: text without a number first,
                                                 // then NaNs, then numbers (-inf to inf)
    Kind kind = Kind::notANumber;
    long double number = 0; // for a number; -0 is held as 0
    unsigned char nanBytes[sizeof(long double)] = {}; // a NaN's bytes in memory, padding 0
};

GeneralNumericValue readGeneralNumericValue(std::string_view text);    // UTF-8
GeneralNumericValue readGeneralNumericValue(std::u16string_view text); // UTF-16

// <0, 0 or >0 as a is below, equal to or above b. NaNs order by their bytes in memory, as
// GNU sort 9.1 orders them.
int compareGeneralNumeric(const GeneralNumericValue& a, const GeneralNumericValue& b);

// Appends bytes whose unsigned byte order is the order of compareGeneralNumeric, equal
// values giving equal bytes. The first byte is at least 0x02, and all keys of one kind have
// the same length, so keys can be followed by other keys.
void appendGeneralNumericSortKey(const GeneralNumericValue& value, std::string& out);

} // namespace tartivo::cli
