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

// A count in as few bytes as order allows: below 0xE0 one byte (count + 0x20), else 0xFE
// and eight big-endian bytes.
void appendCount(std::size_t count, std::string& out) {
    constexpr std::size_t oneByte = 0xE0 - 0x20;
    if (count < oneByte) {
        out.push_back(static_cast<char>(0x20 + count));
        return;
    }
    out.push_back(static_cast<char>(0xFE));
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(count) >> shift) & 0xFF));
}

// Digits two to a byte, 0x10 + 11 * first + (second + 1), a last digit alone as
// 0x10 + 11 * digit: a shorter run of digits (without trailing zeros) comes first.
void appendDigitPairs(const std::string& integer, const std::string& fraction, std::string& out) {
    int pending = -1;
    for (const std::string* digits : {&integer, &fraction})
        for (const char digit : *digits) {
            if (pending < 0) {
                pending = digit - '0';
                continue;
            }
            out.push_back(static_cast<char>(0x10 + 11 * pending + (digit - '0') + 1));
            pending = -1;
        }
    if (pending >= 0)
        out.push_back(static_cast<char>(0x10 + 11 * pending));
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
// the digits in pairs, so that the first eight bytes hold twelve digits. A negative number's
// bytes are turned upside down and end in 0xFF, so that a longer fraction (a larger
// magnitude) comes first.
void appendNumericSortKey(const NumericValue& value, std::string& out) {
    if (value.isZero()) {
        out.push_back(0x03);
        return;
    }
    out.push_back(value.negative ? 0x02 : 0x04);
    const std::size_t from = out.size();
    appendCount(value.integer.size(), out);
    appendDigitPairs(value.integer, value.fraction, out);
    if (value.negative) {
        for (std::size_t i = from; i < out.size(); ++i)
            out[i] = static_cast<char>(~static_cast<unsigned char>(out[i]));
        out.push_back(static_cast<char>(0xFF));
    }
}

} // namespace tartivo::cli
