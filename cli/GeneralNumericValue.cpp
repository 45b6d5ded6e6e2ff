#include "cli/GeneralNumericValue.h"

#include "cli/KeyCharacters.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tartivo::cli {

namespace {

// The text's leading run that strtold could read, in ASCII: what is ASCII stays, Urdu and
// Arabic-Indic digits become 0-9 and U+066B becomes '.'; the first other character ends it.
template <typename Unit> std::string asciiPrefix(std::basic_string_view<Unit> text) {
    std::string ascii;
    KeyCharacters<Unit> characters(text);
    for (; !characters.atEnd(); characters.advance()) {
        const char32_t c = characters.peek();
        if (c == 0)
            break;
        if (c < 0x80)
            ascii.push_back(static_cast<char>(c));
        else if (digitValue(c) >= 0)
            ascii.push_back(static_cast<char>('0' + digitValue(c)));
        else if (c == 0x066B)
            ascii.push_back('.');
        else
            break;
    }
    return ascii;
}

GeneralNumericValue fromAscii(const std::string& ascii) {
    GeneralNumericValue value;
    const char* start = ascii.c_str();
    char* end = nullptr;
    const long double number = std::strtold(start, &end);
    if (end == start)
        return value;
    if (std::isnan(number)) {
        value.kind = GeneralNumericValue::Kind::nan;
        std::memcpy(value.nanBytes, &number, sizeof number);
        // Only the value's own bytes count: an x87 long double leaves the rest unused.
        if constexpr (LDBL_MANT_DIG == 64 && sizeof(long double) > 10)
            std::memset(value.nanBytes + 10, 0, sizeof(long double) - 10);
        return value;
    }
    value.kind = GeneralNumericValue::Kind::number;
    value.number = number == 0 ? 0 : number;
    return value;
}

} // namespace

GeneralNumericValue readGeneralNumericValue(std::string_view text) {
    return fromAscii(asciiPrefix(text));
}

GeneralNumericValue readGeneralNumericValue(std::u16string_view text) {
    return fromAscii(asciiPrefix(text));
}

int compareGeneralNumeric(const GeneralNumericValue& a, const GeneralNumericValue& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case GeneralNumericValue::Kind::notANumber:
        return 0;
    case GeneralNumericValue::Kind::nan:
        return std::memcmp(a.nanBytes, b.nanBytes, sizeof a.nanBytes);
    case GeneralNumericValue::Kind::number:
        break;
    }
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

// The kind's byte (0x02, 0x03, 0x04); a NaN's bytes as they are; a number as its sign
// (0x10 below zero, 0x11 zero, 0x12 above), then its binary exponent and mantissa, turned
// upside down below zero. Infinities take the exponent past every finite one.
void appendGeneralNumericSortKey(const GeneralNumericValue& value, std::string& out) {
    out.push_back(static_cast<char>(0x02 + static_cast<int>(value.kind)));
    if (value.kind == GeneralNumericValue::Kind::notANumber)
        return;
    if (value.kind == GeneralNumericValue::Kind::nan) {
        out.append(reinterpret_cast<const char*>(value.nanBytes), sizeof value.nanBytes);
        return;
    }
    const long double number = value.number;
    if (number == 0) {
        out.push_back(0x11);
        out.append(12, '\0');
        return;
    }
    const bool down = number < 0;
    out.push_back(down ? 0x10 : 0x12);
    std::uint32_t exponentBits = UINT32_MAX;
    std::uint64_t mantissaBits = 0;
    if (!std::isinf(number)) {
        int exponent = 0;
        const long double mantissa = std::frexp(std::fabs(number), &exponent); // [0.5, 1)
        exponentBits = static_cast<std::uint32_t>(static_cast<std::int64_t>(exponent) + 0x40000000);
        mantissaBits = static_cast<std::uint64_t>(std::ldexp(mantissa, 64));
    }
    if (down) {
        exponentBits = ~exponentBits;
        mantissaBits = ~mantissaBits;
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((exponentBits >> shift) & 0xFF));
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((mantissaBits >> shift) & 0xFF));
}

} // namespace tartivo::cli
