#include "cli/NumericValue.h"

#include "cli/KeyCharacters.h"

#include <cstdint>

namespace tartivo::cli {

namespace {

template <typename Unit> NumericValue read(std::basic_string_view<Unit> text) {
    NumericValue value;
    KeyCharacters<Unit> characters(text);
    while (isKeyBlank(characters.peek()))
        characters.advance();
    const bool minus = characters.peek() == U'-';
    if (minus)
        characters.advance();
    bool anyDigit = false;
    for (int digit; (digit = digitValue(characters.peek())) >= 0; characters.advance()) {
        anyDigit = true;
        if (digit != 0 || !value.integer.empty())
            value.integer.push_back(static_cast<char>('0' + digit));
    }
    if (isDecimalPoint(characters.peek())) {
        KeyCharacters<Unit> after = characters;
        after.advance();
        if (digitValue(after.peek()) >= 0 || anyDigit) {
            characters = after;
            for (int digit; (digit = digitValue(characters.peek())) >= 0; characters.advance()) {
                anyDigit = true;
                value.fraction.push_back(static_cast<char>('0' + digit));
            }
        }
    }
    while (!value.fraction.empty() && value.fraction.back() == '0')
        value.fraction.pop_back();
    value.negative = minus && !value.isZero();
    value.end = anyDigit ? characters.position() : 0;
    return value;
}

int compareMagnitude(const NumericValue& a, const NumericValue& b) {
    if (a.integer.size() != b.integer.size())
        return a.integer.size() < b.integer.size() ? -1 : 1;
    if (const int order = a.integer.compare(b.integer); order != 0)
        return order;
    return a.fraction.compare(b.fraction);
}

// A count as eight bytes 0x20 + one hex digit each, most significant first.
void appendCount(std::size_t count, bool inverted, std::string& out) {
    const std::uint32_t clamped = count > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(count);
    for (int shift = 28; shift >= 0; shift -= 4) {
        const auto nibble = static_cast<char>((clamped >> shift) & 0xF);
        out.push_back(static_cast<char>(0x20 + (inverted ? 0xF - nibble : nibble)));
    }
}

} // namespace

NumericValue readNumericValue(std::string_view text) {
    return read(text);
}

NumericValue readNumericValue(std::u16string_view text) {
    return read(text);
}

int compareNumeric(const NumericValue& a, const NumericValue& b) {
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int magnitude = compareMagnitude(a, b);
    return a.negative ? -magnitude : magnitude;
}

// Negative numbers 0x02, zero 0x03, positive 0x04; then the count of integer digits and
// the digits (0x10 + d). A negative number's bytes are turned upside down, and end in 0xFF
// so that a longer fraction (a larger magnitude) comes first.
void appendNumericSortKey(const NumericValue& value, std::string& out) {
    if (value.isZero()) {
        out.push_back(0x03);
        return;
    }
    const bool down = value.negative;
    out.push_back(down ? 0x02 : 0x04);
    appendCount(value.integer.size(), down, out);
    for (const std::string* digits : {&value.integer, &value.fraction})
        for (const char digit : *digits)
            out.push_back(static_cast<char>(0x10 + (down ? '9' - digit : digit - '0')));
    if (down)
        out.push_back(static_cast<char>(0xFF));
}

} // namespace tartivo::cli
